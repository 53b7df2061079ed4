/*
 * Tests the settings-file functions on real files in a fresh temporary folder per test: reads of
 * strings and integers, a reader object that loads the file once, single and batched writes,
 * deletion, and the size limit. Tables of cases give the raw input bytes and the expected result;
 * the fixture writes those bytes, calls the code and compares what comes back byte for byte.
 * Faults are injected by setting entries of the SysCalls table inside a CSysCallsOverride object,
 * each scoped to the block whose calls should see the fault.
 */
#include "platform/ProfileFile.h"

#include "platform/SysCalls.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Each test gets its own folder made by mkdtemp and a settings path inside it; the raw helpers use
// standard streams, not the code under test, so injected faults never reach them.
class CProfileFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        char dirTemplate[] = "/tmp/lorvane-profile-XXXXXX";
        // mkdtemp replaces the XXXXXX in place, so the array holds the created folder's name
        // afterwards.
        ASSERT_NE(::mkdtemp(dirTemplate), nullptr);
        m_strDir = dirTemplate;
        m_strPath = m_strDir + "/lorvane.ini";
    }
    void TearDown() override {
        // The error_code overload keeps a cleanup failure from throwing out of TearDown.
        std::error_code ignored;
        std::filesystem::remove_all(m_strDir, ignored);
    }

    void WriteRaw(const std::string& content) { WriteRawTo(m_strPath, content); }
    static void WriteRawTo(const std::string& path, const std::string& content) {
        // Binary mode with truncation writes exact bytes, so CR, LF and NUL reach the file
        // unchanged.
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(content.data(), static_cast<std::streamsize>(content.size()));
        ASSERT_TRUE(out.good());
    }
    std::string ReadRaw() const {
        std::ifstream in(m_strPath, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    bool Exists(const std::string& path) const { return std::filesystem::exists(path); }
    // Counts entries to show whether a write left a temporary file or anything else beside the
    // settings file.
    std::size_t EntriesInDir() const {
        std::size_t count = 0;
        for ([[maybe_unused]] auto& entry : std::filesystem::directory_iterator(m_strDir))
            ++count;
        return count;
    }

    std::string m_strDir;
    std::string m_strPath;
};

// ---------------------------------------------------------------- string read

struct SReadCase {
    const char* name;
    std::string content;
    const char* section;
    const char* key;
    std::string expected;
};

// Each SReadCase runs through both the one-shot getter and the reader object, so the two lookups
// must agree case by case.
class ReadString : public CProfileFileTest, public ::testing::WithParamInterface<SReadCase> {};

TEST_P(ReadString, FindsValue) {
    const SReadCase& c = GetParam();
    WriteRaw(c.content);
    EXPECT_EQ(GetPrivateProfileStringA(c.section, c.key, "<default>", m_strPath), c.expected);
}

TEST_P(ReadString, ReaderObjectFindsTheSameValue) {
    const SReadCase& c = GetParam();
    WriteRaw(c.content);
    const CProfileReader reader(m_strPath);
    EXPECT_EQ(reader.GetString(c.section, c.key, "<default>"), c.expected);
    // No case here reaches kProfileFileMax, so the reader must not report the file as too large.
    EXPECT_FALSE(reader.IsTooLarge());
}

// Longer than the 254-byte cut, for the CutTo254 case.
const std::string kLong300(300, 'x');

// The cases set out the lookup rules: names fold ASCII case only, the value is cut to 254 bytes
// after one pair of surrounding quotes goes, and a key or section counts only where it first
// appears. For example, in "[S] a=1 [S] k=2" only the first [S] is searched, so k gives the
// default.
INSTANTIATE_TEST_SUITE_P(
    ProfileFile, ReadString,
    ::testing::Values(
        // Names are found whatever their case and blanks.
        SReadCase{"Exact", "[Preferences]\r\nLastPath=/home\r\n", "Preferences", "LastPath",
                  "/home"},
        SReadCase{"LowerKeyInCapitalSection", "[PREFERENCES]\r\nlastpath=/home\r\n", "Preferences",
                  "LastPath", "/home"},
        SReadCase{"MixedCaseRequest", "[preferences]\r\nLASTPATH=/x\r\n", "pReFeReNcEs", "lAsTpAtH",
                  "/x"},
        SReadCase{"BlanksAroundSectionName", "  [ \tPreferences  ]  \r\nk=v\r\n", "Preferences",
                  "k", "v"},
        SReadCase{"BlanksAroundKeyName", "[S]\r\n \t Key \t=v\r\n", "S", "Key", "v"},
        SReadCase{"NoFoldingBeyondAscii", "[S]\r\n\xc4=v\r\n", "S", "\xe4", "<default>"},
        // Value: text after the first "=", blanks trimmed, one pair of quotes removed.
        SReadCase{"BlanksAroundValue", "[S]\r\nk= \t value with  inner blanks \t \r\n", "S", "k",
                  "value with  inner blanks"},
        SReadCase{"AfterFirstEquals", "[S]\r\nk=a=b=c\r\n", "S", "k", "a=b=c"},
        SReadCase{"QuotesRemoved", "[S]\r\nk=\"All Files|*.*\"\r\n", "S", "k", "All Files|*.*"},
        SReadCase{"BlanksSurviveInsideQuotes", "[S]\r\nk=  \"  two blanks  \"  \r\n", "S", "k",
                  "  two blanks  "},
        SReadCase{"OnlyOnePairOfQuotes", "[S]\r\nk=\"\"x\"\"\r\n", "S", "k", "\"x\""},
        SReadCase{"EmptyQuotes", "[S]\r\nk=\"\"\r\n", "S", "k", ""},
        SReadCase{"LoneQuoteKept", "[S]\r\nk=\"\r\n", "S", "k", "\""},
        SReadCase{"OpeningQuoteOnlyKept", "[S]\r\nk=\"abc\r\n", "S", "k", "\"abc"},
        SReadCase{"InnerQuotesKept", "[S]\r\nk=a\"b\"c\r\n", "S", "k", "a\"b\"c"},
        SReadCase{"EmptyValueIsPresent", "[S]\r\nk=\r\n", "S", "k", ""},
        // The cut to 254 bytes comes after the quotes are removed.
        SReadCase{"CutTo254", "[S]\r\nk=" + kLong300 + "\r\n", "S", "k", std::string(254, 'x')},
        SReadCase{"Exactly254Kept", "[S]\r\nk=" + std::string(254, 'y') + "\r\n", "S", "k",
                  std::string(254, 'y')},
        SReadCase{"QuotedCutAfterUnquoting", "[S]\r\nk=\"" + std::string(254, 'q') + "\"\r\n", "S",
                  "k", std::string(254, 'q')},
        // Line ends of every kind.
        SReadCase{"LfOnlyLines", "[A]\nx=1\n[S]\nk=lf\n", "S", "k", "lf"},
        SReadCase{"LastLineWithoutLineEnd", "[S]\r\nk=end", "S", "k", "end"},
        SReadCase{"LoneCrAtEndIsLineEnd", "[S]\r\nk=end\r", "S", "k", "end"},
        // Where a key belongs.
        SReadCase{"KeyBeforeAnySectionBelongsToNone", "k=early\r\n[S]\r\n", "S", "k", "<default>"},
        SReadCase{"KeyOfOtherSection", "[A]\r\nk=a\r\n[S]\r\nother=1\r\n", "S", "k", "<default>"},
        SReadCase{"SecondSectionsKey", "[A]\r\nk=a\r\n[S]\r\nk=s\r\n", "S", "k", "s"},
        SReadCase{"FirstKeyWins", "[S]\r\nk=first\r\nK=second\r\n", "S", "k", "first"},
        SReadCase{"FirstSectionWins", "[S]\r\nk=first\r\n[s]\r\nk=second\r\n", "S", "k", "first"},
        SReadCase{"KeyOnlyInRepeatedSectionUnseen", "[S]\r\na=1\r\n[S]\r\nk=2\r\n", "S", "k",
                  "<default>"},
        SReadCase{"SemicolonCommentIsNoKey", "[S]\r\n;k=c\r\n", "S", ";k", "<default>"},
        SReadCase{"HashCommentIsNoKey", "[S]\r\n#k=c\r\nk=real\r\n", "S", "k", "real"},
        SReadCase{"UnbalancedHeaderOpensNothing", "[S]\r\n[T\r\nk=s\r\n", "S", "k", "s"},
        // Missing pieces give the default.
        SReadCase{"MissingKey", "[S]\r\nother=1\r\n", "S", "k", "<default>"},
        SReadCase{"MissingSection", "[A]\r\nk=1\r\n", "S", "k", "<default>"},
        SReadCase{"EmptyFile", "", "S", "k", "<default>"},
        // Junk never crashes and reads as missing.
        SReadCase{"NulBytes", std::string("\0\0[S\0]\0k=\0\0\r\n", 13), "S", "k", "<default>"},
        SReadCase{"NulEndsValue", std::string("[S]\r\nk=ab\0cd\r\n", 14), "S", "k", "ab"},
        SReadCase{"LinesWithoutEquals", "[S]\r\nkey only\r\nk\r\n", "S", "k", "<default>"},
        SReadCase{"OnlyBrackets", "[\r\n]\r\n[]\r\n][\r\n=\r\n", "S", "k", "<default>"},
        // A line of nearly the largest file that is read.
        SReadCase{"VeryLongLine",
                  "[S]\r\n" + std::string(kProfileFileMax - 64, 'j') + "\r\nk=v\r\n", "S", "k",
                  "v"},
        SReadCase{"OnlyLineEnds", "\r\r\r\n\n\n\r", "S", "k", "<default>"}),
    [](const ::testing::TestParamInfo<SReadCase>& info) { return std::string(info.param.name); });

// 1024 bytes, the values 0 to 255 four times over, hold brackets, "=" and line ends in an order
// that forms no key k in a section S, so both getters are expected to return their defaults.
TEST_F(CProfileFileTest, ReadOfBinaryJunkGivesDefault) {
    std::string junk;
    for (int round = 0; round < 4; ++round) {
        for (int b = 0; b < 256; ++b)
            junk += static_cast<char>(b);
    }
    WriteRaw(junk);
    EXPECT_EQ(GetPrivateProfileStringA("S", "k", "dflt", m_strPath), "dflt");
    EXPECT_EQ(GetPrivateProfileIntA("S", "k", 17, m_strPath), 17);
}

// A missing file, even inside a missing folder, is no error for a read: the default comes back,
// whether it is empty or not.
TEST_F(CProfileFileTest, MissingFileGivesDefaults) {
    EXPECT_EQ(GetPrivateProfileStringA("S", "k", "", m_strPath), "");
    EXPECT_EQ(GetPrivateProfileStringA("S", "k", "xdg-open", m_strPath), "xdg-open");
    EXPECT_EQ(GetPrivateProfileIntA("S", "k", 3, m_strPath), 3);
    EXPECT_EQ(GetPrivateProfileStringA("S", "k", "d", m_strDir + "/no/such/dir/x.ini"), "d");
}

// A folder at the path reads as defaults and is not counted as too large; neither is a path that
// does not exist.
TEST_F(CProfileFileTest, FolderInsteadOfFileGivesDefaults) {
    EXPECT_EQ(GetPrivateProfileStringA("S", "k", "d", m_strDir), "d");
    EXPECT_EQ(GetPrivateProfileIntA("S", "k", 5, m_strDir), 5);
    EXPECT_FALSE(IsProfileFileTooLarge(m_strDir));
    EXPECT_FALSE(IsProfileFileTooLarge(m_strPath));
}

TEST_F(CProfileFileTest, UnreadableFileGivesDefaults) {
    WriteRaw("[S]\r\nk=42\r\n");
    CSysCallsOverride faults;
    // Every read fails with EIO, so the file opens but yields no bytes; the getters then return
    // their defaults rather than anything from the file.
    SysCalls().Read = [](int, void*, size_t) -> ssize_t {
        errno = EIO;
        return -1;
    };
    EXPECT_EQ(GetPrivateProfileStringA("S", "k", "d", m_strPath), "d");
    EXPECT_EQ(GetPrivateProfileIntA("S", "k", 7, m_strPath), 7);
}

// The file does hold lines with empty section and key names, yet asking with empty names still
// gives the default.
TEST_F(CProfileFileTest, ReadWithEmptyNamesGivesDefault) {
    WriteRaw("=nosection\r\n[S]\r\n=nokey\r\n");
    EXPECT_EQ(GetPrivateProfileStringA("", "", "d", m_strPath), "d");
    EXPECT_EQ(GetPrivateProfileStringA("S", "", "d", m_strPath), "d");
}

// ---------------------------------------------------------------- integer read

struct SIntCase {
    const char* name;
    std::string line; // the key line of section [S], or "" for none
    int expected;
};

// Each line is placed in [S] and read as key k with default 99; 99 comes back only when the key is
// missing, otherwise digits are parsed from the start of the value.
class ReadInt : public CProfileFileTest, public ::testing::WithParamInterface<SIntCase> {};

TEST_P(ReadInt, ReadsLeadingDigitsOrDefault) {
    const SIntCase& c = GetParam();
    WriteRaw("[S]\r\n" + c.line + "\r\n");
    EXPECT_EQ(GetPrivateProfileIntA("S", "k", 99, m_strPath), c.expected);
    EXPECT_EQ(CProfileReader(m_strPath).GetInt("S", "k", 99), c.expected);
}

// Parsing stops at the first non-digit: "0019 0072 0676 0449" gives 19, while "-5" and "abc" give
// 0, an empty value gives 0 rather than the default, and a run of digits that is too long stops at
// INT_MAX.
INSTANTIATE_TEST_SUITE_P(
    ProfileFile, ReadInt,
    ::testing::Values(SIntCase{"Missing", "other=5", 99}, SIntCase{"Plain", "k=42", 42},
                      SIntCase{"Zero", "k=0", 0}, SIntCase{"Blanks", "k=  7  ", 7},
                      SIntCase{"Quoted", "k=\"12\"", 12},
                      SIntCase{"LeadingDigitsOnly", "k=0019 0072 0676 0449", 19},
                      SIntCase{"NotADigit", "k=abc", 0}, SIntCase{"Empty", "k=", 0},
                      SIntCase{"MinusIsNotADigit", "k=-5", 0},
                      SIntCase{"SaturatesAtIntMax", "k=99999999999999999999", INT_MAX},
                      SIntCase{"CaseInsensitiveKey", "K=8", 8}),
    [](const ::testing::TestParamInfo<SIntCase>& info) { return std::string(info.param.name); });

// Reading starts at the first byte, with no skipping of blanks or signs, and clamps at INT_MAX:
// "2147483648", one past INT_MAX, gives INT_MAX, while "2147483646" stays INT_MAX - 1, so the
// clamp acts only above the limit.
TEST(ParseLeadingDigits, ReadsDigitsUntilTheFirstOther) {
    struct {
        std::string_view text;
        int expected;
    } cases[] = {
        {"", 0},
        {"x1", 0},
        {" 1", 0},
        {"+1", 0},
        {"123", 123},
        {"123abc", 123},
        {"007", 7},
        {"2147483647", INT_MAX},
        {"2147483648", INT_MAX},
        {"2147483646", INT_MAX - 1},
        {"21474836470", INT_MAX},
        {"999999999999999999999999999999", INT_MAX},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseLeadingDigits(c.text), c.expected) << "text: \"" << c.text << "\"";
}

// ---------------------------------------------------------------- write

struct SWriteCase {
    const char* name;
    std::string before;
    const char* section;
    const char* key;
    std::optional<std::string> value;
    std::string after;
};

// Each case writes one key, or deletes it when the value is null, then compares the whole file, so
// every byte outside the changed line must survive.
class WriteString : public CProfileFileTest, public ::testing::WithParamInterface<SWriteCase> {};

TEST_P(WriteString, ChangesOnlyTheKeyLine) {
    const SWriteCase& c = GetParam();
    WriteRaw(c.before);
    // The case's optional string becomes the optional string_view the function takes; nullopt
    // stays nullopt and asks for deletion.
    std::optional<std::string_view> value;
    if (c.value)
        value = *c.value;
    EXPECT_TRUE(WritePrivateProfileStringA(c.section, c.key, value, m_strPath));
    EXPECT_EQ(ReadRaw(), c.after);
}

// Mixes both line-end kinds, comments, stray lines, a blank line made of a tab and a last line
// without a line end, to show that lines the write does not touch keep their bytes.
const std::string kMixed = "; comment line\r\n"
                           "# other comment\n"
                           "unknown line\r\n"
                           "[A]\n"
                           "\r\n"
                           "  odd line without equals  \r\n"
                           "x=1\r\n"
                           "y = 2 \n"
                           "\t\r\n"
                           "[B]\r\n"
                           "z=3";

// The cases set out the write rules. A replaced line keeps the text before "=" and its own line
// end. An added key goes after the section's last non-blank line, ending in CRLF. A new section is
// appended, with CRLF added first when the last line lacks one. Each CR and each LF in a value
// becomes one space, so "a\r\nb" gives "a  b". Deletion removes every copy of the key in that
// section but not in others.
INSTANTIATE_TEST_SUITE_P(
    ProfileFile, WriteString,
    ::testing::Values(
        // Replace where the key stands.
        SWriteCase{"ReplaceInPlace", "[S]\r\nKey=old\r\nother=1\r\n", "s", "KEY", "new",
                   "[S]\r\nKey=new\r\nother=1\r\n"},
        SWriteCase{"ReplaceKeepsLfLineEnd", "[S]\nk=old\nz=1\n", "S", "k", "new",
                   "[S]\nk=new\nz=1\n"},
        SWriteCase{"ReplaceLastLineWithoutLineEnd", "[S]\r\nk=old", "S", "k", "new",
                   "[S]\r\nk=new"},
        SWriteCase{"ReplaceKeepsTextBeforeEquals", "[S]\r\n  Key  = old value \r\n", "S", "key",
                   "v", "[S]\r\n  Key  =v\r\n"},
        SWriteCase{"ReplaceWithEmpty", "[S]\r\nk=old\r\n", "S", "k", "", "[S]\r\nk=\r\n"},
        SWriteCase{"ReplaceFirstOfTwoKeys", "[S]\r\nk=1\r\nk=2\r\n", "S", "k", "9",
                   "[S]\r\nk=9\r\nk=2\r\n"},
        SWriteCase{"ReplaceInFirstOfTwoSections", "[S]\r\nk=1\r\n[S]\r\nk=2\r\n", "S", "k", "9",
                   "[S]\r\nk=9\r\n[S]\r\nk=2\r\n"},
        SWriteCase{"MixedFileKeptByteForByte", kMixed, "a", "Y", "new",
                   "; comment line\r\n# other comment\nunknown line\r\n[A]\n\r\n"
                   "  odd line without equals  \r\nx=1\r\ny =new\n\t\r\n[B]\r\nz=3"},
        // Add the key to its section, after its last non-blank line.
        SWriteCase{"AddAfterLastFilledLine", "[A]\r\nx=1\r\n\r\n[B]\r\ny=2\r\n", "A", "k", "v",
                   "[A]\r\nx=1\r\nk=v\r\n\r\n[B]\r\ny=2\r\n"},
        SWriteCase{"AddToHeaderOnlySection", "[A]\r\n[B]\r\n", "A", "k", "v",
                   "[A]\r\nk=v\r\n[B]\r\n"},
        SWriteCase{"AddAfterCommentInSection", "[A]\n; note\n\n[B]\n", "A", "k", "v",
                   "[A]\n; note\nk=v\r\n\n[B]\n"},
        SWriteCase{"AddToLastSectionWithoutLineEnd", "[A]\r\nx=1", "A", "k", "v",
                   "[A]\r\nx=1\r\nk=v\r\n"},
        SWriteCase{"AddAfterLoneCrAtEnd", "[A]\r\nx=1\r", "A", "k", "v", "[A]\r\nx=1\r\nk=v\r\n"},
        SWriteCase{"AddToMixedFile", kMixed, "A", "new", "n",
                   "; comment line\r\n# other comment\nunknown line\r\n[A]\n\r\n"
                   "  odd line without equals  \r\nx=1\r\ny = 2 \nnew=n\r\n\t\r\n[B]\r\nz=3"},
        SWriteCase{"KeyBeforeSectionsIsNotTheSectionsKey", "k=0\r\n[A]\r\n", "A", "k", "1",
                   "k=0\r\n[A]\r\nk=1\r\n"},
        // Add the section at the end of the file.
        SWriteCase{"AddSectionAtEnd", "[A]\r\nx=1\r\n", "B", "k", "v",
                   "[A]\r\nx=1\r\n[B]\r\nk=v\r\n"},
        SWriteCase{"AddSectionAfterLastLineWithoutLineEnd", kMixed, "C", "k", "v",
                   kMixed + "\r\n[C]\r\nk=v\r\n"},
        SWriteCase{"AddSectionToEmptyFile", "", "Last Window Data", "Coordinates",
                   "0019 0072 0676 0449",
                   "[Last Window Data]\r\nCoordinates=0019 0072 0676 0449\r\n"},
        SWriteCase{"UnbalancedHeaderIsNotTheSection", "[A\r\n", "A", "k", "v",
                   "[A\r\n[A]\r\nk=v\r\n"},
        SWriteCase{"NamesTrimmedOnWrite", "", " A ", " k ", "v", "[A]\r\nk=v\r\n"},
        // Line breaks inside a value become spaces.
        SWriteCase{"LineBreaksInValueBecomeSpaces", "[A]\r\n", "A", "k", "a\r\nb\rc\nd",
                   "[A]\r\nk=a  b c d\r\n"},
        // A null value deletes the key line.
        SWriteCase{"DeleteKey", "[A]\r\nx=1\r\ny=2\r\n", "a", "X", std::nullopt, "[A]\r\ny=2\r\n"},
        SWriteCase{"DeleteLfKeyKeepsOtherLines", "[A]\n;c\r\nx=1\ny=2", "A", "x", std::nullopt,
                   "[A]\n;c\r\ny=2"},
        SWriteCase{"DeleteLastLineWithoutLineEnd", "[A]\r\nx=1\r\ny=2", "A", "y", std::nullopt,
                   "[A]\r\nx=1\r\n"},
        SWriteCase{"DeleteRemovesEveryCopyInSection", "[A]\r\nx=1\r\nX=2\r\n[B]\r\nx=3\r\n", "A",
                   "x", std::nullopt, "[A]\r\n[B]\r\nx=3\r\n"}),
    [](const ::testing::TestParamInfo<SWriteCase>& info) { return std::string(info.param.name); });

// The missing folders config/lorvane are created along with the file, which holds the header and
// then the key line, each ending in CRLF.
TEST_F(CProfileFileTest, WriteCreatesFileAndFolders) {
    const std::string path = m_strDir + "/config/lorvane/lorvane.ini";
    EXPECT_TRUE(WritePrivateProfileStringA("Preferences", "Border", "3", path));
    std::ifstream in(path, std::ios::binary);
    std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(content, "[Preferences]\r\nBorder=3\r\n");
    EXPECT_EQ(GetPrivateProfileIntA("Preferences", "Border", 0, path), 3);
}

TEST_F(CProfileFileTest, WriteCreatesFileInExistingFolder) {
    EXPECT_TRUE(WritePrivateProfileStringA("S", "k", "v", m_strPath));
    EXPECT_EQ(ReadRaw(), "[S]\r\nk=v\r\n");
}

// The written value keeps its quotes in the file; reading strips them, keeps the blanks inside,
// and finds the key when the names are given in another case.
TEST_F(CProfileFileTest, QuotedValueRoundTripsWithBlanks) {
    EXPECT_TRUE(WritePrivateProfileStringA("Recent Search Strings", "SearchStr1", "\"  needle  \"",
                                           m_strPath));
    EXPECT_EQ(GetPrivateProfileStringA("recent search strings", "searchstr1", "", m_strPath),
              "  needle  ");
}

// Rewriting an existing key replaces its line in place, new keys join their section and a new
// section is appended, so Filter1 stays first after it is rewritten.
TEST_F(CProfileFileTest, SuccessiveWritesBuildTheFile) {
    EXPECT_TRUE(
        WritePrivateProfileStringA("File Filters", "Filter1", "\"All Files|*.*\"", m_strPath));
    EXPECT_TRUE(WritePrivateProfileStringA("File Filters", "Filter2", "\"Text|*.txt\"", m_strPath));
    EXPECT_TRUE(WritePrivateProfileStringA("Preferences", "Border", "5", m_strPath));
    EXPECT_TRUE(WritePrivateProfileStringA("File Filters", "Filter1", "\"C|*.c\"", m_strPath));
    EXPECT_EQ(ReadRaw(), "[File Filters]\r\nFilter1=\"C|*.c\"\r\nFilter2=\"Text|*.txt\"\r\n"
                         "[Preferences]\r\nBorder=5\r\n");
    EXPECT_EQ(GetPrivateProfileStringA("File Filters", "Filter2", "", m_strPath), "Text|*.txt");
}

// The batch must give the same file as the writes done one by one: Filter1 replaced, Filter2 and
// Filter3 deleted, the absent Filter4 left as a no-op, and Preferences appended.
TEST_F(CProfileFileTest, EditsOfOneBatchGiveTheFileOfSuccessiveWrites) {
    WriteRaw("[File Filters]\r\nFilter1=\"A|*.a\"\r\nFilter2=\"B|*.b\"\r\nFilter3=\"C|*.c\"\r\n");
    const SProfileEdit edits[] = {
        {"File Filters", "Filter1", "\"Text|*.txt\""},
        {"File Filters", "Filter2", std::nullopt},
        {"File Filters", "Filter3", std::nullopt},
        {"File Filters", "Filter4", std::nullopt},
        {"Preferences", "Border", "5"},
    };
    EXPECT_TRUE(WritePrivateProfileStrings(m_strPath, edits));
    EXPECT_EQ(ReadRaw(),
              "[File Filters]\r\nFilter1=\"Text|*.txt\"\r\n[Preferences]\r\nBorder=5\r\n");
}

// Any attempt to open a file for writing fails and is counted, so a test sees
// whether a write was tried at all.
int g_nWriteOpens = 0;

// Read-only opens pass through to the real open; any other open fails with EACCES and is counted.
// O_ACCMODE masks the access bits, so O_WRONLY and O_RDWR are both caught.
int RefuseWriteOpen(const char* path, int flags, mode_t mode) {
    if ((flags & O_ACCMODE) != O_RDONLY) {
        ++g_nWriteOpens;
        errno = EACCES;
        return -1;
    }
    return ::open(path, flags, mode);
}

// Deleting a key or a section that is not there must open nothing for writing: the count stays
// zero and the bytes are unchanged.
TEST_F(CProfileFileTest, DeletingMissingKeyLeavesFileUntouched) {
    const std::string before = "[A]\r\nx=1\n";
    WriteRaw(before);
    CSysCallsOverride faults;
    SysCalls().Open = RefuseWriteOpen;
    g_nWriteOpens = 0;
    EXPECT_TRUE(WritePrivateProfileStringA("A", "missing", std::nullopt, m_strPath));
    EXPECT_TRUE(WritePrivateProfileStringA("NoSuchSection", "x", std::nullopt, m_strPath));
    EXPECT_EQ(g_nWriteOpens, 0);
    EXPECT_EQ(ReadRaw(), before);
}

// Deleting from a file that does not exist reports success, and the missing folder is not created.
TEST_F(CProfileFileTest, DeletingFromMissingFileCreatesNothing) {
    const std::string path = m_strDir + "/sub/lorvane.ini";
    EXPECT_TRUE(WritePrivateProfileStringA("A", "x", std::nullopt, path));
    EXPECT_FALSE(Exists(m_strDir + "/sub"));
}

// With rename failing, both a change and a deletion report failure; the old file keeps its bytes
// and the folder holds that one file alone.
TEST_F(CProfileFileTest, RenameFailureKeepsOldFile) {
    const std::string before = "[A]\r\nx=1\r\n";
    WriteRaw(before);
    {
        CSysCallsOverride faults;
        SysCalls().Rename = [](const char*, const char*) {
            errno = ENOSPC;
            return -1;
        };
        EXPECT_FALSE(WritePrivateProfileStringA("A", "x", "2", m_strPath));
        EXPECT_FALSE(WritePrivateProfileStringA("A", "x", std::nullopt, m_strPath));
    }
    EXPECT_EQ(ReadRaw(), before);
    EXPECT_EQ(EntriesInDir(), 1u) << "the temporary file is left behind";
}

// Every write fails with ENOSPC: the call reports failure, the file is unchanged and no second
// entry remains in the folder.
TEST_F(CProfileFileTest, WriteErrorKeepsOldFile) {
    const std::string before = "[A]\r\nx=1\r\n";
    WriteRaw(before);
    {
        CSysCallsOverride faults;
        SysCalls().Write = [](int, const void*, size_t) -> ssize_t {
            errno = ENOSPC;
            return -1;
        };
        EXPECT_FALSE(WritePrivateProfileStringA("A", "x", "2", m_strPath));
    }
    EXPECT_EQ(ReadRaw(), before);
    EXPECT_EQ(EntriesInDir(), 1u);
}

// The reason for a full disk is expected to contain "space", as the system text for ENOSPC does.
TEST_F(CProfileFileTest, FailedBatchWritesNoneOfItsEditsAndSaysWhy) {
    const std::string before = "[A]\r\nx=1\r\n";
    WriteRaw(before);
    const SProfileEdit edits[] = {{"A", "x", "2"}, {"A", "y", "3"}};
    std::string reason;
    {
        CSysCallsOverride faults;
        SysCalls().Write = [](int, const void*, size_t) -> ssize_t {
            errno = ENOSPC;
            return -1;
        };
        EXPECT_FALSE(WritePrivateProfileStrings(m_strPath, edits, &reason));
    }
    EXPECT_EQ(ReadRaw(), before);
    EXPECT_NE(reason.find("space"), std::string::npos) << reason;
    // A name that cannot be stored refuses the whole batch.
    const SProfileEdit refused[] = {{"A", "x", "2"}, {"A", "bad=key", "3"}};
    EXPECT_FALSE(WritePrivateProfileStrings(m_strPath, refused, &reason));
    EXPECT_EQ(ReadRaw(), before);
}

// A read error while the file is loaded before the change makes the write fail, so the file is
// never replaced by one built from a partial read.
TEST_F(CProfileFileTest, UnreadableFileIsNotReplaced) {
    const std::string before = "[A]\r\nx=1\r\nkeep=me\r\n";
    WriteRaw(before);
    {
        CSysCallsOverride faults;
        SysCalls().Read = [](int, void*, size_t) -> ssize_t {
            errno = EIO;
            return -1;
        };
        EXPECT_FALSE(WritePrivateProfileStringA("A", "x", "2", m_strPath));
    }
    EXPECT_EQ(ReadRaw(), before);
}

// A folder at the path cannot be replaced by a file: the write fails and the folder remains.
TEST_F(CProfileFileTest, WriteToFolderPathFails) {
    EXPECT_FALSE(WritePrivateProfileStringA("A", "x", "1", m_strDir));
    EXPECT_TRUE(std::filesystem::is_directory(m_strDir));
}

// A path below a regular file cannot be created, since its parent is not a folder; the write fails
// and the file keeps its text.
TEST_F(CProfileFileTest, WriteBelowAFileFails) {
    WriteRaw("plain file");
    EXPECT_FALSE(WritePrivateProfileStringA("A", "x", "1", m_strPath + "/inner.ini"));
    EXPECT_EQ(ReadRaw(), "plain file");
}

// The refused names are empty or blank names, names with a bracket, "=" or a line break, and keys
// starting with ";" or "#". Written out, each would read back as a header, a comment or a
// different split, so each is refused and the file stays the same.
TEST_F(CProfileFileTest, NamesThatCannotBeStoredAreRefused) {
    const std::string before = "[A]\r\nx=1\r\n";
    WriteRaw(before);
    struct {
        const char* section;
        const char* key;
    } cases[] = {{"", "x"},     {"A", ""},    {"A]", "x"}, {"A", "x=y"}, {"A\r\nB", "x"},
                 {"A", "x\ny"}, {"A", "[x]"}, {"A", ";x"}, {"A", "#x"},  {"  ", "x"}};
    for (const auto& c : cases) {
        EXPECT_FALSE(WritePrivateProfileStringA(c.section, c.key, "v", m_strPath))
            << "section \"" << c.section << "\" key \"" << c.key << "\"";
    }
    EXPECT_EQ(ReadRaw(), before);
}

// Each junk file must survive as an exact prefix of the result, with the new section after it and
// readable back; the run of "[" stops just short of the size limit.
TEST_F(CProfileFileTest, JunkFilesAcceptWritesAndKeepTheirBytes) {
    std::string binary;
    for (int b = 0; b < 256; ++b)
        binary += static_cast<char>(b);
    const std::string junks[] = {
        binary,
        std::string("\0\0\0", 3),
        "no equals here\r\n[unbalanced\r\n]\r\n",
        std::string(kProfileFileMax - 64, '['),
        "\r\r\r",
    };
    for (const std::string& junk : junks) {
        WriteRaw(junk);
        ASSERT_TRUE(WritePrivateProfileStringA("S", "k", "v", m_strPath));
        const std::string after = ReadRaw();
        ASSERT_GE(after.size(), junk.size());
        EXPECT_EQ(after.substr(0, junk.size()), junk);
        EXPECT_EQ(GetPrivateProfileStringA("S", "k", "", m_strPath), "v");
    }
}

// ---------------------------------------------------------------- reader object and size limit

int g_nOpens = 0;

// Counts every open made through the table, so a test can check how many times the file was
// opened.
int CountingOpen(const char* path, int flags, mode_t mode) {
    ++g_nOpens;
    return ::open(path, flags, mode);
}

// 500 keys and a second section are read through one reader while the file is opened once in all,
// so lookups come from the loaded text; a key of one section is not found in another.
TEST_F(CProfileFileTest, ReaderReadsTheFileOnceForAllItsKeys) {
    std::string content = "[Recent Search Strings]\r\n";
    for (int i = 1; i <= 500; ++i)
        content += "SearchStr" + std::to_string(i) + "=\"s" + std::to_string(i) + "\"\r\n";
    WriteRaw(content + "[Preferences]\r\nBorder=7\r\n");
    CSysCallsOverride seam;
    SysCalls().Open = CountingOpen;
    g_nOpens = 0;
    const CProfileReader reader(m_strPath);
    for (int i = 1; i <= 500; ++i)
        ASSERT_EQ(reader.GetString("recent search strings", "SEARCHSTR" + std::to_string(i), ""),
                  "s" + std::to_string(i));
    EXPECT_EQ(reader.GetInt("Preferences", "Border", 3), 7);
    EXPECT_EQ(reader.GetString("Preferences", "SearchStr1", "none"), "none");
    EXPECT_EQ(g_nOpens, 1);
}

// A file of exactly kProfileFileMax bytes is still read; one byte more, or 50 MiB, makes every
// getter return defaults and makes writes and deletions fail, leaving the size and the head
// unchanged. At the limit, k reads "v" but the integer getter gives 0, since "v" has no digits.
TEST_F(CProfileFileTest, OversizedFileReadsAsDefaultsAndIsNeverWritten) {
    const std::string head = "[S]\r\nk=v\r\n";
    struct {
        const char* name;
        std::uint64_t size;
        bool bRead;
    } cases[] = {
        {"exactly the limit", kProfileFileMax, true},
        {"one byte more", kProfileFileMax + 1, false},
        {"fifty megabytes of line feeds", 50ull << 20, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteRaw(head);
        // The rest is line feeds (a sparse tail would be zeros; the size is what counts).
        {
            std::ofstream out(m_strPath, std::ios::binary | std::ios::app);
            // At most 2 MiB of line feeds is written; resize_file then sets the exact size,
            // filling with zeros or cutting back.
            out << std::string(std::min<std::uint64_t>(c.size, 1 << 21) - head.size(), '\n');
        }
        std::filesystem::resize_file(m_strPath, c.size);
        const CProfileReader reader(m_strPath);
        EXPECT_EQ(reader.IsTooLarge(), !c.bRead);
        EXPECT_EQ(IsProfileFileTooLarge(m_strPath), !c.bRead);
        EXPECT_EQ(reader.GetString("S", "k", "dflt"), c.bRead ? "v" : "dflt");
        EXPECT_EQ(GetPrivateProfileStringA("S", "k", "dflt", m_strPath), c.bRead ? "v" : "dflt");
        EXPECT_EQ(GetPrivateProfileIntA("S", "k", 5, m_strPath), c.bRead ? 0 : 5);
        if (!c.bRead) {
            EXPECT_FALSE(WritePrivateProfileStringA("S", "k", "w", m_strPath));
            EXPECT_FALSE(WritePrivateProfileStringA("S", "k", std::nullopt, m_strPath));
            EXPECT_EQ(std::filesystem::file_size(m_strPath), c.size);
            EXPECT_EQ(ReadRaw().substr(0, head.size()), head);
        }
    }
}

// A FIFO with no writer and /dev/zero must both read as defaults without the test hanging, and a
// write to the FIFO path fails and leaves a FIFO there, not a regular file.
TEST_F(CProfileFileTest, SpecialFilesReadAsDefaultsWithoutWaiting) {
    // A FIFO without a writer would block a plain open; an endless device
    // would never end a read.
    ASSERT_EQ(::mkfifo(m_strPath.c_str(), 0666), 0);
    for (const std::string& path : {m_strPath, std::string("/dev/zero")}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(GetPrivateProfileStringA("S", "k", "dflt", path), "dflt");
        EXPECT_EQ(CProfileReader(path).GetInt("S", "k", 8), 8);
    }
    EXPECT_FALSE(WritePrivateProfileStringA("S", "k", "v", m_strPath));
    struct stat st {};
    ASSERT_EQ(::lstat(m_strPath.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

// The file is kProfileFileMax - 13 bytes long. Adding "k=small" with CRLF adds 9 bytes, reaching
// kProfileFileMax - 4. Replacing that with 100 v's would add 95 more and pass the limit by 91, so
// that write is refused and "small" stays.
TEST_F(CProfileFileTest, WriteThatWouldPassTheSizeLimitIsRefused) {
    const std::string before = "[S]\r\n" + std::string(kProfileFileMax - 20, ';') + "\r\n";
    WriteRaw(before);
    EXPECT_TRUE(WritePrivateProfileStringA("S", "k", "small", m_strPath));
    EXPECT_FALSE(WritePrivateProfileStringA("S", "k", std::string(100, 'v'), m_strPath));
    EXPECT_EQ(GetPrivateProfileStringA("S", "k", "", m_strPath), "small");
}

// Writing through a symlink must change the target, keep the link a link, keep the target's 0600
// mode, and leave only the link and the dotfiles folder in the test folder.
TEST_F(CProfileFileTest, WriteThroughALinkKeepsTheLinkAndTheFilesMode) {
    // Settings kept elsewhere (a folder of dot files) and linked into place.
    std::filesystem::create_directory(m_strDir + "/dotfiles");
    const std::string real = m_strDir + "/dotfiles/lorvane.ini";
    WriteRawTo(real, "[S]\r\nk=1\r\n");
    ASSERT_EQ(::chmod(real.c_str(), 0600), 0);
    std::filesystem::create_symlink("dotfiles/lorvane.ini", m_strPath);
    EXPECT_TRUE(WritePrivateProfileStringA("S", "k", "2", m_strPath));
    EXPECT_TRUE(std::filesystem::is_symlink(m_strPath));
    EXPECT_EQ(GetPrivateProfileStringA("S", "k", "", real), "2");
    struct stat st {};
    ASSERT_EQ(::stat(real.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    EXPECT_EQ(EntriesInDir(), 2u);
}

// A symlink at the path plus ".tmp-" and the process id, pointing at another file, is left alone:
// the write succeeds, the victim keeps its bytes and the link remains.
TEST_F(CProfileFileTest, LinkPlantedAtTheOldTemporaryNameIsNotFollowed) {
    WriteRaw("[S]\r\nk=1\r\n");
    const std::string victim = m_strDir + "/victim";
    WriteRawTo(victim, "untouched");
    const std::string planted = m_strPath + ".tmp-" + std::to_string(::getpid());
    std::filesystem::create_symlink(victim, planted);
    EXPECT_TRUE(WritePrivateProfileStringA("S", "k", "2", m_strPath));
    EXPECT_EQ(GetPrivateProfileStringA("S", "k", "", m_strPath), "2");
    std::ifstream in(victim, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()),
              "untouched");
    EXPECT_TRUE(std::filesystem::is_symlink(planted));
}

} // namespace
