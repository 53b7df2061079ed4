// A host that records what a run asks of its window, for tests.
#pragma once

#include "platform/SearchHost.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

class CRecordingHost : public ISearchHost {
  public:
    void SetStatusText(int nPane, std::string_view text) override {
        m_arrPanes[nPane].assign(text);
        m_arrStatusWrites.push_back(std::to_string(nPane) + ":" + std::string(text));
    }
    void PumpMessages() override {
        ++m_nPumps;
        if (m_onPump)
            m_onPump();
    }
    void SetWaitCursor(bool bOn) override { m_bWaitCursor = bOn; }
    void ShowMessage(std::string_view text, EMessageIcon) override {
        m_arrMessages.emplace_back(text);
    }
    void Beep() override {}
    void AppendListLine(int nIndex) override { m_arrListed.push_back(nIndex); }
    int DisplayFrameSize() const override { return m_nFrameSize; }
    bool ShowStartDirDialog(SStartDirChoice& choice) override {
        m_offeredStartDir = choice;
        if (!m_startDirAnswer)
            return false;
        choice.strStartDir = m_startDirAnswer->strStartDir;
        choice.strFilter = m_startDirAnswer->strFilter;
        choice.bSubDirs = m_startDirAnswer->bSubDirs;
        return true;
    }
    std::string SettingsFile() const override { return m_strSettingsFile; }
    void WriteSetting(std::string_view section, std::string_view key,
                      std::string_view value) override {
        m_arrSettingWrites.push_back(std::string(section) + "/" + std::string(key) + "=" +
                                     std::string(value));
    }

    std::string m_arrPanes[3];
    std::vector<std::string> m_arrStatusWrites;
    std::vector<std::string> m_arrMessages;
    std::vector<int> m_arrListed;
    std::vector<std::string> m_arrSettingWrites;
    std::function<void()> m_onPump;
    std::optional<SStartDirChoice> m_startDirAnswer;
    std::optional<SStartDirChoice> m_offeredStartDir;
    std::string m_strSettingsFile;
    int m_nFrameSize = 32000;
    int m_nPumps = 0;
    bool m_bWaitCursor = false;
};
