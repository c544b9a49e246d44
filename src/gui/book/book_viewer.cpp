#include "gui/book/book_viewer.h"

#include "gui/base/fonts.h"
#include "gui/base/hebrew_text.h"
#include "gui/book/eng_scroll_view.h"
#include "gui/book/heb_scroll_view.h"
#include "gui/frame/child_frame.h"
#include "gui/frame/tavlon_doc.h"

#include "book/book_scroll.h"
#include "files/program_files.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QResizeEvent>
#include <QSplitter>
#include <QVBoxLayout>

#include <limits>
#include <utility>

namespace tavlon::gui {

namespace {

constexpr int kHeaderHeight = 30;
constexpr int kHeaderPixels = 20;

QFont HeaderFont(QFont font) {
    font.setPixelSize(kHeaderPixels);
    font.setBold(true);
    return font;
}

// A letter number the model can take; larger ones name no letter of either text.
int LetterNumber(qint64 n) {
    return n > std::numeric_limits<int>::max() || n < 0 ? -1 : static_cast<int>(n);
}

} // namespace

CConcordance::CConcordance(CChildFrame& frame, QWidget* parent)
    : QWidget(parent), document_(qobject_cast<CSourceDoc*>(frame.Document())),
      fonts_(frame.Context().hebrewFont) {
    if (const ProgramFiles* files = frame.Context().files) {
        // The corpus was checked at start-up; a viewer that cannot read it shows nothing.
        static_cast<void>(model_.Open(files->TanachDat().parent_path(), files->Tables()));
    }

    englishHeader_ = new QLabel;
    englishHeader_->setFont(HeaderFont(font()));
    hebrewHeader_ = new QLabel;
    hebrewHeader_->setFont(HeaderFont(FontFromLogFont(frame.Context().hebrewFont)));
    hebrewHeader_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* header = new QWidget;
    header->setFixedHeight(kHeaderHeight);
    auto* headerLayout = new QHBoxLayout(header);
    headerLayout->setContentsMargins(4, 0, 4, 0);
    headerLayout->addWidget(englishHeader_);
    headerLayout->addStretch();
    headerLayout->addWidget(hebrewHeader_);

    english_ = new CEngScrollView(*this);
    hebrew_ = new CHebScrollView(*this);
    splitter_ = new QSplitter(Qt::Horizontal);
    splitter_->setOpaqueResize(true); // both panes follow the bar while it is dragged
    splitter_->setChildrenCollapsible(false);
    splitter_->addWidget(english_);
    splitter_->addWidget(hebrew_);
    connect(splitter_, &QSplitter::splitterMoved, this, [this] { Refresh(); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(header);
    layout->addWidget(splitter_, 1);

    setFocusProxy(english_);
    ShowHeader();
}

CConcordance::~CConcordance() = default;

QSize CConcordance::sizeHint() const {
    return {760, 520};
}

int CConcordance::VisibleLines() const {
    return tavlon::VisibleLines(english_->viewport()->height(), fonts_.lineHeight);
}

const std::vector<VerseLayout>& CConcordance::Page() {
    if (!pageValid_) {
        BookLayoutOptions options;
        options.visibleLines = VisibleLines();
        options.english.width = english_->viewport()->width();
        options.english.measure = [this](std::string_view text) {
            return fonts_.EnglishWidth(text);
        };
        options.hebrew.width = hebrew_->width();
        options.hebrew.measure = [this](std::string_view text) { return fonts_.HebrewWidth(text); };
        page_ = model_.LayOutPage(options);
        pageValid_ = true;
    }
    return page_;
}

void CConcordance::Refresh() {
    pageValid_ = false;
    if (!english_ || !hebrew_)
        return; // still being built
    english_->ShowScrollPosition(model_.ScrollPosition());
    ShowHeader();
    english_->viewport()->update();
    hebrew_->update();
}

void CConcordance::ShowHeader() {
    englishHeader_->setText(QString::fromStdString(model_.EnglishBookName()));
    hebrewHeader_->setText(HebrewDrawingText(model_.HebrewBookName()));
    if (document_)
        document_->SetCurrentBook(model_.CurrentBook());
}

bool CConcordance::GoToLetter(int text, qint64 n) {
    // The English pane wraps its lines to its width, so it never stands scrolled sideways.
    const bool ok = model_.GoToLetter(text, LetterNumber(n));
    Refresh();
    return ok;
}

void CConcordance::MarkVerseAt(int text, qint64 n) {
    model_.MarkVerseAt(text, LetterNumber(n));
    Refresh();
}

void CConcordance::MarkVerse(int verse) {
    model_.MarkVerse(verse);
    Refresh();
}

bool CConcordance::GoToVerse(int verse) {
    const bool ok = model_.GoToVerse(verse);
    Refresh();
    return ok;
}

bool CConcordance::AddHighlightWord(int text, std::string word) {
    const bool ok = model_.AddHighlightWord(text, std::move(word));
    Refresh();
    return ok;
}

void CConcordance::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // A new frame size puts the bar between the panes back in the middle.
    const int width = splitter_->width();
    splitter_->setSizes({width / 2, width - width / 2});
    Refresh();
}

QWidget* CreateConcordance(CChildFrame& frame) {
    return new CConcordance(frame);
}

} // namespace tavlon::gui
