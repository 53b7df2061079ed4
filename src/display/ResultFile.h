// Result files: a listing saved as text, one line per store line, each ended
// by CR LF.
#pragma once

#include "platform/SafeFileWriter.h"
#include "search/LineStore.h"

#include <csignal>
#include <string>

// How a save went, beyond success or failure.
struct SResultFileSave {
    std::string strReason;                         // the system's reason for a failure
    EInPlaceReason inPlace = EInPlaceReason::None; // a file rewritten in place (on a failure:
                                                   // left incomplete), and why
};

// Writes every line of `store` followed by CR LF to `path` through
// CSafeFileWriter, line by line (the listing is never copied whole): a failed
// save leaves an old file intact, a symbolic link keeps naming its file, and
// the file's mode is kept. While `pCancel` (may be null) reads non-zero the
// save is abandoned. On failure returns false with `outcome.strReason` set.
// Throws nothing. Does not pump events.
bool SaveResultFile(const CLineStore& store, const std::string& path, SResultFileSave& outcome,
                    const volatile std::sig_atomic_t* pCancel = nullptr);

// The same without the details: on failure puts the reason in `reason`.
bool SaveResultFile(const CLineStore& store, const std::string& path, std::string& reason);
