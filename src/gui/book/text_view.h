#pragma once
// The "ELS Imported Text Source" window's view: the source copy of an imported text as readable
// lines from a chosen line on, decoded through the code page of the language's font, drawn in
// that font and direction, each line word-wrapped and followed by an empty row with a rule. The
// scroll bar moves by source lines. Ctrl+= / Ctrl+- / Ctrl+0 and Ctrl+wheel zoom the text.

#include "base/log_font.h"
#include "corpus/letter_file.h"
#include "import/imported_files.h"
#include "import/source_rows.h"

#include <QAbstractScrollArea>
#include <QFont>

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace tavlon::gui {

class CTextView : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit CTextView(QWidget* parent = nullptr);

    // Shows the text whose files are basePath + ".org" and ".idx" with line (0-based) on top.
    // A source that cannot be read shows nothing; an index that cannot be read or is empty
    // shows the source from its start, without scrolling.
    void OpenSource(const QString& basePath, std::uint32_t line, bool leftToRight,
                    const LogFont& font, const std::array<std::uint8_t, 256>& sourceMap);

    std::uint32_t TopLine() const;
    std::uint32_t LineCount() const { return static_cast<std::uint32_t>(lines_.size()); }
    bool LeftToRight() const { return leftToRight_; }
    const QFont& TextFont() const { return font_; }
    int LineHeight() const;
    // Lines moved by a page: the rows of the window less two.
    int PageLines() const;
    // The rows that fill the window at its present size, and their text as drawn.
    std::vector<SourceRow> VisibleRows();
    QString RowText(std::string_view bytes) const;
    // Text size in percent of the normal size (the code matrix's zoom steps).
    void SetZoom(int zoom);
    int Zoom() const { return zoom_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    std::uint32_t LineStart(std::uint32_t line) const;
    int TextWidth() const;
    void UpdateScrollBar();

    LetterFile source_;
    std::vector<LineEntry> lines_;
    bool leftToRight_ = true;
    std::uint8_t charSet_ = 0;
    QFont baseFont_; // the text's font at the normal size
    QFont font_;     // as drawn, zoomed
    int zoom_ = 100;
    std::array<std::uint8_t, 256> sourceMap_{};
    std::array<QString, 256> characters_; // byte -> the character it is drawn as
    std::array<bool, 256> joinsPrevious_{};
};

} // namespace tavlon::gui
