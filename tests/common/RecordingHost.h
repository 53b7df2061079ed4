// A host that records what a run asks of its window, for tests: every call
// goes into one transcript in order (Transcript()), and the calls' latest
// effects are kept for direct checks.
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
        Record("status " + m_arrStatusWrites.back());
    }
    // Runs m_onPump (which may ask the run to stop through m_bStopAsked).
    bool PumpMessages() override {
        ++m_nPumps;
        Record("pump");
        if (m_onPump)
            m_onPump();
        return m_bStopAsked;
    }
    // Recorded apart from the other pumps: how often a run waits for a file
    // read ahead depends on the readers' speed. Runs m_onPump too.
    bool PumpWhileWaiting() override {
        ++m_nWaitingPumps;
        Record("pump while waiting");
        if (m_onPump)
            m_onPump();
        return m_bStopAsked;
    }
    void SetWaitCursor(bool bOn) override {
        m_bWaitCursor = bOn;
        Record(bOn ? "wait cursor on" : "wait cursor off");
    }
    void ShowMessage(std::string_view text, EMessageIcon) override {
        m_arrMessages.emplace_back(text);
        Record("message " + std::string(text));
    }
    void Beep() override { Record("beep"); }
    void AppendListLine(int nIndex) override {
        m_arrListed.push_back(nIndex);
        Record("list " + std::to_string(nIndex));
    }
    int DisplayFrameSize() const override { return m_nFrameSize; }
    // Every call so far, one line each, in order.
    std::string Transcript() const {
        std::string text;
        for (const std::string& call : m_arrCalls)
            text += call + "\n";
        return text;
    }

    std::string m_arrPanes[3];
    std::vector<std::string> m_arrCalls;
    std::vector<std::string> m_arrStatusWrites;
    std::vector<std::string> m_arrMessages;
    std::vector<int> m_arrListed;
    std::function<void()> m_onPump;
    int m_nFrameSize = 32000;
    int m_nPumps = 0;
    int m_nWaitingPumps = 0;
    bool m_bWaitCursor = false;
    bool m_bStopAsked = false; // what the next pump answers: the user asked to stop

  private:
    void Record(std::string call) { m_arrCalls.push_back(std::move(call)); }
};
