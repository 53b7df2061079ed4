// The command that opens a file in the user's editor, built from the
// "Editor" template: the template is split into words first (blanks and
// tabs separate them, double quotes group and are removed), then its first "%f"
// becomes the path and its first "%l" the line number, inside the words. So
// a path with blanks or quotes stays one argument whatever the template; a
// template without "%f" gets the path as one more word at the end (and a
// "%l" in it then stays as it is). No shell ever sees the words.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// The program and its arguments; empty when the template has no word.
std::vector<std::string> EditorArguments(std::string_view strTemplate, std::string_view strPath,
                                         unsigned nLine);
