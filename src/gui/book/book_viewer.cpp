/*
 * Builds the book viewer's window and routes its changes through Refresh. The constructor opens
 * the model on the corpus, stacks the navigation row, a two-label header and a splitter holding
 * the English and Hebrew panes, and wires the row's signals and the F6 shortcuts to the navigation
 * methods. Those methods change the model and then call Refresh, which drops the cached page so
 * that the next Page() lays it out again with LayoutOptions() taken from the panes' present sizes,
 * and then updates the scroll bar, header and panes. Both panes and the place box's event filter
 * pass their keys to HandleKey. Printing reuses one QPrinter, made on first use.
 */
#include "gui/book/book_viewer.h"

#include "gui/base/fonts.h"
#include "gui/base/hebrew_text.h"
#include "gui/base/message_box.h"
#include "gui/base/zoom_gestures.h"
#include "gui/book/book_nav_bar.h"
#include "gui/book/eng_scroll_view.h"
#include "gui/book/heb_scroll_view.h"
#include "gui/frame/child_frame.h"
#include "gui/frame/commands.h"
#include "gui/frame/tavlon_doc.h"
#include "gui/matrix/display_view_els.h"

#include "book/book_scroll.h"
#include "book/verse_reference.h"
#include "els/matrix_zoom.h"
#include "files/program_files.h"

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QResizeEvent>
#include <QScrollBar>
#include <QShortcut>
#include <QSplitter>
#include <QVBoxLayout>

#include <limits>
#include <utility>

namespace tavlon::gui {

namespace {

constexpr int kHeaderHeight = 30;
// A pixel size rather than a point size, so the labels' text height does not follow the screen's
// DPI within the fixed header row.
constexpr int kHeaderPixels = 20;

QFont HeaderFont(QFont font) {
    font.setPixelSize(kHeaderPixels);
    font.setBold(true);
    return font;
}

// A letter number the model can take; larger ones name no letter of either text.
int LetterNumber(qint64 n) {
    // Values outside the int range become -1, the same as a negative number: 5 stays 5, while
    // 3000000000 becomes -1.
    return n > std::numeric_limits<int>::max() || n < 0 ? -1 : static_cast<int>(n);
}

} // namespace

// fonts_ is built from hebrewLogFont_, which is declared before it and so is already set when this
// initialiser runs. document_ is null when the frame's document is not a CSourceDoc, and
// ShowHeader checks for that.
CConcordance::CConcordance(CChildFrame& frame, QWidget* parent)
    : QWidget(parent), document_(qobject_cast<CSourceDoc*>(frame.Document())),
      hebrewLogFont_(frame.Context().hebrewFont), fonts_(hebrewLogFont_) {
    // With no program files the model is never opened.
    if (const ProgramFiles* files = frame.Context().files) {
        // The corpus was checked at start-up; a viewer that cannot read it shows nothing.
        static_cast<void>(model_.Open(files->TanachDat().parent_path(), files->Tables()));
    }

    englishHeader_ = new QLabel;
    englishHeader_->setFont(HeaderFont(font()));
    hebrewHeader_ = new QLabel;
    // The Hebrew label uses the frame's Hebrew font and is right-aligned, mirroring the English
    // label on the left.
    hebrewHeader_->setFont(HeaderFont(FontFromLogFont(frame.Context().hebrewFont)));
    hebrewHeader_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* header = new QWidget;
    header->setFixedHeight(kHeaderHeight);
    auto* headerLayout = new QHBoxLayout(header);
    headerLayout->setContentsMargins(4, 0, 4, 0);
    headerLayout->addWidget(englishHeader_);
    headerLayout->addStretch();
    headerLayout->addWidget(hebrewHeader_);

    // The panes keep a reference to this viewer and call Refresh when they are resized. Refresh
    // returns early until both pointers are set.
    english_ = new CEngScrollView(*this);
    hebrew_ = new CHebScrollView(*this);
    splitter_ = new QSplitter(Qt::Horizontal);
    splitter_->setOpaqueResize(true); // both panes follow the bar while it is dragged
    splitter_->setChildrenCollapsible(false);
    splitter_->addWidget(english_);
    splitter_->addWidget(hebrew_);
    // Moving the bar changes both panes' widths, and with them where lines wrap, so the page has
    // to be laid out again.
    connect(splitter_, &QSplitter::splitterMoved, this, [this] { Refresh(); });

    navBar_ = new BookNavBar;
    connect(navBar_, &BookNavBar::BackClicked, this, &CConcordance::Back);
    connect(navBar_, &BookNavBar::ForwardClicked, this, &CConcordance::Forward);
    connect(navBar_, &BookNavBar::ReferenceEntered, this, &CConcordance::GoToReference);
    // A book number out of range is ignored. bookFirstVerse gives the global number of the book's
    // first verse.
    connect(navBar_, &BookNavBar::BookChosen, this, [this](int book) {
        if (book >= 0 && book < kBookCount)
            GoToVerse(static_cast<int>(model_.Tables().bookFirstVerse[book]));
    });
    // A chapter that FindReference cannot place (negative result) leaves the view where it is, and
    // the error text is dropped.
    connect(navBar_, &BookNavBar::ChapterChosen, this, [this](int chapter) {
        std::string error;
        const int verse = model_.FindReference({model_.CurrentBook(), chapter, 0}, error);
        if (verse >= 0)
            GoToVerse(verse);
    });
    // Keys typed in the place box go to the box, but paging and zoom keys work there too.
    navBar_->ReferenceBox()->installEventFilter(this);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(navBar_);
    layout->addWidget(header);
    layout->addWidget(splitter_, 1);

    auto* nextPane = new QShortcut(QKeySequence(Qt::Key_F6), this);
    // WidgetWithChildrenShortcut makes F6 work only while the focus is inside this viewer, so
    // several open viewers do not compete for the key.
    nextPane->setContext(Qt::WidgetWithChildrenShortcut);
    connect(nextPane, &QShortcut::activated, this, [this] { FocusNextPane(false); });
    auto* previousPane = new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F6), this);
    previousPane->setContext(Qt::WidgetWithChildrenShortcut);
    connect(previousPane, &QShortcut::activated, this, [this] { FocusNextPane(true); });

    // Focus given to the viewer goes to the English pane.
    setFocusProxy(english_);
    // Fills the labels and the navigation row from the model's starting place; navBar_ is already
    // set at this point.
    ShowHeader();
}

