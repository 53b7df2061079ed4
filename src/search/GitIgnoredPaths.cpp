/*
 * Lists what Git ignores among one folder's entries by running libgit2 index-to-workdir diffs that
 * include untracked and ignored entries. Each subfolder becomes one task and all plain file names
 * together one more. A few threads take tasks through an atomic counter, each with its own
 * repository handle. Each thread gathers results privately and merges them under the mutex when it
 * ends; the last one wakes waiters. Ignores answers only once every thread has ended, and only for
 * paths inside a task that succeeded.
 */
#include "search/GitIgnoredPaths.h"

#include <git2.h>

#include <algorithm>

namespace {

// Names a literal path list of libgit2 would read as something else (a
// negation, an escape, a trimmed blank) are left to the path-by-path check.
bool IsPlainName(const std::string& name) {
    return !name.empty() && name[0] != '!' && name.find('\\') == std::string::npos &&
           name.back() != ' ';
}

struct SNotifyState {
    std::vector<std::string>* pIgnored;
    const std::atomic<bool>* pCancel;
};

// libgit2 aborts the diff on a negative return and skips the delta on a positive one, so a cancel
// makes RunTask fail and drop its partial results.
int NotifyDelta(const git_diff*, const git_diff_delta* delta, const char*, void* payload) {
    auto* state = static_cast<SNotifyState*>(payload);
    if (state->pCancel->load(std::memory_order_relaxed))
        return -1;
    if (delta->status == GIT_DELTA_IGNORED)
        state->pIgnored->emplace_back(delta->new_file.path);
    return 1; // nothing is kept in the diff itself
}

} // namespace

CGitIgnoredPaths::CGitIgnoredPaths(const std::string& strOpenPath, unsigned openFlags,
                                   const std::string& strPrefix,
                                   const std::vector<std::string>& arrFolders,
                                   const std::vector<std::string>& arrFiles)
    : m_strOpenPath(strOpenPath), m_openFlags(openFlags), m_strPrefix(strPrefix) {
    // Paired with the shutdown in the destructor, since libgit2 counts its initialisations.
    git_libgit2_init();
    for (const std::string& name : arrFolders) {
        // Each folder is its own task, with strFolder set so the whole folder can be marked
        // covered.
        if (IsPlainName(name))
            m_arrTasks.push_back({{strPrefix + name}, name});
    }
    STask files;
    for (const std::string& name : arrFiles) {
        if (IsPlainName(name))
            files.arrPathspec.push_back(strPrefix + name);
    }
    // The files' task keeps strFolder empty, which marks it as the files' task when coverage is
    // recorded.
    if (!files.arrPathspec.empty())
        m_arrTasks.push_back(std::move(files));
    // Two threads already halve the walk; more seldom pay for their handles.
    const std::size_t nThreads = std::min<std::size_t>(
        {m_arrTasks.size(), 4, std::max(2u, std::thread::hardware_concurrency())});
    // Set before any thread starts so an early finisher cannot bring it to zero. For example, 10
    // tasks on 8 cores give min(10, 4, 8) = 4 threads; no tasks give no threads and a listing
    // already done.
    m_nThreadsRunning = nThreads;
    for (std::size_t i = 0; i < nThreads; ++i)
        m_arrThreads.emplace_back([this] { RunTasks(); });
}

CGitIgnoredPaths::~CGitIgnoredPaths() {
    Cancel();
    for (std::thread& thread : m_arrThreads)
        thread.join();
    git_libgit2_shutdown();
}

void CGitIgnoredPaths::Cancel() {
    m_bCancel = true;
}

bool CGitIgnoredPaths::WaitUntilDone(std::chrono::milliseconds wait) {
    std::unique_lock lock(m_mutex);
    // The predicate guards against spurious wakeups; false means the wait timed out.
    return m_done.wait_for(lock, wait, [this] { return m_nThreadsRunning == 0; });
}

