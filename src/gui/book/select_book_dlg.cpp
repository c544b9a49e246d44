/*
 * Offers a dropdown of the book names in text order, with View and Cancel, and turns an accepted
 * choice into the book viewer at that book's first verse. ViewBook runs the dialog modally and
 * reads the chosen index through Book(). It looks that index up in the program files'
 * bookFirstVerse table and passes the verse to OpenBookAtVerse.
 */
#include "gui/book/select_book_dlg.h"

#include "gui/frame/window_context.h"

#include "files/program_files.h"
#include "gui/book/book_viewer.h"
#include "gui/book/open_book.h"
#include "gui/widgets/tavlon_button.h"

#include "corpus/book_tables.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace tavlon::gui {

SelectBookDlg::SelectBookDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle("Select Book to View");
    books_ = new QComboBox;
    // Rows follow EnglishBookNames one for one, so a row's index is the book number that indexes
    // bookFirstVerse.
    for (int i = 0; i < kBookCount; ++i)
        books_->addItem(QString::fromLatin1(EnglishBookNames[i]));
    books_->setCurrentIndex(0);
    books_->setMaxVisibleItems(20);

    view_ = new TavlonButton("View");
    view_->setDefault(true);
    cancel_ = new TavlonButton("Cancel");
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(view_);
    buttons->addWidget(cancel_);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(books_);
    layout->addLayout(buttons);
    connect(view_, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
}

int SelectBookDlg::Book() const {
    return books_->currentIndex();
}

CConcordance* SelectBookDlg::ViewBook(const WindowContext& context, QWidget* parent) {
    // Without program files there is no verse table, so the dialog is never shown.
    if (!context.files)
        return nullptr;
    SelectBookDlg dialog(parent);
    if (dialog.exec() != QDialog::Accepted)
        return nullptr;
    const int first = static_cast<int>(context.files->Tables().bookFirstVerse[dialog.Book()]);
    return OpenBookAtVerse(context, first, false);
}

} // namespace tavlon::gui
