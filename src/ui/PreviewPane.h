// The preview below a window's listing: the selected line's file around the
// hit (its lines tinted, the matches highlighted, the numbers in a gutter),
// the top of a file for a file line, the reason of a failure line. The file
// is read in a worker thread; the window never waits for it.
#pragma once

#include "search/ListingLine.h"

#include <QWidget>

#include <memory>
#include <optional>
#include <string>

class CListingModel;
class CLorvaneDocument;
class CMatchSpanFinder;
class CPreviewReader;
class CPreviewText;
class QLabel;
class QModelIndex;
class QSpinBox;
class QSplitter;
class QTimer;
struct SPreview;

// The notes shown above the text of a file that no longer holds what the
// listing shows.
inline constexpr const char* kPreviewChanged = "The file has changed since the search.";
inline constexpr const char* kPreviewGone = "The file is gone.";

class CPreviewPane : public QWidget {
    Q_OBJECT
  public:
    // A pane for the listing of `document`; its settings ("ShowPreview",
    // "PreviewContext", "PreviewSplitter" in [Preferences]) are read from
    // and written to `strSettingsFile`. It starts shown when "ShowPreview"
    // is 1.
    CPreviewPane(CLorvaneDocument& document, std::string strSettingsFile,
                 QWidget* parent = nullptr);
    ~CPreviewPane() override;

    // A vertical splitter with `list` above this pane, its sizes as last
    // remembered. The caller places it.
    QSplitter* PlaceBelow(QWidget* list);

    // Shows what row `index` of `model` leads to: a hit line's file around
    // the hit, a file line's file from its top, a failure line's reason,
    // nothing for any other line. While the pane is hidden nothing is read
    // until it is shown. Returns at once; the text follows when the worker
    // has read it (a later call makes an earlier read's text never appear).
    void ShowRow(const CListingModel& model, const QModelIndex& index);

    // Shows or hides the pane (nothing is read while it is hidden).
    void SetShown(bool bShown);
    // The text's font (the listing's at first).
    void SetTextFont(const QFont& font);
    // The file lines shown before and after the hit's lines (0 .. 50).
    int Context() const;
    // A read was asked for whose text is not shown yet.
    bool IsReading() const;
    // As high as the context of a one-line hit at the default context, so
    // a new window gives most of its room to the list.
    QSize sizeHint() const override;

    // The "ShowPreview" setting of `strSettingsFile`, and writing it.
    static bool ShownSetting(const std::string& strSettingsFile);
    static void WriteShownSetting(const std::string& strSettingsFile, bool bShown);

  protected:
    // A pane shown again reads the row chosen while it was hidden.
    void showEvent(QShowEvent* event) override;

  private:
    // Reads (or shows) the chosen row, if it has not been since it was chosen.
    void Refresh();
    void OnPreviewRead(SPreview preview);
    void OnContextChanged(int nLines);
    // The finder of the document's matches, made once its search has a
    // Find String; nullptr before (a listing read from a file has none).
    std::shared_ptr<const CMatchSpanFinder> Finder();
    void SaveSplitterSizes();

    CLorvaneDocument& m_document;
    std::string m_strSettingsFile;
    QLabel* m_pNotice;
    QSpinBox* m_pContext;
    CPreviewText* m_pText;
    CPreviewReader* m_pReader;
    QSplitter* m_pSplitter = nullptr;
    QTimer* m_pSaveSizes;
    std::shared_ptr<const CMatchSpanFinder> m_pFinder;
    unsigned m_nHitLineFeeds = 0;
    // The row chosen: its listing line and what it leads to.
    std::string m_strRowText;
    std::optional<SHitTarget> m_target;
    bool m_bStale = false; // chosen, but not read (or shown) since
};