CConcordance::~CConcordance() = default;

QSize CConcordance::sizeHint() const {
    return {760, 520};
}

// Both panes draw the same lines, so the English viewport's height sets the count for both.
int CConcordance::VisibleLines() const {
    return tavlon::VisibleLines(english_->viewport()->height(), fonts_.lineHeight);
}

BookLayoutOptions CConcordance::LayoutOptions() const {
    // The text keeps a margin from the panes' edges and the scroll bar (BookFonts).
    BookLayoutOptions options;
    options.visibleLines = VisibleLines();
    // The viewport's width leaves out the always-on scroll bar, while the Hebrew pane has no bar
    // and uses its full width. The measuring lambdas capture this, not the fonts, so they use
    // whatever fonts_ is set to when they run, including after a zoom.
    options.english.width = english_->viewport()->width() - 2 * kPaneMargin;
    options.english.measure = [this](std::string_view text) { return fonts_.EnglishWidth(text); };
    options.hebrew.width = hebrew_->width() - 2 * kPaneMargin;
    options.hebrew.measure = [this](std::string_view text) { return fonts_.HebrewWidth(text); };
    return options;
}

// Laid out at most once between Refreshes; paint events, clicks and copying all read the same
// cached page.
const std::vector<VerseLayout>& CConcordance::Page() {
    if (!pageValid_) {
        page_ = model_.LayOutPage(LayoutOptions());
        pageValid_ = true;
    }
    return page_;
}

