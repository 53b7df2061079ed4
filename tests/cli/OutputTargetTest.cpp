// What `-o` does to whatever stands at the output path: the listing replaces
// the file that path names, and nothing else.
#include "FindRun.h"

#include "platform/SafeFileWriter.h"
#include "platform/SysCalls.h"

#include "TempDir.h"

#include "FileChecks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// O_TMPFILE shares bits with O_DIRECTORY, so only the whole mask marks an unnamed temporary; a
// bare directory open must not count as a create.
bool IsCreate(int flags) {
    return (flags & O_TMPFILE) == O_TMPFILE || (flags & O_CREAT) != 0;
}

// Fails every create with EACCES, as a folder without write permission would, and passes other
// opens through, so an existing file can still be opened for writing.
int FolderRefusesNewFiles(const char* path, int flags, mode_t mode) {
    if (IsCreate(flags)) {
        errno = EACCES;
        return -1;
    }
    return ::open(path, flags, mode);
}

// Refuses only unnamed temporaries, which leaves the writer only named temporary files to use.
int NoUnnamedTemporary(const char* path, int flags, mode_t mode) {
    if ((flags & O_TMPFILE) == O_TMPFILE) {
        errno = EOPNOTSUPP;
        return -1;
    }
    return ::open(path, flags, mode);
}

// Next value CountingRandom hands out; a case sets it before the run so the names drawn from it
// are known in advance.
std::uint64_t g_nNextRandom = 0;

// Writes at most 8 bytes of the counter and returns that count, so a request of 16 bytes gets a
// short result of 8; each call raises the counter by one.
ssize_t CountingRandom(void* buf, size_t count) {
    std::uint64_t value = g_nNextRandom++;
    std::memcpy(buf, &value, std::min(count, sizeof value));
    return static_cast<ssize_t>(std::min(count, sizeof value));
}

// Every write fails as on a full disk, whatever its descriptor or size.
ssize_t DiskFull(int, const void*, size_t) {
    errno = ENOSPC;
    return -1;
}

// The folders of one case: `out` holds the output path, `elsewhere` files that
// links point to and that must stay as they are.
struct SFolders {
    // Folder that holds the output path; its entries are compared before and after the run.
    std::string strOut;
    // Folder for the files that links point to, which the run must leave as they are.
    std::string strElsewhere;
    std::string Out(const std::string& name) const { return strOut + "/" + name; }
    std::string Elsewhere(const std::string& name) const { return strElsewhere + "/" + name; }
};

struct SOutputCase {
    const char* name;
    // Makes what stands at the output path and returns the `-o` argument;
    // an empty string skips the case on this machine.
    std::function<std::string(const SFolders&)> make;
    // Faults injected for the run.
    std::function<void()> inject;
    // Exit status the run must end with: 0 when the listing is written, 2 when the target is
    // refused.
    int nExit;
    std::string errHas; // a text the messages must hold ("" = no message at all)
    // Checks what the run left; `listing` is what the file must hold when written.
    std::function<void(const SFolders&, const std::string& listing)> check;
    // Names the output folder holds afterwards besides what it held before.
    std::set<std::string> added;
};

// Content a failed run must leave untouched.
const std::string kOld = "old content\r\n";

void Write(const std::string& path, const std::string& content) {
    // Binary mode keeps the CR LF of kOld byte for byte; an existing file is truncated first.
    std::ofstream(path, std::ios::binary) << content;
}

// A descriptor the test holds open for a case (-1: none).
int g_nHeldFd = -1;
// Both ends of the pipe for the pipe case; the check closes both of them.
int g_arrPipe[2] = {-1, -1};

// Resets to -1 so that a later case cannot close the same number a second time.
void CloseHeld() {
    if (g_nHeldFd >= 0)
        ::close(g_nHeldFd);
    g_nHeldFd = -1;
}

// A folder below `root` whose path is `nLength` bytes long, made one
// component at a time.
std::string LongFolder(const std::string& root, std::size_t nLength) {
    // Each component adds at most 200 bytes plus a slash; root of 50 bytes and nLength 300 give
    // one component of 200 (path 251), then one of 48 (path 300).
    std::string path = root;
    // EEXIST is accepted so that a folder that is already there is reused; any other failure gives
    // "", which makes the case skip.
    if (::mkdir(path.c_str(), 0755) != 0 && errno != EEXIST)
        return {};
    while (path.size() < nLength) {
        const std::size_t n = std::min<std::size_t>(200, nLength - path.size() - 1);
        // When only one byte is left, n is 0 and the max makes it 1, so the path ends one byte
        // past nLength instead of looping forever.
        path += "/" + std::string(std::max<std::size_t>(n, 1), 'd');
        if (::mkdir(path.c_str(), 0755) != 0 && errno != EEXIST)
            return {};
    }
    return path;
}