void CGitIgnoredPaths::RunTasks() {
    git_repository* pRepo = nullptr;
    std::vector<std::string> ignored;
    std::vector<const STask*> listed;
    // A thread whose open fails takes no tasks, but other threads may, and it still counts itself
    // done below.
    if (git_repository_open_ext(&pRepo, m_strOpenPath.c_str(), m_openFlags, nullptr) == 0) {
        for (;;) {
            // Incrementing the atomic counter gives each task index to exactly one thread; a
            // cancel stops the taking of further tasks.
            const std::size_t i = m_nNextTask++;
            if (i >= m_arrTasks.size() || m_bCancel)
                break;
            if (RunTask(pRepo, m_arrTasks[i], ignored))
                listed.push_back(&m_arrTasks[i]);
        }
        git_repository_free(pRepo);
    }
    std::lock_guard lock(m_mutex);
    for (std::string& path : ignored)
        m_setIgnored.insert(std::move(path));
    // With prefix "a/b/", the file pathspec "a/b/x.txt" is recorded as covered name "x.txt".
    for (const STask* task : listed) {
        if (!task->strFolder.empty()) {
            m_setCoveredFolders.insert(task->strFolder);
            continue;
        }
        for (const std::string& path : task->arrPathspec)
            m_setCoveredFiles.insert(path.substr(m_strPrefix.size()));
    }
    // Only the last thread to finish wakes waiters.
    if (--m_nThreadsRunning == 0)
        m_done.notify_all();
}

bool CGitIgnoredPaths::RunTask(git_repository* pRepo, const STask& task,
                               std::vector<std::string>& ignored) {
    // libgit2 wants char* here; the strings belong to the task and outlive the diff.
    std::vector<char*> pathspec;
    for (const std::string& path : task.arrPathspec)
        pathspec.push_back(const_cast<char*>(path.c_str()));
    git_diff_options options = GIT_DIFF_OPTIONS_INIT;
    // Untracked folders are looked into for the ignored files they hold;
    // ignored folders are not. Submodules are work trees of their own.
    options.flags = GIT_DIFF_INCLUDE_UNTRACKED | GIT_DIFF_RECURSE_UNTRACKED_DIRS |
                    GIT_DIFF_INCLUDE_IGNORED | GIT_DIFF_IGNORE_SUBMODULES |
                    GIT_DIFF_DISABLE_PATHSPEC_MATCH;
    options.pathspec.strings = pathspec.data();
    options.pathspec.count = pathspec.size();
    const std::size_t nBefore = ignored.size();
    SNotifyState state{&ignored, &m_bCancel};
    options.notify_cb = NotifyDelta;
    options.payload = &state;
    git_diff* pDiff = nullptr;
    const int error = git_diff_index_to_workdir(&pDiff, pRepo, nullptr, &options);
    git_diff_free(pDiff);
    // Covers cancellation too, since an aborting notify makes the diff fail.
    if (error != 0)
        ignored.resize(nBefore); // what a failed listing gave is not trusted
    return error == 0;
}

std::optional<bool> CGitIgnoredPaths::Ignores(const std::string& strPath) {
    {
        std::lock_guard lock(m_mutex);
        // The sets are only read without the mutex once no thread can write them.
        if (m_nThreadsRunning != 0)
            return std::nullopt;
    }
    if (!strPath.starts_with(m_strPrefix))
        return std::nullopt;
    const std::string_view rest = std::string_view(strPath).substr(m_strPrefix.size());
    const std::size_t slash = rest.find('/');
    // The first component after the prefix decides coverage: with prefix "a/", "a/build/out.o" and
    // "a/build/" both look up folder "build", while "a/x.txt" looks up file "x.txt".
    const bool bCovered = slash == std::string_view::npos
                              ? m_setCoveredFiles.contains(std::string(rest))
                              : m_setCoveredFolders.contains(std::string(rest.substr(0, slash)));
    if (!bCovered)
        return std::nullopt;
    // A covered path absent from the set is not ignored.
    return m_setIgnored.contains(strPath);
}
