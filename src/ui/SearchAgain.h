// File > Search Again: a new search window that starts from the criteria of
// the active window's search, to be edited and begun as any new search.
#pragma once

#include "ui/StartDirFilterDlg.h"

class CDocManager;
class CLorvaneDocument;
class CLorvaneView;

// Whether Search Again applies to `view` (nullptr: no window): a search of
// its document ran and has ended (done or aborted). A listing read from a
// file, a window whose criteria dialog was cancelled or is still open, a
// search still running and a view busy with a frame build do not count.
// Does not pump events.
bool CanSearchAgain(CLorvaneView* view);

// Opens a new search document in a window of its own, as File > New does,
// that repeats the search of `view`'s document: its criteria dialog starts
// with that Lorvane, its options and its way of choosing files (a Search
// File list comes along), and a directory search's start directory dialog
// with that start directory, filter, sub-directories, exclusions, "Skip
// files Git ignores" and "Search hidden folders". The user edits them and
// begins (or cancels) as usual. Returns the new document. Does not pump
// events: the dialogs open once the new window is first drawn.
CLorvaneDocument* SearchAgain(CDocManager& docs, CLorvaneView& view);

// What the start directory dialog of `document` starts with: the choices of
// the directory search it repeats, or else the last ones its preferences
// hold. Never fails.
SStartDirChoice StartDirChoiceFor(CLorvaneDocument& document);
