// What Git ignores below one folder of a work tree, listed ahead of the walk
// by libgit2's own walk of the work tree: it reads each folder's .gitignore
// once on the way down, where asking path by path reads every level's rules
// again for each file. The folder's entries are shared out to a few threads,
// each with a repository handle of its own. Ignored folders are listed with a
// trailing "/" and not looked into; a file Git tracks is never listed.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <unordered_set>
#include <vector>

struct git_repository;

class CGitIgnoredPaths {
  public:
    // Starts listing what the repository opened from `strOpenPath` (with
    // libgit2's open flags `openFlags`) ignores in its folder `strPrefix` (""
    // or "a/b/"): below each of `arrFolders` and among `arrFiles`, names of
    // entries of that folder.
    CGitIgnoredPaths(const std::string& strOpenPath, unsigned openFlags,
                     const std::string& strPrefix, const std::vector<std::string>& arrFolders,
                     const std::vector<std::string>& arrFiles);
    // Stops the listing if it still runs.
    ~CGitIgnoredPaths();
    CGitIgnoredPaths(const CGitIgnoredPaths&) = delete;
    CGitIgnoredPaths& operator=(const CGitIgnoredPaths&) = delete;

    // Whether the listing has ended, waiting at most `wait` for it.
    bool WaitUntilDone(std::chrono::milliseconds wait);
    // Ends the listing early; what it did not list is then unknown.
    void Cancel();

    // Whether Git ignores `strPath` (relative to the work tree; a folder with
    // a trailing "/"); nothing while the listing runs or when it did not
    // cover the path (an entry it was not given, or one whose listing
    // failed).
    std::optional<bool> Ignores(const std::string& strPath);

  private:
    struct STask {
        std::vector<std::string> arrPathspec;
        std::string strFolder; // the folder's name, or "" for the task of the files
    };
    void RunTasks();
    bool RunTask(git_repository* pRepo, const STask& task, std::vector<std::string>& ignored);

    std::string m_strOpenPath;
    unsigned m_openFlags;
    std::string m_strPrefix;
    std::vector<STask> m_arrTasks;
    std::atomic<std::size_t> m_nNextTask{0};
    std::atomic<bool> m_bCancel{false};

    std::mutex m_mutex;
    std::condition_variable m_done;
    std::size_t m_nThreadsRunning = 0;
    std::unordered_set<std::string> m_setIgnored;
    std::set<std::string> m_setCoveredFolders; // names of the folders listed whole
    std::set<std::string> m_setCoveredFiles;   // names of the files listed

    std::vector<std::thread> m_arrThreads;
};
