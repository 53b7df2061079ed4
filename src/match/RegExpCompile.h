// The three compile passes of a regular expression. Each rewrites the
// pattern, replacing what it compiles by one element code byte, and adds the
// elements to the list. Each returns false, leaving the pattern unchanged,
// when the 56th element would be made (the caller reports the limit).
#pragma once

#include "match/RegularExp.h"

#include <string>

// Sets "[...]" with an optional "*", "+" or "?" after them.
bool CompileSets(std::string& pattern, int& nCode, CRegExpList& list);
// A byte followed by "*", "+" or "?": an ordinary byte or ".", never a
// backslash, bracket of a group, "|", operator or element code.
bool CompileRepeats(std::string& pattern, int& nCode, CRegExpList& list);
// Groups "(...)"; an escaped bracket loses its backslash and becomes an
// ordinary byte.
bool CompileGroups(std::string& pattern, int& nCode, CRegExpList& list);

// The whole compile: the three passes in order, then PrepareElements.
bool CompileRegExp(std::string& pattern, bool bMatchCase, CRegExpList& list);
