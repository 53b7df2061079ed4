// How lorvane-find and a document's preference load read the settings file:
// once per load, never more than the size limit, and only what is used.
#include "FindRun.h"

#include "platform/ProfileFile.h"
#include "platform/SysCalls.h"
#include "search/LorvaneDoc.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <string>

namespace {

// Builds the "[Recent Search Strings]" section with CR LF line ends: nCount 2 gives
// SearchStr1="s1" and SearchStr2="s2", so the loaded list for N entries is s1 to sN in order.
std::string RecentStrings(int nCount) {
    std::string text = "[Recent Search Strings]\r\n";
    for (int i = 1; i <= nCount; ++i)
        text += "SearchStr" + std::to_string(i) + "=\"s" + std::to_string(i) + "\"\r\n";
    return text;
}

// A MaxSaveStrings of 20000 is clamped to 100, and the clamp also limits loading: of the 150
// stored strings only s1 to s100 are kept.
TEST(SettingsLoad, MaxSaveStringsIsCappedAtOneHundred) {
    CTempDir dir;
    const std::string ini =
        dir.Write("lorvane.ini", "[Preferences]\r\nMaxSaveStrings=20000\r\n" + RecentStrings(150));
    CLorvaneDoc doc;
    doc.OnNewDocument(ini, "/cwd");
    EXPECT_EQ(doc.m_prefs.m_nMaxSaveStrings, 100);
    // ASSERT rather than EXPECT, because back() on a list of the wrong size could read past its
    // end.
    ASSERT_EQ(doc.m_prefs.m_arrFindStrings.size(), 100u);
    EXPECT_EQ(doc.m_prefs.m_arrFindStrings.back(), "s100");
}

// The section name is written in lower case here, and ExpandTab=6 must still be read from it.
TEST(SettingsLoad, ReaderLoadGivesWhatThePathLoadGives) {
    CTempDir dir;
    const std::string ini = dir.Write("lorvane.ini", "[preferences]\r\nExpandTab=6\r\nBorder=9\r\n"
                                                     "MaxSaveStrings=3\r\nSelect Files=1\r\n"
                                                     "[File Filters]\r\nFilter1=\"C|*.c\"\r\n" +
                                                         RecentStrings(5));
    // The same file is loaded twice, once by path and once through a CProfileReader, and the two
    // loads must agree field by field.
    CLorvaneDoc byPath;
    byPath.OnNewDocument(ini, "/cwd");
    CLorvaneDoc byReader;
    byReader.OnNewDocument(CProfileReader(ini), "/cwd");
    EXPECT_EQ(byReader.m_prefs.m_nExpandTab, 6);
    EXPECT_EQ(byReader.m_prefs.m_nBorder, byPath.m_prefs.m_nBorder);
    EXPECT_EQ(byReader.m_prefs.m_nMaxSaveStrings, 3);
    EXPECT_TRUE(byReader.m_prefs.m_bSelectFiles);
    EXPECT_EQ(byReader.m_prefs.m_arrFilters, byPath.m_prefs.m_arrFilters);
    // MaxSaveStrings=3 cuts the five stored strings down to s1, s2 and s3.
    EXPECT_EQ(byReader.m_prefs.m_arrFindStrings, (CStringArray{"s1", "s2", "s3"}));
    EXPECT_EQ(byReader.m_prefs.m_arrFindStrings, byPath.m_prefs.m_arrFindStrings);
    // The second argument of OnNewDocument becomes the last path.
    EXPECT_EQ(byReader.m_prefs.m_strLastPath, "/cwd");

    CLorvaneDoc withoutRecent;
    // With the third argument false, no recent strings are loaded, but every other preference
    // still is.
    withoutRecent.OnNewDocument(CProfileReader(ini), "/cwd", false);
    EXPECT_TRUE(withoutRecent.m_prefs.m_arrFindStrings.empty());
    EXPECT_EQ(withoutRecent.m_prefs.m_nMaxSaveStrings, 3);
    EXPECT_EQ(withoutRecent.m_prefs.m_nExpandTab, 6);
}

// These are shared with WatchingOpen and must be reset before each run that counts opens.
std::string g_strWatched;
int g_nOpensOfWatched = 0;
int g_nWriteOpensOfWatched = 0;

// Counts each open of the watched path, and separately each one whose access mode is anything
// other than read-only, then opens the file as usual.
int WatchingOpen(const char* path, int flags, mode_t mode) {
    if (g_strWatched == path) {
        ++g_nOpensOfWatched;
        if ((flags & O_ACCMODE) != O_RDONLY)
            ++g_nWriteOpensOfWatched;
    }
    return ::open(path, flags, mode);
}

TEST(SettingsLoad, FindReadsTheSettingsFileOnceAndNeverWritesIt) {
    CTempDir dir;
    const std::string ini =
        dir.Write("lorvane.ini",
                  "[Preferences]\r\nExpandTab=2\r\nMaxSaveStrings=100\r\n" + RecentStrings(100));
    const std::string input = dir.Write("t.txt", "\tabc\n");
    CSysCallsOverride seam;
    // Open is replaced only after the override object exists.
    SysCalls().Open = WatchingOpen;
    g_strWatched = ini;
    g_nOpensOfWatched = 0;
    g_nWriteOpensOfWatched = 0;
    const SFindRun run = RunFind({"--ini=" + ini, "abc", input}, dir.Path());
    EXPECT_EQ(run.nExit, 0);
    // ExpandTab=2 turns the leading tab into two spaces, after the two spaces that follow the line
    // number: four spaces in all.
    EXPECT_NE(run.out.find("00001    abc\n"), std::string::npos) << run.out;
    EXPECT_EQ(g_nOpensOfWatched, 1);
    EXPECT_EQ(g_nWriteOpensOfWatched, 0);
}

TEST(SettingsLoad, OversizedSettingsFileGivesDefaultsAndOneNote) {
    CTempDir dir;
    const std::string input = dir.Write("t.txt", "\tabc\n");
    const std::string ini = dir.Write("lorvane.ini", "[Preferences]\r\nExpandTab=1\r\n");
    // The file keeps its valid start and is padded with zero bytes to one byte over the limit, so
    // the size alone decides whether it is read.
    std::filesystem::resize_file(ini, kProfileFileMax + 1);
    const SFindRun run = RunFind({"--ini=" + ini, "abc", input}, dir.Path());
    EXPECT_EQ(run.nExit, 0);
    // With the file not read, the default tab width of four applies: two separator spaces plus
    // four gives six.
    EXPECT_NE(run.out.find("00001      abc\n"), std::string::npos) << "four spaces per tab";
    EXPECT_EQ(run.err, "lorvane-find: note: the settings file " + ini +
                           " is larger than 1 MiB; it is not read and default settings are used\n");
    // The file's size is unchanged afterwards, so the load neither truncated nor rewrote it.
    EXPECT_EQ(std::filesystem::file_size(ini), kProfileFileMax + 1);
}

} // namespace
