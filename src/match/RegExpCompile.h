// The three compile passes of a regular expression. Each rewrites the
// pattern, replacing what it compiles by one element code item, and adds the
// elements to the list. Each returns false, leaving the pattern unchanged,
// when the 56th element would be made (the caller reports the limit).
#pragma once

#include "match/RegularExp.h"

#include <string_view>

// Sets "[...]" with an optional "*", "+" or "?" after them. Runs first, on
// the prepared Find String's bytes: a set's text holds no element code.
bool CompileSets(RegExpText& pattern, int& nCode, CRegExpList& list);
// A byte followed by "*", "+" or "?": an ordinary byte or ".", never a
// backslash, bracket of a group, "|", operator or element code.
bool CompileRepeats(RegExpText& pattern, int& nCode, CRegExpList& list);
// Groups "(...)"; an escaped bracket loses its backslash and becomes an
// ordinary byte.
bool CompileGroups(RegExpText& pattern, int& nCode, CRegExpList& list);

// The whole compile of the prepared Find String `prepared`: the three passes
// in order (codes from kFirstElementCode on), then PrepareElements with
// `bMatchCase`; the compiled pattern is stored in the list (SetPattern).
// Returns false at the element limit; the elements made so far stay in the
// list and its pattern is left as it was.
bool CompileRegExp(std::string_view prepared, bool bMatchCase, CRegExpList& list);
