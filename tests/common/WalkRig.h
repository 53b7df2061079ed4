// A directory walk with everything it reports to: a document, a recording
// host, the run's state, the listing writer and the reporter.
#pragma once

#include "RecordingHost.h"
#include "search/DirectoryWalk.h"
#include "search/LorvaneDoc.h"

struct SWalkRig {
    CLorvaneDoc doc;
    CRecordingHost host;
    CRunState state;
    CListingWriter listing{doc.m_listing, state, host, 4};
    CRunReporter reporter{state, doc.m_listing, host};
    CDirectoryWalk walk{listing, reporter};
};
