#include "ui/SearchAgain.h"

#include "ui/DocManager.h"
#include "ui/LorvaneDocument.h"
#include "ui/LorvaneView.h"

bool CanSearchAgain(CLorvaneView* view) {
    if (view == nullptr || view->IsBusy() || !view->HasFrameStatus())
        return false;
    CLorvaneDoc& doc = view->Document().Doc();
    // A run stores its header first, and a listing read from a file takes
    // its Lorvane from that header: one without a Lorvane has nothing to
    // search again.
    return !doc.IsSearching() && doc.m_listing.LineCount() > 0 &&
           !doc.m_criteria.m_strFindString.empty();
}

CLorvaneDocument* SearchAgain(CDocManager& docs, CLorvaneView& view) {
    SSearchCriteria criteria = view.Document().Doc().m_criteria;
    CLorvaneDocument* document = docs.NewDocument();
    // The new window's first draw, which opens its criteria dialog, is
    // posted to the event loop: it sees what is set here.
    if (criteria.m_bSelectFiles)
        document->Doc().m_criteria.m_arrSearchFiles = criteria.m_arrSearchFiles;
    document->SetRepeatedCriteria(std::move(criteria));
    return document;
}

SStartDirChoice StartDirChoiceFor(CLorvaneDocument& document) {
    const CLorvaneDoc& doc = document.Doc();
    SStartDirChoice choice = StartDirChoiceOf(doc.m_prefs);
    const std::optional<SSearchCriteria>& repeated = document.RepeatedCriteria();
    // A search that chose its files by hand, or whose start directory dialog
    // was cancelled, has no start directory to offer.
    if (!repeated || repeated->m_bSelectFiles || repeated->m_bStartDirCancelled)
        return choice;
    const SStartDir& start = repeated->m_startDir;
    choice.strStartDir = start.m_strStartDir;
    choice.strFilter = start.m_strFilter;
    choice.bSubDirs = start.m_bSubDirs;
    choice.strExclude = start.m_strExclude;
    choice.bGitIgnore = start.m_bGitIgnore;
    choice.bHidden = start.m_bHidden;
    return choice;
}
