/*
 * Saves a listing through CSafeFileWriter and stops at the first write that fails. On failure it
 * reports the writer's reason, or ENOMEM's text when memory runs out; the second overload passes
 * on only that reason.
 */
#include "display/ResultFile.h"

#include <cerrno>
#include <cstring>
#include <new>

bool SaveResultFile(const CLineStore& store, const std::string& path, SResultFileSave& outcome,
                    const volatile std::sig_atomic_t* pCancel) {
    outcome = SResultFileSave{};
    try {
        CSafeFileWriter writer;
        bool ok = writer.Open(path, pCancel);
        for (std::size_t i = 0; ok && i < store.Count(); ++i)
            ok = writer.Write(store.Line(i)) && writer.Write("\r\n");
        ok = ok && writer.Commit();
        // This is read before the failure return, so a caller learns of a file left incomplete in
        // place even when the save failed.
        outcome.inPlace = writer.InPlace();
        if (ok)
            return true;
        outcome.strReason = writer.Reason();
    } catch (const std::bad_alloc&) {
        outcome.strReason = std::strerror(ENOMEM);
    }
    return false;
}

bool SaveResultFile(const CLineStore& store, const std::string& path, std::string& reason) {
    SResultFileSave outcome;
    if (SaveResultFile(store, path, outcome))
        return true;
    reason = std::move(outcome.strReason);
    return false;
}
