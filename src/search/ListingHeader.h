// What a listing's header says of its search, read back from a saved
// listing so that its hits can be highlighted and searched again.
#pragma once

#include "search/LineStore.h"
#include "search/SearchCriteria.h"

// Fills `criteria`'s Find String and match options from the header at the
// top of `store` (the lines CListingWriter::WriteHeader writes) and returns
// true; returns false, leaving `criteria` as it was, when the store does not
// begin with such a header or its Lorvane line may have been cut (the line
// holds at most 259 characters). The Lorvane is taken as shown: one typed
// with a control byte is shown escaped and comes back in that form.
bool ReadListingHeader(const CLineStore& store, SSearchCriteria& criteria);