void CConcordance::Refresh() {
    // Cleared before the construction guard, so a call made while the panes are still being built
    // still invalidates the cache.
    pageValid_ = false;
    if (!english_ || !hebrew_)
        return; // still being built
    // Refresh sets the bar with its signals blocked, so this does not come back as a scroll
    // action.
    english_->ShowScrollPosition(model_.ScrollPosition());
    ShowHeader();
    english_->viewport()->update();
    hebrew_->update();
}

void CConcordance::ShowHeader() {
    englishHeader_->setText(QString::fromStdString(model_.EnglishBookName()));
    hebrewHeader_->setText(HebrewDrawingText(model_.HebrewBookName()));
    // The document records the shown book. The row gets the book, its chapter count, the chapter
    // of the top verse and whether back and forward are possible.
    if (document_)
        document_->SetCurrentBook(model_.CurrentBook());
    if (navBar_) {
        const int book = model_.CurrentBook();
        navBar_->ShowPlace(book, model_.ChapterCount(book),
                           model_.ReferenceOf(model_.TopVerse()).chapter, model_.CanGoBack(),
                           model_.CanGoForward());
    }
}

// The error text comes from whichever step failed, the parse or the lookup. A success clears any
// earlier error before moving.
bool CConcordance::GoToReference(const QString& text) {
    VerseReference ref;
    std::string error;
    int verse = -1;
    if (ParseVerseReference(text.toStdString(), ref, error))
        verse = model_.FindReference(ref, error);
    if (verse < 0) {
        navBar_->ShowError(QString::fromStdString(error));
        return false;
    }
    navBar_->ShowError({});
    return GoToVerse(verse);
}

void CConcordance::Back() {
    model_.Back();
    Refresh();
}

void CConcordance::Forward() {
    model_.Forward();
    Refresh();
}

void CConcordance::ChooseVerseAt(int y, bool extend) {
    const int verse = VerseAtLine(Page(), y / std::max(fonts_.lineHeight, 1));
    if (verse < 0)
        return;
    model_.SelectVerse(verse, extend);
    Refresh();
}

void CConcordance::ChooseChapter() {
    int first = 0, last = 0;
    if (!model_.ChapterVerses(model_.TopVerse(), first, last))
        return;
    // Selects the first verse alone, then extends to the last, so any earlier choice is replaced
    // by the whole chapter.
    model_.SelectVerse(first, false);
    model_.SelectVerse(last, true);
    Refresh();
}

void CConcordance::CopyVerses() {
    int first = model_.SelectionFirst(), last = model_.SelectionLast();
    if (!model_.HasSelection()) {
        // With nothing chosen, copies from the first to the last verse laid out on screen. An
        // empty page copies nothing.
        const std::vector<VerseLayout>& page = Page();
        if (page.empty())
            return;
        first = page.front().hint.verse;
        last = page.back().hint.verse;
    }
    QApplication::clipboard()->setText(QString::fromStdString(model_.VersesText(first, last)));
}

void CConcordance::SetZoom(int zoom) {
    zoom_ = ClampMatrixZoom(zoom);
    // A new zoom changes the line height and the text widths, so the fonts are rebuilt and the
    // page is laid out again.
    fonts_ = BookFonts(hebrewLogFont_, zoom_);
    Refresh();
}

bool CConcordance::HandleKey(QKeyEvent* event) {
    // Zoom keys are tested first, then the standard Copy, SelectAll, Back and Forward sequences,
    // and only then the plain keys.
    if (const std::optional<int> zoom = ZoomForKey(*event, zoom_)) {
        SetZoom(*zoom);
        return true;
    }
    if (event->matches(QKeySequence::Copy)) {
        CopyVerses();
        return true;
    }
    if (event->matches(QKeySequence::SelectAll)) {
        ChooseChapter();
        return true;
    }
    if (event->matches(QKeySequence::Back)) {
        Back();
        return true;
    }
    if (event->matches(QKeySequence::Forward)) {
        Forward();
        return true;
    }
    // triggerAction emits the bar's actionTriggered signal, so these keys scroll through
    // CEngScrollView::OnAction the same way mouse use of the bar does.
    QScrollBar* bar = english_->verticalScrollBar();
    switch (event->key()) {
    case Qt::Key_Up:
        bar->triggerAction(QAbstractSlider::SliderSingleStepSub);
        return true;
    case Qt::Key_Down:
        bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        return true;
    case Qt::Key_PageUp:
        bar->triggerAction(QAbstractSlider::SliderPageStepSub);
        return true;
    case Qt::Key_PageDown:
        bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
        return true;
    case Qt::Key_Home:
        bar->triggerAction(QAbstractSlider::SliderToMinimum);
        return true;
    case Qt::Key_End:
        bar->triggerAction(QAbstractSlider::SliderToMaximum);
        return true;
    case Qt::Key_Escape:
        model_.ClearSelection();
        Refresh();
        return true;
    default:
        return false;
    }
}

