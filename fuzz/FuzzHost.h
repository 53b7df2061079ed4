// A host that keeps the messages a run or a read shows and ignores the rest.
#pragma once

#include "platform/SearchHost.h"

#include <string>
#include <vector>

class CFuzzHost : public ISearchHost {
  public:
    void SetStatusText(int, std::string_view) override {}
    bool PumpMessages() override { return false; }
    void SetWaitCursor(bool bOn) override { m_bWaitCursor = bOn; }
    void ShowMessage(std::string_view text, EMessageIcon icon) override {
        m_arrMessages.emplace_back(text);
        m_eLastIcon = icon;
    }
    void Beep() override {}
    void AppendListLine(int) override {}
    int DisplayFrameSize() const override { return 32000; }
    bool ShowStartDirDialog(SStartDirChoice&) override { return false; }
    std::string SettingsFile() const override { return {}; }
    void WriteSetting(std::string_view, std::string_view, std::string_view) override {}

    std::vector<std::string> m_arrMessages;
    EMessageIcon m_eLastIcon = EMessageIcon::Information;
    bool m_bWaitCursor = false;
};
