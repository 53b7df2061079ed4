// A host that keeps the messages a run or a read shows and ignores the rest.
#pragma once

#include "platform/SearchHost.h"

#include <string>
#include <vector>

class CFuzzHost : public CSilentSearchHost {
  public:
    void SetWaitCursor(bool bOn) override { m_bWaitCursor = bOn; }
    void ShowMessage(std::string_view text, EMessageIcon icon) override {
        m_arrMessages.emplace_back(text);
        m_eLastIcon = icon;
    }

    std::vector<std::string> m_arrMessages;
    EMessageIcon m_eLastIcon = EMessageIcon::Information;
    bool m_bWaitCursor = false;
};