void CConcordance::FocusNextPane(bool backwards) {
    QWidget* const panes[] = {navBar_->ReferenceBox(), english_, hebrew_};
    constexpr int count = 3;
    int at = 1; // from outside the panes, F6 starts at the English pane's neighbour
    for (int i = 0; i < count; ++i)
        if (panes[i]->hasFocus())
            at = i;
    // Moves around the three-slot cycle. Forward from the Hebrew pane (2) gives (2 + 1) % 3 = 0,
    // the box. Backwards with none focused gives (1 + 2) % 3 = 0, the box as well.
    const int next = (at + (backwards ? count - 1 : 1)) % count;
    panes[next]->setFocus(backwards ? Qt::BacktabFocusReason : Qt::TabFocusReason);
}

bool CConcordance::eventFilter(QObject* watched, QEvent* event) {
    if (watched == navBar_->ReferenceBox() && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // The box keeps its own editing keys; pages and zoom still reach the panes.
        const bool paging = key->key() == Qt::Key_PageUp || key->key() == Qt::Key_PageDown;
        // Only Page Up, Page Down and zoom keys are taken from the box; every other key reaches
        // the line edit unchanged.
        if ((paging || ZoomForKey(*key, zoom_)) && HandleKey(key))
            return true;
    }
    return QWidget::eventFilter(watched, event);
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
    // An odd width gives the extra pixel to the Hebrew side: 761 splits into 380 and 381.
    splitter_->setSizes({width / 2, width - width / 2});
    Refresh();
}

QPrinter& CConcordance::Printer() {
    // Made on first use and kept, so choices made in the print, preview and page setup dialogs
    // carry over to later commands.
    if (!printer_)
        printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *printer_;
}

bool CConcordance::IsCommandEnabled(int commandId) const {
    // Only the three print commands are ever enabled, and only while the page has verses. Page()
    // may fill the cache, which is why the const is cast away.
    const bool shown = !const_cast<CConcordance*>(this)->Page().empty();
    return shown && (commandId == ID_FILE_PRINT || commandId == ID_FILE_PRINT_PREVIEW ||
                     commandId == ID_FILE_PRINT_SETUP);
}

void CConcordance::OnCommand(int commandId) {
    switch (commandId) {
    case ID_FILE_PRINT: {
        QPrintDialog dialog(&Printer(), this);
        if (dialog.exec() == QDialog::Accepted)
            PrintTo(Printer());
        break;
    }
    case ID_FILE_PRINT_PREVIEW: {
        QPrintPreviewDialog dialog(&Printer(), this);
        // The preview asks for its pages again on each change of its settings, and each request
        // prints the chapter anew on the preview's own printer.
        connect(&dialog, &QPrintPreviewDialog::paintRequested, this,
                [this](QPrinter* printer) { PrintTo(*printer); });
        dialog.exec();
        break;
    }
    case ID_FILE_PRINT_SETUP: {
        QPageSetupDialog dialog(&Printer(), this);
        dialog.exec();
        break;
    }
    default:
        break;
    }
}

QWidget* CreateConcordance(CChildFrame& frame) {
    // The viewer is created without a parent; the frame that asked for it places it.
    return new CConcordance(frame);
}

} // namespace tavlon::gui
