#pragma once
// Opening the book viewer from other windows: each call makes a new viewer window through the
// window context (in the main window's workspace) and returns its view (nullptr when no window
// could be made). title, when given, replaces the running "Bible Text n" title ("ELS Text
// Location", "Gematria Text Location"). Words are in reading order, Windows-1255 for Hebrew.

#include <QString>

#include <string>
#include <vector>

namespace tavlon::gui {

class CConcordance;
struct WindowContext;

// A viewer at the first verse of Genesis.
CConcordance* OpenBook(const WindowContext& context, const QString& title = {});

// A viewer at the verse holding the letter at position (0-based) of text 0 (English) or 1
// (Hebrew), that verse marked when markVerse is set. A position that names no letter leaves the
// viewer at Genesis.
CConcordance* OpenBookAtLetter(const WindowContext& context, int text, qint64 position,
                               bool markVerse, const QString& title = {});

// A viewer with verse (a global number, 0 at Genesis 1:1) at the top, marked when markVerse is
// set, and the given words highlighted in each pane.
CConcordance* OpenBookAtVerse(const WindowContext& context, int verse, bool markVerse,
                              const std::vector<std::string>& englishWords = {},
                              const std::vector<std::string>& hebrewWords = {},
                              const QString& title = {});

} // namespace tavlon::gui
