// The font database's notes about fallback fonts that cannot shape a script:
// a listing line in a script that no installed font shapes (Devanagari,
// Syriac, N'Ko, ...) makes it write "OpenType support missing for FONT,
// script N" on standard error for every font it tries, lines the user can do
// nothing about. The text is drawn the same with or without them.
#pragma once

// Installs a message handler that drops those notes and passes every other
// message on to the handler that was in place. Call once, before the
// application object is made. Does not pump events.
void DropFontFallbackNotes();
