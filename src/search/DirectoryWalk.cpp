// The directory walk of a directory-mode run.
#include "search/SearchRun.h"

void CSearchRun::WalkDirectories() {}
