// The sink the matcher targets record with: every listing line a matcher
// stores and every failure, as one transcript to compare with a reference's.
#pragma once

#include "FuzzInput.h"
#include "ReferenceListing.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// Records what a matcher stores and reports ("FAILURE <reason>" for a
// failure); asks it to stop once `nStopAfter` lines were stored. A progress
// outside 0 to 100 % is a finding.
class CTranscriptSink : public reference::CListingSink {
  public:
    CTranscriptSink(std::size_t nStopAfter, int nExpandTab)
        : CListingSink(nExpandTab), m_nStopAfter(nStopAfter) {}
    void AddLine(std::string_view text) override {
        m_arrLines.emplace_back(text);
        ++m_nStored;
    }
    void AddFailure(std::string_view reason) override {
        m_arrLines.push_back("FAILURE " + std::string(reason));
    }
    void ShowProgress(std::string_view, int nPercent) override {
        if (nPercent < 0 || nPercent > 100)
            Finding("progress of " + std::to_string(nPercent) + " %");
    }
    bool ShouldStop() const override { return m_nStored >= m_nStopAfter; }

    std::vector<std::string> m_arrLines;

  private:
    std::size_t m_nStopAfter;
    std::size_t m_nStored = 0;
};
