/*
 * Builds the navigation row and turns what the user does into signals. ShowPlace and ShowError
 * only update the widgets, and ShowPlace blocks signals, so showing a place is never reported back
 * as a choice.
 */
#include "gui/book/book_nav_bar.h"

#include "corpus/book_tables.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QToolButton>

namespace tavlon::gui {

BookNavBar::BookNavBar(QWidget* parent) : QWidget(parent) {
    back_ = new QToolButton;
    back_->setArrowType(Qt::LeftArrow);
    back_->setToolTip("Back (Alt+Left)");
    forward_ = new QToolButton;
    forward_->setArrowType(Qt::RightArrow);
    forward_->setToolTip("Forward (Alt+Right)");

    books_ = new QComboBox;
    // Items follow EnglishBookNames in order, so an item's index is the 0-based book number that
    // BookChosen carries.
    for (int i = 0; i < kBookCount; ++i)
        books_->addItem(QString::fromLatin1(EnglishBookNames[i]));
    books_->setMaxVisibleItems(20);
    books_->setToolTip("Book");
    chapters_ = new QComboBox;
    chapters_->setToolTip("Chapter");
    chapters_->setMinimumContentsLength(3);

    reference_ = new QLineEdit;
    reference_->setPlaceholderText(QString::fromUtf8("Go to: Exod 20:3, Exodus 20, שמות כ ג"));
    reference_->setToolTip("Type a place and press Enter");
    reference_->setClearButtonEnabled(true);
    error_ = new QLabel;
    error_->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 2, 4, 2);
    layout->addWidget(back_);
    layout->addWidget(forward_);
    layout->addWidget(books_);
    layout->addWidget(chapters_);
    layout->addWidget(reference_, 1);
    layout->addWidget(error_, 1);

    connect(back_, &QToolButton::clicked, this, &BookNavBar::BackClicked);
    connect(forward_, &QToolButton::clicked, this, &BookNavBar::ForwardClicked);
    // activated fires only when the user makes a choice, not on setCurrentIndex. Chapter items are
    // 0-based, so index 0 is sent as chapter 1.
    connect(books_, &QComboBox::activated, this, &BookNavBar::BookChosen);
    connect(chapters_, &QComboBox::activated, this,
            [this](int index) { emit ChapterChosen(index + 1); });
    connect(reference_, &QLineEdit::returnPressed, this,
            [this] { emit ReferenceEntered(reference_->text()); });
    // Typing clears a shown error. textEdited does not fire when code sets the text.
    connect(reference_, &QLineEdit::textEdited, this, [this] { ShowError({}); });
}

void BookNavBar::ShowPlace(int book, int chapterCount, int chapter, bool canGoBack,
                           bool canGoForward) {
    const QSignalBlocker blockBooks(books_);
    const QSignalBlocker blockChapters(chapters_);
    books_->setCurrentIndex(book);
    // The list is rebuilt only when the chapter count differs. Moving between two books with the
    // same number of chapters keeps the items and only moves the selection.
    if (chapters_->count() != chapterCount) {
        chapters_->clear();
        for (int i = 1; i <= chapterCount; ++i)
            chapters_->addItem(QString::number(i));
    }
    chapters_->setCurrentIndex(chapter - 1);
    back_->setEnabled(canGoBack);
    forward_->setEnabled(canGoForward);
}

void BookNavBar::ShowError(const QString& message) {
    error_->setText(message);
}

} // namespace tavlon::gui
