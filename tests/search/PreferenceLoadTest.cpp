/*
 * Checks how CLorvaneDoc::OnNewDocument loads preferences from an INI file into m_prefs. Each test
 * writes its file into a fresh temporary directory, loads it through a new document and compares
 * fields. The missing-file and junk-file tests pin the initial values. Each SPrefCase row in the
 * table runs through one parameterized test with its own check function. The rows pin these rules:
 * Border and ExpandTab are clamped to the dialog's top values, a non-number reads as zero, filters
 * stop at the first numbered gap, MaxSaveStrings limits the recent strings, and keys and sections
 * match in any case.
 */
#include "search/LorvaneDoc.h"

#include "TempDir.h"

#include <gtest/gtest.h>

namespace {

// The two filters expected whenever the file gives no usable [File Filters] section.
CStringArray DefaultFilters() {
    return {"All Files|*.*", "Text|*.txt"};
}

// With no file, the second argument to OnNewDocument is expected to become m_strLastPath, as
// "/home/user/work" does here.
TEST(PreferenceLoad, MissingFileGivesEveryInitialValue) {
    CTempDir dir;
    CLorvaneDoc doc;
    EXPECT_TRUE(doc.OnNewDocument(dir.Path() + "/none.ini", "/home/user/work"));
    EXPECT_EQ(doc.m_prefs.m_strEditor, "xdg-open");
    EXPECT_EQ(doc.m_prefs.m_nBorder, 3);
    EXPECT_EQ(doc.m_prefs.m_nExpandTab, 4);
    EXPECT_EQ(doc.m_prefs.m_nMaxSaveStrings, 20);
    EXPECT_FALSE(doc.m_prefs.m_bSelectFiles);
    EXPECT_EQ(doc.m_prefs.m_nLastFilterIndex, 1);
    EXPECT_EQ(doc.m_prefs.m_strLastFilter, "");
    EXPECT_EQ(doc.m_prefs.m_strLastPath, "/home/user/work");
    EXPECT_EQ(doc.m_prefs.m_arrFilters, DefaultFilters());
    EXPECT_TRUE(doc.m_prefs.m_arrFindStrings.empty());
    EXPECT_TRUE(doc.m_prefs.m_bListMisses);
}

TEST(PreferenceLoad, JunkFileReadsAsDefaults) {
    CTempDir dir;
    // Holds a NUL, a 0xFF byte, unclosed brackets and a key line without "=", and no key in it is
    // expected to be taken; ExpandTab stays 4 although "=2" appears.
    static const char kJunk[] = "\0\xff[[[\n=\n[Preferences\nExpandTab\n\x01=2";
    // The length is given as sizeof minus the terminator, so the leading NUL and everything after
    // it reach the file instead of ending a C string at once.
    std::string ini = dir.Write("junk.ini", std::string(kJunk, sizeof kJunk - 1));
    CLorvaneDoc doc;
    doc.OnNewDocument(ini, "/cwd");
    EXPECT_EQ(doc.m_prefs.m_nExpandTab, 4);
    EXPECT_EQ(doc.m_prefs.m_arrFilters, DefaultFilters());
}

// One table row: name becomes the test's name, ini is written as the whole file, and check holds
// the expectations for the loaded document.
struct SPrefCase {
    const char* name;
    const char* ini;
    void (*check)(const CLorvaneDoc&);
};

const SPrefCase kPrefCases[] = {
    {"EditorAndNumbers", "[Preferences]\r\nEditor=gvim +%l %f\r\nBorder=0\r\nExpandTab=8\r\n",
     [](const CLorvaneDoc& d) {
         EXPECT_EQ(d.m_prefs.m_strEditor, "gvim +%l %f");
         EXPECT_EQ(d.m_prefs.m_nBorder, 0);
         EXPECT_EQ(d.m_prefs.m_nExpandTab, 8);
     }},
    {"ExpandTabZeroOrNegativeIgnored", "[Preferences]\nExpandTab=0\n",
     [](const CLorvaneDoc& d) { EXPECT_EQ(d.m_prefs.m_nExpandTab, 4); }},
    {"ExpandTabNegativeIgnored", "[Preferences]\nExpandTab=-3\n",
     [](const CLorvaneDoc& d) { EXPECT_EQ(d.m_prefs.m_nExpandTab, 4); }},
    {"BorderNotANumberTakesZero", "[Preferences]\nBorder=wide\nLastFilterIndex=x\n",
     [](const CLorvaneDoc& d) {
         // A value that is not a number is expected to read as 0, not as the initial 3 for Border
         // or 1 for LastFilterIndex.
         EXPECT_EQ(d.m_prefs.m_nBorder, 0);
         EXPECT_EQ(d.m_prefs.m_nLastFilterIndex, 0);
     }},
    // A hand-edited file cannot ask for more than the Preferences dialog
    // allows: a band of 99999999999999 pixels left no room for the list.
    {"BorderPastTheDialogsRangeTakesItsTop",
     "[Preferences]\nBorder=99999999999999\nExpandTab=99999999999999\n",
     [](const CLorvaneDoc& d) {
         // Values past the dialog's range are expected to take its top: 20 for Border and 24 for
         // ExpandTab.
         EXPECT_EQ(d.m_prefs.m_nBorder, 20);
         EXPECT_EQ(d.m_prefs.m_nExpandTab, 24);
     }},
    {"BorderAndExpandTabAtTheDialogsTopAreKept", "[Preferences]\nBorder=20\nExpandTab=24\n",
     [](const CLorvaneDoc& d) {
         EXPECT_EQ(d.m_prefs.m_nBorder, 20);
         EXPECT_EQ(d.m_prefs.m_nExpandTab, 24);
     }},
    {"BorderAndExpandTabJustPastTheTop", "[Preferences]\nBorder=21\nExpandTab=25\n",
     [](const CLorvaneDoc& d) {
         // One past the top, 21 and 25, is clamped the same way as the huge value, while 20 and 24
         // in the row above are kept.
         EXPECT_EQ(d.m_prefs.m_nBorder, 20);
         EXPECT_EQ(d.m_prefs.m_nExpandTab, 24);
     }},
    {"FiltersStopAtTheFirstGap", "[File Filters]\nFilter1=\"C|*.c;*.h\"\nFilter3=\"Text|*.txt\"\n",
     [](const CLorvaneDoc& d) { EXPECT_EQ(d.m_prefs.m_arrFilters, CStringArray{"C|*.c;*.h"}); }},
    {"MaxSaveStringsLimitsTheRecentStrings",
     "[Preferences]\nMaxSaveStrings=2\n[Recent Search Strings]\nSearchStr1=\"  two blanks  \"\n"
     "SearchStr2=b\nSearchStr3=c\n",
     [](const CLorvaneDoc& d) {
         // With a limit of 2, only SearchStr1 and SearchStr2 load. The quotes around the first are
         // removed and its leading and trailing blanks stay.
         EXPECT_EQ(d.m_prefs.m_nMaxSaveStrings, 2);
         EXPECT_EQ(d.m_prefs.m_arrFindStrings, (CStringArray{"  two blanks  ", "b"}));
     }},
    {"MaxSaveStringsZeroLoadsNoneAndKeeps20",
     "[Preferences]\nMaxSaveStrings=0\n[Recent Search Strings]\nSearchStr1=a\n",
     [](const CLorvaneDoc& d) {
         // Zero is expected to load no strings and to leave the count at its initial 20 rather
         // than 0.
         EXPECT_EQ(d.m_prefs.m_nMaxSaveStrings, 20);
         EXPECT_TRUE(d.m_prefs.m_arrFindStrings.empty());
     }},
    {"PerlCompatibleOne", "[Preferences]\nPerlCompatible=1\n",
     [](const CLorvaneDoc& d) { EXPECT_TRUE(d.m_prefs.m_bPcre); }},
    {"PerlCompatibleZero", "[Preferences]\nPerlCompatible=0\n",
     [](const CLorvaneDoc& d) { EXPECT_FALSE(d.m_prefs.m_bPcre); }},
    {"SelectFilesOne", "[Preferences]\nSelect Files=1\n",
     [](const CLorvaneDoc& d) { EXPECT_TRUE(d.m_prefs.m_bSelectFiles); }},
    {"SelectFilesOther", "[Preferences]\nSelect Files=yes\n",
     [](const CLorvaneDoc& d) { EXPECT_FALSE(d.m_prefs.m_bSelectFiles); }},
    // Files without a match are listed unless the file says "0".
    {"ListMissesZero", "[Preferences]\nListMisses=0\n",
     [](const CLorvaneDoc& d) { EXPECT_FALSE(d.m_prefs.m_bListMisses); }},
    {"ListMissesOne", "[Preferences]\nListMisses=1\n",
     [](const CLorvaneDoc& d) { EXPECT_TRUE(d.m_prefs.m_bListMisses); }},
    {"ListMissesEmpty", "[Preferences]\nListMisses=\n",
     [](const CLorvaneDoc& d) { EXPECT_TRUE(d.m_prefs.m_bListMisses); }},
    {"KeysAndSectionsInAnyCase", "[PREFERENCES]\r\nlastpath=/data\r\nlastfilter=*.log\r\n",
     [](const CLorvaneDoc& d) {
         // Section and key names match whatever their letter case, and the CR LF line ends are
         // accepted as well.
         EXPECT_EQ(d.m_prefs.m_strLastPath, "/data");
         EXPECT_EQ(d.m_prefs.m_strLastFilter, "*.log");
     }},
};

// Has no body of its own; it only supplies GetParam for the rows of kPrefCases.
class PreferenceLoadCases : public ::testing::TestWithParam<SPrefCase> {};

// Each row gets its own temporary directory and document, so no case reads another's file or
// values.
TEST_P(PreferenceLoadCases, LoadsWhatTheFileHolds) {
    CTempDir dir;
    std::string ini = dir.Write("lorvane.ini", GetParam().ini);
    CLorvaneDoc doc;
    doc.OnNewDocument(ini, "/cwd");
    GetParam().check(doc);
}

// The name lambda makes each row's name the test's suffix, so names must be unique and hold only
// letters, digits and underscores, as gtest requires.
INSTANTIATE_TEST_SUITE_P(PreferenceLoad, PreferenceLoadCases, ::testing::ValuesIn(kPrefCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
