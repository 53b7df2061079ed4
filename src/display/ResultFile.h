// Result files: a listing saved as text, one line per store line, each ended
// by CR LF.
#pragma once

#include "search/LineStore.h"

#include <string>

// Writes every line of `store` followed by CR LF to `path`, through a
// temporary file renamed over the target, so a failed save leaves an old file
// intact. On failure returns false and puts the system's reason in `reason`.
bool SaveResultFile(const CLineStore& store, const std::string& path, std::string& reason);
