/*
 * Tests CSafeFileWriter, which replaces a file's content through Open, one or more Write calls and
 * Commit, and its wrapper WriteFileAtomically. Most tests swap system calls inside the scope of a
 * CSysCallsOverride. The swaps force the named temporary file, fail one call, or raise the cancel
 * flag in the middle of a write. After each run the tests check the target's content, mode, inode
 * and owner, and that the folder holds no extra entry. Hard links, or a folder that refuses new
 * files, give an in-place rewrite that InPlace() reports. Failures and cancels must keep the old
 * content and give the reason through Reason().
 */
#include "platform/SafeFileWriter.h"

#include "platform/SysCalls.h"

#include "TempDir.h"

#include "FileChecks.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// The umask can only be read by setting it, so this sets 0 and puts back the returned mask at
// once.
mode_t CurrentUmask() {
    mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

// Writes `content` in pieces of at most `nPiece` bytes and commits.
bool WriteThrough(CSafeFileWriter& writer, const std::string& path, const std::string& content,
                  const volatile std::sig_atomic_t* pCancel = nullptr, std::size_t nPiece = 1000) {
    // Stops at the first step that fails, so Reason() names that step; the caller's piece size
    // decides how many Write calls the writer gets.
    if (!writer.Open(path, pCancel))
        return false;
    // substr clamps the last piece: 300000 bytes in pieces of 70000 gives four full pieces and one
    // of 20000.
    for (std::size_t at = 0; at < content.size(); at += nPiece) {
        if (!writer.Write(std::string_view(content).substr(at, nPiece)))
            return false;
    }
    return writer.Commit();
}

bool IsUnnamedTemporary(int flags) {
    // O_TMPFILE is made of more than one bit and includes the O_DIRECTORY bit, so every bit must
    // be present; testing any single bit would also match a plain O_DIRECTORY open.
    return (flags & O_TMPFILE) == O_TMPFILE;
}

// The file system of the test folder may lack O_TMPFILE; this makes every
// machine take the named temporary file.
int NoUnnamedTemporary(const char* path, int flags, mode_t mode) {
    // EOPNOTSUPP is what a file system without unnamed temporary files reports, so the writer
    // falls back to a named file.
    if (IsUnnamedTemporary(flags)) {
        errno = EOPNOTSUPP;
        return -1;
    }
    return ::open(path, flags, mode);
}

// No file may be created in any folder; existing files open as usual.
int FolderRefusesNewFiles(const char* path, int flags, mode_t mode) {
    // The existing target still opens without O_CREAT, so the only way left is to rewrite it in
    // place.
    if (IsUnnamedTemporary(flags) || (flags & O_CREAT) != 0) {
        errno = EACCES;
        return -1;
    }
    return ::open(path, flags, mode);
}

class SafeFileWriterTest : public ::testing::Test {
  protected:
    std::string Path(const std::string& name) const { return m_dir.Path() + "/" + name; }

    CTempDir m_dir;
};

TEST_F(SafeFileWriterTest, NewFileGetsTheContentAndTheUmasksMode) {
    const std::string target = Path("new.lst");
    CSafeFileWriter writer;
    ASSERT_TRUE(WriteThrough(writer, target, std::string(200000, 'n'))) << writer.Reason();
    EXPECT_EQ(ReadFile(target), std::string(200000, 'n'));
    // A new file gets 0666 minus the umask; with a umask of 022 that is 0644.
    EXPECT_EQ(LinkStatus(target).st_mode & 07777, 0666 & ~CurrentUmask());
    EXPECT_EQ(writer.InPlace(), EInPlaceReason::None);
    // The folder holds exactly the new file, so no temporary file is left behind.
    EXPECT_EQ(Entries(m_dir.Path()), std::set<std::string>{"new.lst"});
}

TEST_F(SafeFileWriterTest, ReplacedFileKeepsItsModeWhicheverTemporaryFileIsUsed) {
    // Each pass writes private.lst again and sets its mode to 0600; the seam lives only for that
    // pass.
    for (bool bNamed : {false, true}) {
        SCOPED_TRACE(bNamed ? "named temporary file" : "unnamed temporary file");
        const std::string target = m_dir.Write("private.lst", "old");
        ASSERT_EQ(::chmod(target.c_str(), 0600), 0);
        CSysCallsOverride seam;
        if (bNamed)
            SysCalls().Open = NoUnnamedTemporary;
        CSafeFileWriter writer;
        ASSERT_TRUE(WriteThrough(writer, target, "new content")) << writer.Reason();
        EXPECT_EQ(ReadFile(target), "new content");
        // 0600 is kept, not the umask default, on both the unnamed and the named path.
        EXPECT_EQ(LinkStatus(target).st_mode & 07777, 0600u);
        EXPECT_EQ(Entries(m_dir.Path()), std::set<std::string>{"private.lst"});
    }
}

// RecordNamedTemporary fills these; the test clears the name before the run so a stale value
// cannot pass the check.
std::string g_strCreatedTemporary;
int g_nCreateFlags = 0;

int RecordNamedTemporary(const char* path, int flags, mode_t mode) {
    if (IsUnnamedTemporary(flags)) {
        errno = EOPNOTSUPP;
        return -1;
    }
    // Only an open with O_CREAT is recorded, so opens of files that already exist do not overwrite
    // the record.
    if ((flags & O_CREAT) != 0) {
        g_strCreatedTemporary = path;
        g_nCreateFlags = flags;
    }
    return ::open(path, flags, mode);
}

TEST_F(SafeFileWriterTest, NamedTemporaryFileIsCreatedExclusivelyBesideTheTarget) {
    const std::string target = m_dir.Write("t.lst", "old");
    CSysCallsOverride seam;
    SysCalls().Open = RecordNamedTemporary;
    g_strCreatedTemporary.clear();
    CSafeFileWriter writer;
    ASSERT_TRUE(WriteThrough(writer, target, "new")) << writer.Reason();
    ASSERT_FALSE(g_strCreatedTemporary.empty());
    EXPECT_EQ(fs::path(g_strCreatedTemporary).parent_path(), fs::path(m_dir.Path()));
    // O_EXCL refuses a name that already exists, O_NOFOLLOW refuses a link in the last part of the
    // path, and O_CLOEXEC keeps the descriptor out of programs started later.
    EXPECT_EQ(g_nCreateFlags & (O_EXCL | O_NOFOLLOW | O_CLOEXEC), O_EXCL | O_NOFOLLOW | O_CLOEXEC);
    // symlink_status is used so that even a dangling link left at the temporary name would count
    // as left behind.
    EXPECT_FALSE(fs::exists(fs::symlink_status(g_strCreatedTemporary)));
    EXPECT_EQ(ReadFile(target), "new");
}

std::uint64_t g_nNextRandom = 0;

// Copies the counter into buf (at most 8 bytes) and reports that many bytes, so the random values
// come out as 7, 8, 9 and so on.
ssize_t CountingRandom(void* buf, size_t count) {
    std::uint64_t value = g_nNextRandom++;
    std::memcpy(buf, &value, std::min(count, sizeof value));
    return static_cast<ssize_t>(std::min(count, sizeof value));
}

TEST_F(SafeFileWriterTest, LinkPlantedAtTheTemporaryNameIsNeitherFollowedNorRemoved) {
    const std::string victim = m_dir.Write("elsewhere/victim.txt", "victim");
    fs::create_directory(Path("out"));
    const std::string target = m_dir.Write("out/t.lst", "old");
    // TemporaryFileName(7) is the name the writer derives from the random value 7, and a link to
    // the victim is placed there before the run.
    const std::string planted = Path("out/" + TemporaryFileName(7));
    fs::create_symlink(victim, planted);
    CSysCallsOverride seam;
    SysCalls().Open = NoUnnamedTemporary;
    SysCalls().GetRandom = CountingRandom;
    // The first name drawn collides with the link. The run can only succeed if the writer refuses
    // that name and tries again with a later value.
    g_nNextRandom = 7;
    CSafeFileWriter writer;
    ASSERT_TRUE(WriteThrough(writer, target, "listing")) << writer.Reason();
    EXPECT_EQ(ReadFile(target), "listing");
    // The victim keeps its content, so the link was not followed, and the next check shows the
    // link was not removed either.
    EXPECT_EQ(ReadFile(victim), "victim");
    EXPECT_TRUE(fs::is_symlink(planted));
    EXPECT_EQ(Entries(Path("out")), (std::set<std::string>{"t.lst", TemporaryFileName(7)}));
}

TEST_F(SafeFileWriterTest, UnlinkableUnnamedFileIsCopiedIntoANamedOne) {
    const std::string target = m_dir.Write("t.lst", "old");
    ASSERT_EQ(::chmod(target.c_str(), 0640), 0);
    CSysCallsOverride seam;
    // linkat fails as it would where /proc is missing, so the unnamed file cannot be given a name;
    // the test still expects success with the right content and mode.
    SysCalls().Linkat = [](int, const char*, int, const char*, int) {
        errno = ENOENT; // no /proc
        return -1;
    };
    const std::string content(300000, 'c');
    CSafeFileWriter writer;
    ASSERT_TRUE(WriteThrough(writer, target, content, nullptr, 70000)) << writer.Reason();
    EXPECT_EQ(ReadFile(target), content);
    EXPECT_EQ(LinkStatus(target).st_mode & 07777, 0640u);
    EXPECT_EQ(Entries(m_dir.Path()), std::set<std::string>{"t.lst"});
}

TEST_F(SafeFileWriterTest, SymbolicLinksAreFollowedToTheFileTheyName) {
    const std::string real = m_dir.Write("data/real.lst", "old");
    // first points at middle by an absolute path, and middle points at data/real.lst by a path
    // relative to m_dir.
    fs::create_symlink("data/real.lst", Path("middle"));
    fs::create_symlink(Path("middle"), Path("first"));
    CSafeFileWriter writer;
    ASSERT_TRUE(WriteThrough(writer, Path("first"), "new")) << writer.Reason();
    EXPECT_EQ(writer.RealPath(), Path("data/real.lst"));
    EXPECT_EQ(ReadFile(real), "new");
    // Both links stay links; only the regular file at the end of the chain changes.
    EXPECT_TRUE(fs::is_symlink(Path("first")));
    EXPECT_TRUE(fs::is_symlink(Path("middle")));
    EXPECT_EQ(Entries(Path("data")), std::set<std::string>{"real.lst"});
}

TEST_F(SafeFileWriterTest, DanglingLinkCreatesTheFileItNames) {
    fs::create_directory(Path("data"));
    // The link's target is relative to m_dir, and data exists but later.lst does not, so the
    // writer creates that file through the link.
    fs::create_symlink("data/later.lst", Path("link"));
    CSafeFileWriter writer;
    ASSERT_TRUE(WriteThrough(writer, Path("link"), "made")) << writer.Reason();
    EXPECT_TRUE(fs::is_symlink(Path("link")));
    EXPECT_EQ(ReadFile(Path("data/later.lst")), "made");
}

TEST_F(SafeFileWriterTest, LinkLoopIsRefused) {
    fs::create_symlink(Path("b"), Path("a"));
    fs::create_symlink(Path("a"), Path("b"));
    CSafeFileWriter writer;
    EXPECT_FALSE(WriteThrough(writer, Path("a"), "x"));
    EXPECT_EQ(writer.Reason(), std::strerror(ELOOP));
    // a and b point at each other, so resolving never ends; the writer reports ELOOP and creates
    // nothing.
    EXPECT_EQ(Entries(m_dir.Path()), (std::set<std::string>{"a", "b"}));
}

TEST_F(SafeFileWriterTest, WhatIsNotARegularFileIsRefusedBeforeItIsOpened) {
    struct SCase {
        const char* name;
        std::function<bool(const std::string&)> make; // false: cannot be made here
        std::string reason;
    } cases[] = {
        {"fifo", [](const std::string& p) { return ::mkfifo(p.c_str(), 0666) == 0; },
         "it is a pipe (a FIFO), not a regular file"},
        {"socket",
         [](const std::string& p) {
             sockaddr_un address{};
             address.sun_family = AF_UNIX;
             // sun_path is a fixed array, so a longer path cannot be bound and the case is
             // skipped.
             if (p.size() >= sizeof address.sun_path)
                 return false;
             std::strcpy(address.sun_path, p.c_str());
             int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
             // bind creates the socket file, which stays in place after the descriptor is closed.
             bool ok = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
             ::close(fd);
             return ok;
         },
         "it is a socket, not a regular file"},
        {"folder", [](const std::string& p) { return ::mkdir(p.c_str(), 0777) == 0; },
         std::strerror(EISDIR)},
        {"null-device",
         [](const std::string& p) {
             // makedev(1, 3) is the null device on Linux; mknod for a character device needs root,
             // so without root the case is skipped.
             return ::mknod(p.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;
         },
         "it is a character device, not a regular file"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = Path(c.name);
        if (!c.make(path))
            continue; // a device node needs root
        // The kind is read before Open so the check below shows that Open neither replaced nor
        // changed the node.
        const mode_t kind = LinkStatus(path).st_mode & S_IFMT;
        fs::create_symlink(path, Path(std::string(c.name) + "-link"));
        // Each special file is tried by its own path and through a link; the link is followed to
        // the same refusal.
        for (const std::string& target : {path, Path(std::string(c.name) + "-link")}) {
            CSafeFileWriter writer;
            EXPECT_FALSE(writer.Open(target));
            EXPECT_EQ(writer.Reason(), c.reason);
            EXPECT_EQ(LinkStatus(path).st_mode & S_IFMT, kind);
        }
    }
}

TEST_F(SafeFileWriterTest, HardLinkedFileIsRewrittenInPlaceForEveryName) {
    // The old content is longer than "new", so reading back exactly "new" shows the file was
    // truncated.
    const std::string first = m_dir.Write("first.lst", "an older and longer content");
    fs::create_hard_link(first, Path("second.lst"));
    // The same inode after the run shows the file was rewritten, not replaced; a rename would have
    // split the two names apart.
    const ino_t inode = LinkStatus(first).st_ino;
    CSafeFileWriter writer;
    ASSERT_TRUE(WriteThrough(writer, first, "new")) << writer.Reason();
    EXPECT_EQ(writer.InPlace(), EInPlaceReason::HardLinks);
    EXPECT_EQ(ReadFile(first), "new");
    EXPECT_EQ(ReadFile(Path("second.lst")), "new");
    EXPECT_EQ(LinkStatus(first).st_ino, inode);
    EXPECT_EQ(LinkStatus(first).st_nlink, 2u);
}

TEST_F(SafeFileWriterTest, FileInAFolderThatRefusesNewFilesIsRewrittenInPlace) {
    const std::string target = m_dir.Write("t.lst", "old content that is longer");
    const ino_t inode = LinkStatus(target).st_ino;
    CSysCallsOverride seam;
    // No temporary file can be made, so the only option is the in-place rewrite.
    SysCalls().Open = FolderRefusesNewFiles;
    CSafeFileWriter writer;
    ASSERT_TRUE(WriteThrough(writer, target, "new")) << writer.Reason();
    EXPECT_EQ(writer.InPlace(), EInPlaceReason::FolderNotWritable);
    EXPECT_EQ(ReadFile(target), "new");
    EXPECT_EQ(LinkStatus(target).st_ino, inode);

    // A missing file can neither be rewritten in place nor created, so the writer reports EACCES
    // and leaves nothing behind.
    CSafeFileWriter fresh;
    EXPECT_FALSE(WriteThrough(fresh, Path("missing.lst"), "x"));
    EXPECT_EQ(fresh.Reason(), std::strerror(EACCES));
    EXPECT_EQ(Entries(m_dir.Path()), std::set<std::string>{"t.lst"});
}

TEST_F(SafeFileWriterTest, FileThisUserMayNotWriteIsLeftAlone) {
    const std::string target = m_dir.Write("t.lst", "old");
    ASSERT_EQ(::chmod(target.c_str(), 0444), 0);
    CSysCallsOverride seam;
    // Root passes every permission check, so Access is made to report EACCES to reach the same
    // refusal.
    if (::geteuid() == 0) {
        // Root may write any file; the check is shown through the seam.
        SysCalls().Access = [](const char*, int) {
            errno = EACCES;
            return -1;
        };
    }
    CSafeFileWriter writer;
    EXPECT_FALSE(WriteThrough(writer, target, "new"));
    EXPECT_EQ(writer.Reason(), std::strerror(EACCES));
    EXPECT_EQ(ReadFile(target), "old");
    // The mode is unchanged, so the writer did not chmod the file to gain write access.
    EXPECT_EQ(LinkStatus(target).st_mode & 07777, 0444u);
    EXPECT_EQ(Entries(m_dir.Path()), std::set<std::string>{"t.lst"});
}

// ------------------------------------------------------------ failures

int g_nWritesLeft = 0;

ssize_t WriteUntilDiskFull(int fd, const void* buf, size_t count) {
    // The post-decrement lets g_nWritesLeft calls through and fails every later call: 0 fails the
    // first call, 2 fails the third.
    if (g_nWritesLeft-- <= 0) {
        errno = ENOSPC;
        return -1;
    }
    return ::write(fd, buf, count);
}

// One injected fault: a name for the test, a function that swaps a call inside the current
// override, and the errno whose text Reason() must give.
struct SFault {
    const char* name;
    void (*inject)();
    int nErrno;
};

const SFault kFaults[] = {
    {"DiskFullAtTheFirstWrite",
     [] {
         g_nWritesLeft = 0;
         SysCalls().Write = WriteUntilDiskFull;
     },
     ENOSPC},
    {"DiskFullAtTheThirdWrite",
     [] {
         g_nWritesLeft = 2;
         SysCalls().Write = WriteUntilDiskFull;
     },
     ENOSPC},
    {"SyncFails",
     [] {
         SysCalls().Fsync = [](int) {
             errno = EIO;
             return -1;
         };
     },
     EIO},
    {"ModeCannotBeSet",
     [] {
         SysCalls().Fchmod = [](int, mode_t) {
             errno = EPERM;
             return -1;
         };
     },
     EPERM},
    {"CloseReportsAnError",
     [] {
         // Really closes the descriptor so it does not leak, then reports EIO anyway.
         SysCalls().Close = [](int fd) {
             ::close(fd);
             errno = EIO;
             return -1;
         };
     },
     EIO},
    {"RenameFails",
     [] {
         SysCalls().Rename = [](const char*, const char*) {
             // EXDEV is the error rename gives across file systems.
             errno = EXDEV;
             return -1;
         };
     },
     EXDEV},
};

// Each fault runs with both kinds of temporary file: 6 faults × 2 gives 12 tests.
class SafeFileWriterFault : public SafeFileWriterTest,
                            public ::testing::WithParamInterface<std::tuple<SFault, bool>> {};

TEST_P(SafeFileWriterFault, LeavesTheOldFileAndNoTemporaryFile) {
    const auto& [fault, bNamed] = GetParam();
    const std::string target = m_dir.Write("t.lst", "old content");
    const std::set<std::string> before = Entries(m_dir.Path());
    CSafeFileWriter writer;
    {
        CSysCallsOverride seam;
        if (bNamed)
            SysCalls().Open = NoUnnamedTemporary;
        fault.inject();
        // 300000 bytes in pieces of 100000 gives three Write calls on the writer.
        EXPECT_FALSE(WriteThrough(writer, target, std::string(300000, 'x'), nullptr, 100000));
    }
    EXPECT_EQ(writer.Reason(), std::strerror(fault.nErrno));
    EXPECT_EQ(ReadFile(target), "old content");
    // The entries match those from before the run, so no temporary file survives any of the
    // faults.
    EXPECT_EQ(Entries(m_dir.Path()), before);
}

INSTANTIATE_TEST_SUITE_P(SafeFileWriter, SafeFileWriterFault,
                         ::testing::Combine(::testing::ValuesIn(kFaults), ::testing::Bool()),
                         [](const auto& info) {
                             // Gives names such as DiskFullAtTheThirdWrite_Named.
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) ? "_Named" : "_Unnamed");
                         });

TEST_F(SafeFileWriterTest, DiskFullWhileRewritingInPlaceIsReported) {
    const std::string target = m_dir.Write("t.lst", "old");
    CSysCallsOverride seam;
    SysCalls().Open = FolderRefusesNewFiles;
    // The first write goes through and the second fails, so the in-place rewrite has already
    // started when the error comes.
    g_nWritesLeft = 1;
    SysCalls().Write = WriteUntilDiskFull;
    CSafeFileWriter writer;
    EXPECT_FALSE(WriteThrough(writer, target, std::string(300000, 'x'), nullptr, 100000));
    EXPECT_EQ(writer.Reason(), std::strerror(ENOSPC));
    // InPlace still says why the in-place path was taken, even though the rewrite failed.
    EXPECT_EQ(writer.InPlace(), EInPlaceReason::FolderNotWritable);
}

// ------------------------------------------------------------ cancel

volatile std::sig_atomic_t g_bCancel = 0;
int g_nWritesBeforeCancel = 0;

ssize_t WriteThenCancel(int fd, const void* buf, size_t count) {
    // The post-decrement raises the flag during call number nWrites + 1: 0 raises it in the first
    // write, 2 in the third.
    if (g_nWritesBeforeCancel-- == 0)
        g_bCancel = 1; // as a signal handler would, in the middle of the write
    return ::write(fd, buf, count);
}

TEST_F(SafeFileWriterTest, CancelDuringTheWriteKeepsTheOldFileAndRemovesTheTemporaryFile) {
    for (bool bNamed : {false, true}) {
        for (int nWrites : {0, 1, 2}) {
            SCOPED_TRACE(std::string(bNamed ? "named" : "unnamed") + ", cancel at write " +
                         std::to_string(nWrites));
            const std::string target = m_dir.Write("t.lst", "old content");
            const std::set<std::string> before = Entries(m_dir.Path());
            g_bCancel = 0;
            g_nWritesBeforeCancel = nWrites;
            CSafeFileWriter writer;
            {
                CSysCallsOverride seam;
                if (bNamed)
                    SysCalls().Open = NoUnnamedTemporary;
                SysCalls().Write = WriteThenCancel;
                // 200000 bytes in pieces of 1000 gives 200 Write calls, so every chosen cancel
                // point is reached.
                EXPECT_FALSE(WriteThrough(writer, target, std::string(200000, 'x'), &g_bCancel));
            }
            EXPECT_EQ(writer.Reason(), "the write was interrupted");
            EXPECT_EQ(ReadFile(target), "old content");
            EXPECT_EQ(Entries(m_dir.Path()), before);
        }
    }
}

// An in-place rewrite has no old copy to fall back on, so the flag raised in the first write must
// not stop it; the run must succeed in full.
TEST_F(SafeFileWriterTest, CancelDoesNotCutAnInPlaceRewriteShort) {
    const std::string target = m_dir.Write("t.lst", "old");
    // The hard link forces the in-place path.
    fs::create_hard_link(target, Path("other.lst"));
    g_bCancel = 0;
    g_nWritesBeforeCancel = 0;
    CSafeFileWriter writer;
    {
        CSysCallsOverride seam;
        SysCalls().Write = WriteThenCancel;
        ASSERT_TRUE(WriteThrough(writer, target, std::string(200000, 'x'), &g_bCancel))
            << writer.Reason();
    }
    EXPECT_EQ(ReadFile(Path("other.lst")), std::string(200000, 'x'));
}

// Each writer is destroyed at the end of its pass without Commit.
TEST_F(SafeFileWriterTest, WriterGoneBeforeCommitLeavesNoTrace) {
    const std::string target = m_dir.Write("t.lst", "old");
    for (bool bNamed : {false, true}) {
        CSysCallsOverride seam;
        if (bNamed)
            SysCalls().Open = NoUnnamedTemporary;
        CSafeFileWriter writer;
        ASSERT_TRUE(writer.Open(target));
        ASSERT_TRUE(writer.Write(std::string(100000, 'y')));
    }
    // Dropping a writer before Commit leaves the old content and no temporary file, for both kinds
    // of temporary file.
    EXPECT_EQ(ReadFile(target), "old");
    EXPECT_EQ(Entries(m_dir.Path()), std::set<std::string>{"t.lst"});
}

TEST_F(SafeFileWriterTest, OwnerAndGroupAreKeptWhenPermitted) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "giving a file to another owner needs root";
    const std::string target = m_dir.Write("t.lst", "old");
    // Two ids other than root's, which the replaced file must carry over.
    ASSERT_EQ(::chown(target.c_str(), 4321, 4322), 0);
    ASSERT_EQ(::chmod(target.c_str(), 0640), 0);
    CSafeFileWriter writer;
    ASSERT_TRUE(WriteThrough(writer, target, "new")) << writer.Reason();
    EXPECT_EQ(LinkStatus(target).st_uid, 4321u);
    EXPECT_EQ(LinkStatus(target).st_gid, 4322u);
    EXPECT_EQ(LinkStatus(target).st_mode & 07777, 0640u);
}

TEST(WriteFileAtomically, WritesTheWholeContentOrReportsWhyNot) {
    CTempDir dir;
    std::string reason;
    EXPECT_TRUE(WriteFileAtomically(dir.Path() + "/a.txt", "content", reason));
    EXPECT_EQ(ReadFile(dir.Path() + "/a.txt"), "content");
    // The folder is missing, so the call fails and the reason is ENOENT's text.
    EXPECT_FALSE(WriteFileAtomically(dir.Path() + "/no/such/a.txt", "content", reason));
    EXPECT_EQ(reason, std::strerror(ENOENT));
}

} // namespace