// An old listing at "t.lst" in the output folder: the target of most cases.
std::string OldListing(const SFolders& f, const std::string& content) {
    Write(f.Out("t.lst"), content);
    return f.Out("t.lst");
}

// An old listing "t.lst" in a folder whose path is so long that no
// temporary name fits beside it ("" when the machine cannot make it).
std::string OldListingNearPathMax(const SFolders& f, bool bExists) {
    // PATH_MAX minus 12 leaves room for "/t.lst" but not for a longer temporary name beside it.
    const std::string folder = LongFolder(f.Out("deep"), PATH_MAX - 12);
    if (folder.empty())
        return folder;
    if (bExists)
        Write(folder + "/t.lst", kOld);
    return folder + "/t.lst";
}

// Exact equality, so any old bytes left past the listing's end would fail the check.
void HoldsTheListing(const SFolders& f, const std::string& listing) {
    EXPECT_EQ(ReadFile(f.Out("t.lst")), listing);
}

// Refuses every rename with EPERM, as a sticky folder does to a user who owns neither the file nor
// the folder.
int RenameRefused(const char*, const char*) {
    errno = EPERM;
    return -1;
}

// One row per kind of output target; each row is run as its own test by the parameterized test
// below.
const SOutputCase kOutputCases[] = {
    {"NewFile",
     [](const SFolders& f) { return f.Out("new.lst"); },
     nullptr,
     0,
     "",
     [](const SFolders& f, const std::string& listing) {
         EXPECT_EQ(ReadFile(f.Out("new.lst")), listing);
     },
     {"new.lst"}},
    {"SymlinkIsFollowedAndStaysALink",
     [](const SFolders& f) {
         Write(f.Elsewhere("real.lst"), kOld);
         // The link sits in the output folder and its target lies elsewhere, so a writer that
         // replaced the link itself would turn it into a regular file.
         fs::create_symlink(f.Elsewhere("real.lst"), f.Out("link.lst"));
         return f.Out("link.lst");
     },
     nullptr,
     0,
     "",
     [](const SFolders& f, const std::string& listing) {
         EXPECT_TRUE(fs::is_symlink(f.Out("link.lst")));
         EXPECT_EQ(fs::read_symlink(f.Out("link.lst")), f.Elsewhere("real.lst"));
         EXPECT_EQ(ReadFile(f.Elsewhere("real.lst")), listing);
         // Nothing else may appear beside the link's target, not even a temporary file.
         EXPECT_EQ(Entries(f.strElsewhere), std::set<std::string>{"real.lst"});
     },
     {}},
    {"PrivateFileKeepsItsMode",
     [](const SFolders& f) {
         Write(f.Out("private.lst"), kOld);
         ::chmod(f.Out("private.lst").c_str(), 0600);
         return f.Out("private.lst");
     },
     nullptr,
     0,
     "",
     [](const SFolders& f, const std::string& listing) {
         EXPECT_EQ(ReadFile(f.Out("private.lst")), listing);
         EXPECT_EQ(LinkStatus(f.Out("private.lst")).st_mode & 07777, 0600u);
     },
     {}},
    {"HardLinkKeepsItsLink",
     [](const SFolders& f) {
         Write(f.Out("a.lst"), kOld);
         // Two names for one inode; replacing a.lst by a new file would cut it off from b.lst.
         fs::create_hard_link(f.Out("a.lst"), f.Out("b.lst"));
         return f.Out("a.lst");
     },
     nullptr,
     0,
     "was rewritten in place (it has more than one hard link)",
     [](const SFolders& f, const std::string& listing) {
         EXPECT_EQ(ReadFile(f.Out("a.lst")), listing);
         EXPECT_EQ(ReadFile(f.Out("b.lst")), listing);
         // Same inode for both names: the file was written where it stands.
         EXPECT_EQ(LinkStatus(f.Out("a.lst")).st_ino, LinkStatus(f.Out("b.lst")).st_ino);
     },
     {}},
    {"PlantedTemporaryLinksAreNotFollowed",
     [](const SFolders& f) {
         Write(f.Out("t.lst"), kOld);
         Write(f.Elsewhere("victim"), "victim");
         // The name the writer once used, and the name it will try first.
         fs::create_symlink(f.Elsewhere("victim"),
                            f.Out("t.lst.tmp-" + std::to_string(::getpid())));
         // A link at the first name the counting random source yields; the writer must not write
         // through it.
         fs::create_symlink(f.Elsewhere("victim"), f.Out(TemporaryFileName(1000)));
         return f.Out("t.lst");
     },
     [] {
         SysCalls().Open = NoUnnamedTemporary;
         SysCalls().GetRandom = CountingRandom;
         // The first random value drawn is 1000, which makes the planted link the first candidate
         // name.
         g_nNextRandom = 1000;
     },
     0,
     "",
     [](const SFolders& f, const std::string& listing) {
         EXPECT_EQ(ReadFile(f.Out("t.lst")), listing);
         EXPECT_EQ(ReadFile(f.Elsewhere("victim")), "victim");
         // The planted link is still there and still a link, so the writer neither followed it nor
         // replaced it.
         EXPECT_TRUE(fs::is_symlink(f.Out(TemporaryFileName(1000))));
     },
     {}},
    {"DeviceNodeIsRefusedAndStaysADevice",
     [](const SFolders& f) {
         // The null device's own node, made here rather than at /dev/null so
         // that a fault cannot break the machine. Making it needs root.
         if (::geteuid() != 0 || ::mknod(f.Out("null").c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0)
             return std::string();
         return f.Out("null");
     },
     nullptr,
     2,
     "it is a character device, not a regular file",
     [](const SFolders& f, const std::string&) {
         EXPECT_TRUE(S_ISCHR(LinkStatus(f.Out("null")).st_mode));
     },
     {}},
    {"FifoIsRefusedWithoutWaiting",
     [](const SFolders& f) {
         ::mkfifo(f.Out("fifo").c_str(), 0666);
         return f.Out("fifo");
     },
     nullptr,
     2,
     "it is a pipe (a FIFO), not a regular file",
     [](const SFolders& f, const std::string&) {
         EXPECT_TRUE(S_ISFIFO(LinkStatus(f.Out("fifo")).st_mode));
     },
     {}},
    {"FolderIsRefused",
     [](const SFolders& f) {
         fs::create_directory(f.Out("sub"));
         return f.Out("sub");
     },
     nullptr,
     2,
     "Is a directory",
     [](const SFolders& f, const std::string&) { EXPECT_TRUE(fs::is_empty(f.Out("sub"))); },
     {}},
    {"ReadOnlyFolderRewritesTheFileInPlace",
     [](const SFolders& f) {
         // Old content three copies long, written before the run replaces it in place.
         Write(f.Out("t.lst"), kOld + kOld + kOld);
         return f.Out("t.lst");
     },
     [] { SysCalls().Open = FolderRefusesNewFiles; },
     0,
     "was rewritten in place (its folder is not writable)",
     [](const SFolders& f, const std::string& listing) {
         EXPECT_EQ(ReadFile(f.Out("t.lst")), listing);
     },
     {}},
    {"ReadOnlyFolderAndNoFileFails",
     [](const SFolders& f) { return f.Out("missing.lst"); },
     [] { SysCalls().Open = FolderRefusesNewFiles; },
     2,
     "Permission denied",
     nullptr,
     {}},
    {"FileThisUserMayNotWriteIsRefused",
     [](const SFolders& f) {
         Write(f.Out("ro.lst"), kOld);
         ::chmod(f.Out("ro.lst").c_str(), 0444);
         return f.Out("ro.lst");
     },
     [] {
         // Root may write any file: the refusal is shown through the seam.
         SysCalls().Access = [](const char*, int) {
             errno = EACCES;
             return -1;
         };
     },
     2,
     "Permission denied",
     [](const SFolders& f, const std::string&) { EXPECT_EQ(ReadFile(f.Out("ro.lst")), kOld); },
     {}},
    // A log that a shell appends to: "-o /dev/fd/N" writes into it as the
    // descriptor stands, after what is there, and replaces nothing.
    {"DescriptorOfAnAppendedFileIsWrittenAsAStream",
     [](const SFolders& f) {
         Write(f.Out("log.txt"), "before\n");
         // O_APPEND makes every write through this descriptor go to the file's end.
         g_nHeldFd = ::open(f.Out("log.txt").c_str(), O_WRONLY | O_APPEND);
         return "/dev/fd/" + std::to_string(g_nHeldFd);
     },
     nullptr,
     0,
     "",
     [](const SFolders& f, const std::string& listing) {
         const ino_t inode = LinkStatus(f.Out("log.txt")).st_ino;
         // A write through the held descriptor after the run must land after the listing, with the
         // same inode, so the file was written as a stream and not replaced.
         ASSERT_EQ(::write(g_nHeldFd, "after\n", 6), 6);
         CloseHeld();
         EXPECT_EQ(ReadFile(f.Out("log.txt")), "before\n" + listing + "after\n");
         EXPECT_EQ(LinkStatus(f.Out("log.txt")).st_ino, inode);
     },
     {"log.txt"}},
    {"ProcLinkOfADescriptorIsWrittenAsAStream",
     [](const SFolders& f) {
         Write(f.Out("log.txt"), "before\n");
         g_nHeldFd = ::open(f.Out("log.txt").c_str(), O_WRONLY | O_APPEND);
         // The link points into /proc at the descriptor number that the test holds open.
         fs::create_symlink("/proc/self/fd/" + std::to_string(g_nHeldFd), f.Out("to-log"));
         return f.Out("to-log");
     },
     nullptr,
     0,
     "",
     [](const SFolders& f, const std::string& listing) {
         CloseHeld();
         EXPECT_EQ(ReadFile(f.Out("log.txt")), "before\n" + listing);
         EXPECT_TRUE(fs::is_symlink(f.Out("to-log")));
     },
     {"log.txt", "to-log"}},
    {"DescriptorOfAPipeGetsTheListing",
     [](const SFolders&) {
         if (::pipe(g_arrPipe) != 0)
             return std::string();
         return "/dev/fd/" + std::to_string(g_arrPipe[1]);
     },
     nullptr,
     0,
     "",
     [](const SFolders&, const std::string& listing) {
         ::close(g_arrPipe[1]);
         // The buffer has 100 spare bytes, so any output beyond the listing would show up as a
         // mismatch.
         std::string got(listing.size() + 100, '\0');
         const ssize_t n = ::read(g_arrPipe[0], got.data(), got.size());
         ::close(g_arrPipe[0]);
         // A failed read (-1) counts as nothing read.
         got.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
         EXPECT_EQ(got, listing);
     },
     {}},
    {"ReadOnlyDescriptorIsRefused",
     [](const SFolders& f) {
         Write(f.Out("in.txt"), kOld);
         g_nHeldFd = ::open(f.Out("in.txt").c_str(), O_RDONLY);
         return "/dev/fd/" + std::to_string(g_nHeldFd);
     },
     nullptr,
     2,
     "open for reading only",
     [](const SFolders& f, const std::string&) {
         CloseHeld();
         EXPECT_EQ(ReadFile(f.Out("in.txt")), kOld);
     },
     {"in.txt"}},
    {"AnotherProcesssDescriptorIsRefused",
     [](const SFolders&) {
         // File descriptor 1 of the parent process, which belongs to another process; when it
         // cannot be read the case is skipped.
         const std::string path = "/proc/" + std::to_string(::getppid()) + "/fd/1";
         struct stat st {};
         if (::lstat(path.c_str(), &st) != 0)
             return std::string();
         return path;
     },
     nullptr,
     2,
     "is a /proc link",
     nullptr,
     {}},
    // A sticky folder lets only a file's owners rename over it, though the
    // file itself may be written: the listing is copied into it.
    {"RenameRefusedRewritesTheFileInPlace",
     [](const SFolders& f) { return OldListing(f, kOld + kOld); },
     [] { SysCalls().Rename = RenameRefused; },
     0,
     "was rewritten in place (its folder lets only the file's owner replace it)",
     HoldsTheListing,
     {}},
    {"RenameRefusedWithoutUnnamedTemporary",
     [](const SFolders& f) { return OldListing(f, kOld + kOld); },
     [] {
         // With both refusals, the named temporary path also meets the refused rename.
         SysCalls().Rename = RenameRefused;
         SysCalls().Open = NoUnnamedTemporary;
     },
     0,
     "was rewritten in place (its folder lets only the file's owner replace it)",
     HoldsTheListing,
     {}},
    // A folder path so long that no temporary name fits beside the target.
    {"FolderNearPathMaxRewritesTheFileInPlace",
     [](const SFolders& f) { return OldListingNearPathMax(f, true); },
     nullptr,
     0,
     "was rewritten in place (a temporary name beside it would be too long)",
     nullptr,
     {"deep"}},
    {"FolderNearPathMaxWithoutUnnamedTemporary",
     [](const SFolders& f) { return OldListingNearPathMax(f, true); },
     [] { SysCalls().Open = NoUnnamedTemporary; },
     0,
     "was rewritten in place (a temporary name beside it would be too long)",
     nullptr,
     {"deep"}},
    {"FolderNearPathMaxGetsANewFile",
     [](const SFolders& f) { return OldListingNearPathMax(f, false); },
     nullptr,
     0,
     "",
     nullptr,
     {"deep"}},
    {"FullDiskKeepsTheOldFile",
     [](const SFolders& f) {
         Write(f.Out("t.lst"), kOld);
         return f.Out("t.lst");
     },
     [] { SysCalls().Write = DiskFull; },
     2,
     "No space left on device",
     [](const SFolders& f, const std::string&) { EXPECT_EQ(ReadFile(f.Out("t.lst")), kOld); },
     {}},
};

// Each case gets its own fresh temporary folder.
class OutputTarget : public ::testing::TestWithParam<SOutputCase> {
  protected:
    CTempDir m_dir;
};

TEST_P(OutputTarget, ReplacesOnlyTheFileThePathNames) {
    const SOutputCase& c = GetParam();
    const std::string input = m_dir.Write("input/a.txt", "abc\nxyz\nabc abc\n");
    const SFolders folders{m_dir.Path() + "/out", m_dir.Path() + "/elsewhere"};
    fs::create_directories(folders.strOut);
    fs::create_directories(folders.strElsewhere);
    const std::vector<std::string> common = {"--ini=" + m_dir.Path() + "/none.ini", "abc", input};
    // Reference listing from a plain run to standard output, turned to CR LF line ends, which is
    // the form the written file must hold.
    const std::string listing = WithCrLf(RunFind(common, m_dir.Path()).out);
    ASSERT_NE(listing.find("00003  abc abc\r\n"), std::string::npos);

    // Whatever make creates is in the snapshot below, so only names the run itself adds count
    // against the case.
    const std::string target = c.make(folders);
    if (target.empty())
        GTEST_SKIP() << "this machine cannot make the target (a device node needs root)";
    std::set<std::string> expected = Entries(folders.strOut);
    // A set, so names in added that make already created do no harm.
    expected.insert(c.added.begin(), c.added.end());

    std::vector<std::string> args = common;
    args.insert(args.begin(), {"-o", target});
    SFindRun run;
    {
        // The faults are injected and the run happens only inside the seam's scope.
        CSysCallsOverride seam;
        if (c.inject)
            c.inject();
        run = RunFind(args, m_dir.Path());
    }
    EXPECT_EQ(run.nExit, c.nExit) << run.err;
    // With -o, nothing at all may reach standard output.
    EXPECT_EQ(run.out, "");
    // Only the near-PATH_MAX targets are over 4000 bytes long; their deep folder must hold t.lst
    // alone, so no temporary file is left there.
    if (target.size() > 4000 && c.nExit == 0) {
        EXPECT_EQ(ReadFile(target), listing);
        EXPECT_EQ(Entries(target.substr(0, target.rfind('/'))), std::set<std::string>{"t.lst"});
    }
    if (c.errHas.empty())
        EXPECT_EQ(run.err, "");
    else
        EXPECT_NE(run.err.find(c.errHas), std::string::npos) << run.err;
    if (c.check)
        c.check(folders, listing);
    // Any extra entry is a temporary file that the run left behind.
    EXPECT_EQ(Entries(folders.strOut), expected) << "a temporary file is left behind";
}

INSTANTIATE_TEST_SUITE_P(FindCommand, OutputTarget, ::testing::ValuesIn(kOutputCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The same as ReadOnlyFolderRewritesTheFileInPlace with the folder's real
// permissions, where they hold (root passes them by).
TEST(OutputTargetPermissions, FileInAReadOnlyFolderIsRewrittenInPlace) {
    // Root passes folder permissions, so the refusal cannot happen for root.
    if (::geteuid() == 0)
        GTEST_SKIP() << "root writes into read-only folders";
    CTempDir dir;
    const std::string input = dir.Write("a.txt", "abc\n");
    const std::string target = dir.Write("ro/t.lst", kOld);
    ASSERT_EQ(::chmod((dir.Path() + "/ro").c_str(), 0555), 0);
    SFindRun run =
        RunFind({"--ini=" + dir.Path() + "/none.ini", "-o", target, "abc", input}, dir.Path());
    ::chmod((dir.Path() + "/ro").c_str(), 0755);
    EXPECT_EQ(run.nExit, 0) << run.err;
    EXPECT_NE(run.err.find("its folder is not writable"), std::string::npos) << run.err;
    EXPECT_NE(ReadFile(target).find("00001  abc\r\n"), std::string::npos);
    // No temporary file and no other new entry may appear in the read-only folder.
    EXPECT_EQ(Entries(dir.Path() + "/ro"), std::set<std::string>{"t.lst"});
}

} // namespace
