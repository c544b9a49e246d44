#include "gui/widgets/word_list_box.h"

#include "gui/base/hebrew_text.h"

#include "corpus/hebrew_letters.h"
#include "els/word_colours.h"

#include <QAbstractListModel>
#include <QKeyEvent>
#include <QPainter>
#include <QStyledItemDelegate>

#include <algorithm>

namespace tavlon::gui {

// The entries themselves: one SearchWord per row, shown as its word drawn right to left.
class WordListBox::Model : public QAbstractListModel {
public:
    explicit Model(WordListBox* list) : QAbstractListModel(list), list_(list) {}

    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : static_cast<int>(words_.size());
    }

    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid() || index.row() >= rowCount())
            return {};
        if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
            return list_->ShownText(words_[static_cast<size_t>(index.row())].word,
                                    list_->RightToLeft());
        return {};
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override {
        return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
    }

    int Append(const SearchWord& word) {
        const int row = rowCount();
        beginInsertRows({}, row, row);
        words_.push_back(word);
        endInsertRows();
        return row;
    }

    void Remove(int row) {
        beginRemoveRows({}, row, row);
        words_.erase(words_.begin() + row);
        endRemoveRows();
    }

    void Clear() {
        beginResetModel();
        words_.clear();
        endResetModel();
    }

    std::vector<SearchWord>& Words() { return words_; }
    const std::vector<SearchWord>& Words() const { return words_; }

private:
    WordListBox* list_;
    std::vector<SearchWord> words_;
};

namespace {

constexpr int kTextInset = 4; // pixels between the word and the list's right edge

// Draws an entry right-aligned in the list's font, selected entries in the highlight colours.
class WordDelegate : public QStyledItemDelegate {
public:
    WordDelegate(QObject* parent, const bool& rightToLeft)
        : QStyledItemDelegate(parent), rightToLeft_(rightToLeft) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        const QPalette::ColorGroup group =
            !(option.state & QStyle::State_Enabled) ? QPalette::Disabled
            : (option.state & QStyle::State_Active) ? QPalette::Active
                                                    : QPalette::Inactive;
        const bool selected = option.state & QStyle::State_Selected;
        painter->save();
        painter->fillRect(option.rect, option.palette.color(group, selected ? QPalette::Highlight
                                                                            : QPalette::Base));
        painter->setFont(option.font);
        painter->setPen(
            option.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text));
        painter->drawText(option.rect.adjusted(kTextInset, 0, -kTextInset, 0),
                          (rightToLeft_ ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter |
                              Qt::AlignAbsolute,
                          index.data(Qt::DisplayRole).toString());
        if (option.state & QStyle::State_HasFocus) {
            QPen pen(
                option.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text));
            pen.setStyle(Qt::DotLine);
            painter->setPen(pen);
            painter->drawRect(option.rect.adjusted(0, 0, -1, -1));
        }
        painter->restore();
    }

    // No width of its own: a row spans the list, so a long word keeps its start (at the right)
    // in view and is cut at the left.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override {
        return {2 * kTextInset, QFontMetrics(option.font).height() + 4};
    }

private:
    const bool& rightToLeft_; // the list's direction
};

} // namespace

WordListBox::WordListBox(QWidget* parent) : QListView(parent), model_(new Model(this)) {
    setModel(model_);
    setItemDelegate(new WordDelegate(this, rightToLeft_));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setUniformItemSizes(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Rows span the list's width, which the right-aligned words follow when it changes.
    setResizeMode(QListView::Adjust);
}

WordListBox::~WordListBox() = default;

void WordListBox::SetHebrewFont(const QFont& font) {
    setFont(font);
    doItemsLayout();
}

void WordListBox::SetLetters(std::uint8_t charSet, bool rightToLeft) {
    charSet_ = charSet;
    rightToLeft_ = rightToLeft;
    viewport()->update();
}

QString WordListBox::ShownText(std::string_view readingOrder, bool reversed) const {
    return InDrawingOrder(LettersToQString(
        reversed ? ReverseString(readingOrder) : std::string(readingOrder), charSet_));
}

int WordListBox::AddWord(const std::string& readingOrder) {
    SearchWord word;
    word.word = readingOrder;
    // A colour no word of the list has yet, so that the matrix tells the words apart.
    const std::vector<SearchWord> words = Words();
    word.colour = NextWordColour(words);
    return AddWord(word);
}

int WordListBox::AddWord(const SearchWord& word) {
    const int row = model_->Append(word);
    emit wordsChanged();
    return row;
}

void WordListBox::RemoveAt(int index) {
    if (index < 0 || index >= Count())
        return;
    model_->Remove(index);
    // Keep the remembered index on the same entry, or on the one that took the removed
    // entry's place (the one before when the last entry went), so it never points past the end.
    if (index < remembered_)
        --remembered_;
    else if (index == remembered_)
        remembered_ = std::min(remembered_, Count() - 1);
    emit wordsChanged();
}

void WordListBox::Clear() {
    if (Count() == 0)
        return;
    model_->Clear();
    remembered_ = -1;
    emit wordsChanged();
}

int WordListBox::Count() const {
    return model_->rowCount();
}

SearchWord& WordListBox::WordAt(int index) {
    return model_->Words().at(static_cast<size_t>(index));
}

const SearchWord& WordListBox::WordAt(int index) const {
    return model_->Words().at(static_cast<size_t>(index));
}

std::vector<SearchWord> WordListBox::Words() const {
    return model_->Words();
}

void WordListBox::Select(int index) {
    if (index < 0 || index >= Count()) {
        clearSelection();
        remembered_ = -1;
        return;
    }
    setCurrentIndex(model_->index(index));
    selectionModel()->select(model_->index(index), QItemSelectionModel::ClearAndSelect);
}

void WordListBox::selectionChanged(const QItemSelection& selected,
                                   const QItemSelection& deselected) {
    QListView::selectionChanged(selected, deselected);
    if (!selected.isEmpty())
        remembered_ = selected.indexes().front().row();
}

void WordListBox::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Delete && event->modifiers() == Qt::NoModifier) {
        const QModelIndexList rows = selectionModel()->selectedIndexes();
        if (!rows.isEmpty()) {
            const int row = rows.front().row();
            RemoveAt(row);
            Select(std::min(row, Count() - 1));
        }
        event->accept();
        return;
    }
    QListView::keyPressEvent(event);
}

void WordListBox::focusOutEvent(QFocusEvent* event) {
    QListView::focusOutEvent(event);
    // Only the visible selection goes: "Remove" still acts on the remembered entry.
    clearSelection();
}

} // namespace tavlon::gui
