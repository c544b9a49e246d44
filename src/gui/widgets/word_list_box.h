#pragma once
// The list of search words of the ELS search windows. Each entry owns the word's SearchWord
// (skips and colour, edited in place by the options dialog); the word itself is Hebrew in
// reading order and is drawn right-aligned, right to left, in the owner's Hebrew font.

#include "els/search_word.h"

#include <QListView>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tavlon::gui {

class WordListBox : public QListView {
    Q_OBJECT
public:
    explicit WordListBox(QWidget* parent = nullptr);
    ~WordListBox() override;

    void SetHebrewFont(const QFont& font);
    // The words of an imported text: bytes of the code page of its font's character set, drawn
    // right to left (reversed, right-aligned) only for a right-to-left text. Hebrew, right to
    // left, unless set.
    void SetLetters(std::uint8_t charSet, bool rightToLeft);
    bool RightToLeft() const { return rightToLeft_; }
    // Letters in reading order as this list draws them: reversed when asked, ready to draw.
    QString ShownText(std::string_view readingOrder, bool reversed) const;

    // Appends a word in reading order with the default skips and the next colour of the turn
    // that no entry has; returns its index.
    int AddWord(const std::string& readingOrder);
    // Appends a word with its own settings; returns its index.
    int AddWord(const SearchWord& word);
    // Deletes an entry; an index out of range does nothing.
    void RemoveAt(int index);
    void Clear();

    int Count() const;
    // The entry's settings, to read or change in place. The reference lasts until the next
    // word is added or removed.
    SearchWord& WordAt(int index);
    const SearchWord& WordAt(int index) const;
    // Every entry's SearchWord, in list order.
    std::vector<SearchWord> Words() const;

    // Selects an entry and remembers it; -1 removes the selection and forgets it.
    void Select(int index);
    // The last entry selected, still known after the list has lost the focus (and with it the
    // visible selection); -1 when none.
    int RememberedSelection() const { return remembered_; }

signals:
    void wordsChanged();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void selectionChanged(const QItemSelection& selected,
                          const QItemSelection& deselected) override;

private:
    class Model;

    Model* model_; // a child of the list
    int remembered_ = -1;
    std::uint8_t charSet_ = 177; // the Hebrew character set
    bool rightToLeft_ = true;
};

} // namespace tavlon::gui
