#pragma once
// The documents shared by the windows of one family. A search window has its own CTavlonDoc,
// and the windows opened from it (a code matrix) are further frames on the same document, so
// they read the description of the searched text from it. The book viewer's panes share a
// CSourceDoc. Neither is stored on disk.

#include "base/log_font.h"
#include "import/imported_text.h"

#include <QObject>
#include <QString>

#include <array>
#include <cstdint>
#include <filesystem>

namespace tavlon::gui {

class CTavlonDoc : public QObject {
    Q_OBJECT
public:
    CTavlonDoc();

    QString Title() const { return title_; }
    void SetTitle(const QString& title);

    // The window family searches an imported text, whose files are basePath plus their
    // extensions: its matrices draw the text's letters in font, in its direction.
    void DescribeImportedText(const ImportedText& text, const std::filesystem::path& basePath,
                              const LogFont& font);

    LogFont font;         // draws the text's letters; face "Netextmo" for the Hebrew text
    int rightToLeft = 1;  // letters run right to left
    int importedText = 0; // 1 when the document shows an imported text
    int leftToRight = 0;  // the complement of rightToLeft, set with it for an imported text
    QString importedPath; // an imported text's path without extension
    std::array<std::uint8_t, 256> letterMap{}; // letter code -> font character
    std::array<std::uint8_t, 256> sourceMap{}; // source byte -> font character, 0 = unchanged

signals:
    void titleChanged(const QString& title);

private:
    QString title_;
};

class CSourceDoc : public QObject {
    Q_OBJECT
public:
    int CurrentBook() const { return currentBook_; }
    void SetCurrentBook(int book);

    QString Title() const { return title_; }
    void SetTitle(const QString& title);

signals:
    void currentBookChanged(int book);
    void titleChanged(const QString& title);

private:
    int currentBook_ = 0; // 0-based index into the 39 books
    QString title_;
};

} // namespace tavlon::gui
