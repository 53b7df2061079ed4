// The memory allocator's settings for a program that searches: a run makes
// many small strings (paths, failure lines) and a few large arrays, and
// would otherwise take a fresh page fault for most of them.
#pragma once

// Keeps freed memory for reuse instead of handing it back, takes large arrays
// from the heap too, and asks the system to back the heap with large pages
// where it can. Call once, early in main(); without effect where the
// allocator or the system does not take the settings.
void TuneHeapForSearching();
