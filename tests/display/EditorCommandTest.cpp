#include "display/EditorCommand.h"

#include <gtest/gtest.h>

namespace {

struct SEditorCase {
    const char* strTemplate;
    const char* strPath;
    unsigned nLine;
    std::vector<std::string> arrExpected;
};

class EditorArgumentsTest : public ::testing::TestWithParam<SEditorCase> {};

TEST_P(EditorArgumentsTest, SplitsTheTemplateThenPutsInPathAndLine) {
    const SEditorCase& c = GetParam();
    EXPECT_EQ(EditorArguments(c.strTemplate, c.strPath, c.nLine), c.arrExpected);
}

INSTANTIATE_TEST_SUITE_P(
    Templates, EditorArgumentsTest,
    ::testing::Values(
        SEditorCase{"xdg-open", "/src/main.c", 42, {"xdg-open", "/src/main.c"}},
        SEditorCase{"gvim %f", "/src/main.c", 42, {"gvim", "/src/main.c"}},
        SEditorCase{"gvim +%l %f", "/src/main.c", 42, {"gvim", "+42", "/src/main.c"}},
        SEditorCase{"code --goto %f:%l", "/src/main.c", 42, {"code", "--goto", "/src/main.c:42"}},
        SEditorCase{"edit %l:%f", "/a", 7, {"edit", "7:/a"}},
        // "%l" without "%f": the path goes last and "%l" stays as it is.
        SEditorCase{"kate --line %l", "/src/main.c", 42, {"kate", "--line", "%l", "/src/main.c"}},
        SEditorCase{"\"%f\"", "/my docs/a.txt", 3, {"/my docs/a.txt"}},
        SEditorCase{"\"/opt/my editor/bin/ed\" -n%l \"%f\"",
                    "/x",
                    3,
                    {"/opt/my editor/bin/ed", "-n3", "/x"}},
        // A path with blanks, quotes or marks of its own stays one argument,
        // taken as it is.
        SEditorCase{"ed %f", "/a b/\"q\" %l.txt", 9, {"ed", "/a b/\"q\" %l.txt"}},
        SEditorCase{"ed +%l %f", "/%f", 9, {"ed", "+9", "/%f"}},
        // Only the first mark of each kind is replaced.
        SEditorCase{"ed %f %f %l %l", "/a", 1, {"ed", "/a", "%f", "1", "%l"}},
        SEditorCase{"  ed   %f  ", "/a", 1, {"ed", "/a"}},
        // A tab separates words as a blank does, except inside quotes.
        SEditorCase{"gvim\t+%l\t%f", "/a", 4, {"gvim", "+4", "/a"}},
        SEditorCase{"\ted \t %f\t", "/a", 1, {"ed", "/a"}},
        SEditorCase{"\"my\teditor\" %f", "/a", 1, {"my\teditor", "/a"}},
        SEditorCase{"ed \"\" %f", "/a", 1, {"ed", "", "/a"}}, SEditorCase{"", "/a", 1, {}},
        SEditorCase{"   ", "/a", 1, {}}, SEditorCase{"ed 100%%f", "/a", 1, {"ed", "100%/a"}},
        SEditorCase{"ed %f", "/big", 123456, {"ed", "/big"}},
        SEditorCase{"ed %f:%l", "/big", 123456, {"ed", "/big:123456"}}));

} // namespace
