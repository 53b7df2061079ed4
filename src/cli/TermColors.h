// The colours of lorvane-find's output on a terminal: GNU grep's defaults
// (the match bold red, the path magenta, the line number green, the
// separators cyan), changed by a GREP_COLORS value as grep reads it.
#pragma once

#include <string>
#include <string_view>

enum class EColorRole { Match, Path, LineNumber, Separator };

class CTermColors {
  public:
    // The defaults, with what `grepColors` (GREP_COLORS; may be null) sets:
    // "ms=", "mt=", "fn=", "ln=", "se=" take SGR parameters (digits and ";"
    // only; anything else is passed over), "ne" leaves out the erase to the
    // line's end.
    explicit CTermColors(const char* grepColors);

    // Appends `text` to `out` in the colour of `role` (as it is when that
    // colour is empty).
    void Append(EColorRole role, std::string_view text, std::string& out) const;

  private:
    std::string m_arrSgr[4];
    bool m_bEraseLine = true;
};
