#include "gui/app/start_hooks.h"

#include "gui/app/imported_search_hook.h"
#include "gui/app/main_frame.h"
#include "gui/app/mdi_client.h"
#include "gui/app/splash_wnd.h"
#include "gui/app/tavlon_app.h"
#include "gui/base/hebrew_text.h"
#include "gui/book/book_nav_bar.h"
#include "gui/book/book_viewer.h"
#include "gui/book/open_book.h"
#include "gui/dictionary/dictionary_dlg.h"
#include "gui/els/els_options_dlg.h"
#include "gui/els/search_els_view.h"
#include "gui/frame/child_frame.h"
#include "gui/frame/commands.h"
#include "gui/frame/frame_placement.h"
#include "gui/gematria/calendar_dlg.h"
#include "gui/gematria/gematria_view.h"
#include "gui/hebrew/heb_input_wnd.h"
#include "gui/help/help_window.h"
#include "gui/import/import_els_prop_sheet.h"
#include "gui/import/language_grid_ctrl.h"
#include "gui/import/p_page_imp_file.h"
#include "gui/import/p_page_imp_language.h"
#include "gui/matrix/display_view_els.h"
#include "gui/matrix/open_matrix.h"
#include "gui/significance/significance_dlg.h"
#include "gui/text_search/text_search.h"
#include "gui/widgets/report_list.h"
#include "gui/widgets/word_list_box.h"

#include "corpus/hebrew_letters.h"
#include "els/search_setup.h"
#include "import/code_page.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPixmap>
#include <QPointer>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tavlon::gui {

QStringList OpenableNames() {
    return {"main",         "keyboard",        "preferences", "about",         "help",
            "quickstart",   "importguide",     "splash",      "els",           "els-options",
            "els-range",    "els-results",     "matrix",      "matrix-zoomed", "book",
            "year-verse",   "gematria",        "concordance", "dictionary",    "select-import",
            "els-imported", "matrix-imported", "text-source", "import-wizard", "import-language",
            "significance", "calendar"};
}

namespace {

constexpr int kSignificanceShotControls = 100;
// The significance shot waits for its test to end.
constexpr int kSignificanceShotDelayMs = 20000;

// Opens an ELS search window and returns its view.
CSearchELSView* OpenElsWindow(CMainFrame* frame) {
    frame->RunCommand(ID_SEARCH_ELS);
    QMdiSubWindow* active = frame->Workspace()->activeSubWindow();
    return active ? qobject_cast<CSearchELSView*>(active->widget()) : nullptr;
}

// The words Torah and Moses searched over Genesis; then() runs once the results are listed.
void RunSampleSearch(CTavlonApp& app, CSearchELSView* view, std::function<void()> then) {
    view->WordList()->AddWord(std::string("\xFA\xE5\xF8\xE4")); // Torah
    view->WordList()->AddWord(std::string("\xEE\xF9\xE4"));     // Moses
    const std::vector<CorpusRange>& ranges = app.files->Tables().corpusRanges;
    if (const std::optional<int> genesis = RangeIndexOfName("genesis", ranges))
        SelectRange(view->Options(), *genesis, ranges);
    QObject::connect(
        view, &CSearchELSView::searchFinished, view, [then](int) { then(); },
        Qt::SingleShotConnection);
    view->BeginSearch();
}

} // namespace

namespace {

void OpenElsHook(CTavlonApp& app, CMainFrame* frame, const QString& openName) {
    CSearchELSView* view = OpenElsWindow(frame);
    if (!view)
        return;
    if (openName == "els-options" || openName == "els-range") {
        view->WordList()->AddWord(std::string("\xFA\xE5\xF8\xE4")); // Torah
        view->WordList()->AddWord(std::string("\xEE\xF9\xE4"));     // Moses
        auto* options = new ElsOptionsDlg(view->Options(), *view->WordList(),
                                          app.files->Tables().corpusRanges, view);
        options->setAttribute(Qt::WA_DeleteOnClose);
        options->open();
        if (openName == "els-range")
            QTimer::singleShot(300, options, [options] { options->EditWord(0); });
    } else if (openName == "els-results") {
        RunSampleSearch(app, view, [] {});
    } else if (openName == "significance") {
        // The sample search tested against a few letter-shuffled Genesis texts; the dialog
        // leaves the window's result list and search buttons in view.
        QPointer<CSearchELSView> guard(view);
        RunSampleSearch(app, view, [guard] {
            if (!guard || !guard->ListedSearch())
                return;
            SignificanceQuery query = *guard->ListedSearch();
            query.controls = kSignificanceShotControls;
            query.seed = 2026;
            auto* dialog = new SignificanceDlg(std::move(query), guard);
            dialog->setAttribute(Qt::WA_DeleteOnClose);
            dialog->move(guard->mapToGlobal(QPoint(0, guard->height() / 3)));
            dialog->show();
        });
    } else if (openName == "matrix" || openName == "matrix-zoomed") {
        QPointer<CSearchELSView> guard(view);
        const bool zoomed = openName == "matrix-zoomed";
        RunSampleSearch(app, view, [guard, zoomed] {
            if (!guard || guard->Results().empty())
                return;
            CDisplayViewELS* matrix =
                OpenElsMatrix(guard->Frame(), guard->Results().front(), guard->ClickFirst(),
                              guard->ClickLast(), guard->ListedDescription());
            if (matrix && zoomed)
                matrix->SetZoom(ZoomedIn(ZoomedIn(matrix->Zoom())), false);
        });
    }
}

// The first chapter of Genesis from Tanach.dat as a UTF-8 text, a verse to a line, written to
// path; false when either file cannot be used.
bool WriteGenesisAsUtf8(const std::filesystem::path& tanach, const QString& path) {
    QFile in(QString::fromStdString(tanach.string()));
    if (!in.open(QIODevice::ReadOnly))
        return false;
    const QByteArray letters = in.read(1815); // Genesis 1
    std::string text;
    for (int i = 0; i < letters.size(); ++i) {
        const auto b = static_cast<std::uint8_t>(letters[i]);
        if (i > 0 && (b & kVerseStartBit))
            text += '\n';
        else if (i > 0 && (b & kWordStartBit))
            text += ' ';
        text += static_cast<char>(StreamByteToHebrew(b));
    }
    text += '\n';
    const std::string utf8 = CodePageToUtf8(text, kHebrewCharSet);
    QFile out(path);
    return out.open(QIODevice::WriteOnly) &&
           out.write(utf8.data(), static_cast<qint64>(utf8.size())) ==
               static_cast<qint64>(utf8.size());
}

// The import wizard with a source picked and a title typed. import-wizard: Genesis 1 saved as
// UTF-8, read as Hebrew, on the settings page with its preview of the letters to be kept.
// import-language: a licence text the system ships (else the program's own Tanach.idx) read as
// English, on the language page.
void OpenImportHook(CTavlonApp& app, CMainFrame* frame, const QString& openName) {
    if (!app.files)
        return;
    CImpELSPropSheet sheet(app.files->LanguagesFolder(), app.files->ImportsFolder(), frame);
    QTemporaryDir folder;
    QString source = folder.filePath("genesis-utf8.txt");
    const bool hebrew =
        openName == "import-wizard" && WriteGenesisAsUtf8(app.files->TanachDat(), source);
    if (!hebrew) {
        source = "/usr/share/common-licenses/GPL-3";
        if (!QFileInfo::exists(source))
            source = QString::fromStdString(app.files->TanachIdx().string());
    }
    sheet.chooseFile = [source](ImportFileChoice) { return source; };
    sheet.FilePage()->ChooseLanguage(hebrew ? "hebrew" : "english");
    sheet.FilePage()->OnImportFile();
    sheet.FilePage()->TitleBox()->setText(hebrew ? "Genesis (UTF-8)"
                                                 : "GNU General Public License");
    if (hebrew)
        sheet.Tabs()->setCurrentIndex(2);
    if (openName == "import-language") {
        sheet.Tabs()->setCurrentIndex(1);
        QTimer::singleShot(500, &sheet, [&sheet] {
            LanguageGridCtrl* grid = sheet.LanguagePage()->Grid();
            sheet.LanguagePage()->Activate(); // the scan's marks
            grid->scrollToItem(grid->item(LanguageGridCtrl::RowOf('a'), 0),
                               QAbstractItemView::PositionAtTop);
        });
    }
    sheet.exec();
}

// Exodus 20 in both panes, gone to through the place box, in a window large enough to read
// several verses.
void OpenBookHook(CTavlonApp& app, CMainFrame* frame) {
    CConcordance* view = OpenBook(app.Context());
    auto* window = view ? qobject_cast<QMdiSubWindow*>(view->parentWidget()) : nullptr;
    if (window)
        window->resize(frame->Workspace()->width() * 4 / 5, frame->Workspace()->height() * 9 / 10);
    if (view) {
        view->NavBar()->ReferenceBox()->setText("Exod 20:1");
        view->GoToReference(view->NavBar()->ReferenceBox()->text());
    }
}

// A search window opened by its command, made large, with its sample search running: the word
// YHWH (value 26) in the gematria window, Moses and Aaron in both languages in the text search.
void OpenStudyHook(CMainFrame* frame, const QString& openName) {
    const bool gematria = openName == "gematria";
    frame->RunCommand(gematria ? ID_GEMATRIA : ID_TEXT_SEARCH);
    QMdiSubWindow* window = frame->Workspace()->activeSubWindow();
    if (!window)
        return;
    window->resize(frame->Workspace()->width() * 3 / 4, frame->Workspace()->height() * 9 / 10);
    const std::string moses = "\xEE\xF9\xE4", aaron = "\xE0\xE4\xF8\xEF";
    if (auto* view = qobject_cast<CGematriaView*>(window->widget()); view && gematria) {
        view->Input()->SetText(ReverseString("\xE9\xE4\xE5\xE4"));
        view->ValueField()->setText("26");
        view->BeginSearch();
    } else if (auto* search = qobject_cast<CTextSearch*>(window->widget())) {
        for (const char* term : {"Moses", "Aaron"}) {
            search->EnglishField()->setText(term);
            search->AddEnglishTerm();
        }
        for (const std::string& term : {moses, aaron}) {
            search->HebrewField()->SetText(ReverseString(term));
            search->AddHebrewTerm();
        }
        search->Search();
    }
}

// An ELS window and its Calendar Conversions dialog with a date typed, showing the Hebrew date
// and the word it would put into the window's field.
void OpenCalendarHook(CMainFrame* frame) {
    OpenElsWindow(frame);
    auto* dialog = new CalendarDlg(frame);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->YearField()->setText("2023");
    dialog->MonthField()->setText("9");
    dialog->DayField()->setText("16");
    dialog->open();
}

// An ELS window, then the dictionary with a few translations entered (never saved: the program
// ends without closing it), one of them sent to the search window.
void OpenDictionaryHook(CTavlonApp& app, CMainFrame* frame) {
    OpenElsWindow(frame);
    frame->RunCommand(ID_DICTIONARY);
    auto* dialog = qobject_cast<CDictionaryDlg*>(app.dictionaryDialog.data());
    if (!dialog)
        return;
    // Beside the search window, as far to the lower right as the screen allows.
    const QRect beside(frame->geometry().center(), dialog->frameGeometry().size());
    dialog->move(FitOnScreen(beside, dialog->screen()->availableGeometry()).topLeft());
    const std::pair<const char*, const char*> rows[] = {{"father", "\xE0\xE1"},
                                                        {"mother", "\xE0\xED"},
                                                        {"peace", "\xF9\xEC\xE5\xED"},
                                                        {"light", "\xE0\xE5\xF8"}};
    for (const auto& [english, hebrew] : rows) {
        dialog->HebrewField()->SetText(ReverseString(hebrew));
        dialog->EnglishBox()->setText(english);
        dialog->AddTranslation();
    }
    dialog->List()->SelectRow(2);
    // Once the dictionary has been activated and knows the search window as its target.
    QTimer::singleShot(500, dialog, [dialog] { dialog->SendToWindow(); });
}

} // namespace

bool RunStartHooks(CTavlonApp& app, const QString& openName, const QString& screenshotPath,
                   int delayMs) {
    if (!openName.isEmpty() && !OpenableNames().contains(openName))
        return false;
    CMainFrame* frame = app.MainFrame();
    if (openName == "significance")
        delayMs = std::max(delayMs, kSignificanceShotDelayMs);
    if (!screenshotPath.isEmpty()) {
        // A bare X server has no window manager to maximize the window; fill the screen so
        // the picture shows the window as a desktop would.
        if (QScreen* screen = QGuiApplication::primaryScreen(); screen && frame->isMaximized())
            frame->setGeometry(screen->availableGeometry());
        QTimer::singleShot(delayMs, qApp, [screenshotPath] {
            QScreen* screen = QGuiApplication::primaryScreen();
            const QPixmap shot = screen ? screen->grabWindow(0) : QPixmap();
            if (shot.isNull() || !shot.save(screenshotPath, "PNG"))
                std::fprintf(stderr, "tavlon: could not save the screen to %s\n",
                             screenshotPath.toLocal8Bit().constData());
            QApplication::exit(shot.isNull() ? 1 : 0);
        });
    }
    // Modal dialogs run their own loop, so they are opened from the event loop.
    QTimer::singleShot(300, frame, [&app, frame, openName] {
        if (openName == "keyboard")
            frame->RunCommand(ID_HEBREW_KEYBOARD);
        else if (openName == "preferences")
            frame->RunCommand(ID_PREFERENCES);
        else if (openName == "about")
            frame->RunCommand(ID_APP_ABOUT);
        else if (openName == "help")
            frame->RunCommand(ID_HELP_CONTENTS);
        else if (openName == "quickstart")
            frame->RunCommand(ID_QUICK_START);
        else if (openName == "importguide")
            HelpWindow::ShowHelpContext(kImportGuideContext, frame);
        else if (openName == "splash")
            SplashWnd::ShowSplash(frame);
        else if (openName == "select-import" || openName == "els-imported" ||
                 openName == "matrix-imported" || openName == "text-source")
            OpenImportedSearchHook(frame, openName);
        else if (openName.startsWith("els") || openName.startsWith("matrix") ||
                 openName == "significance")
            OpenElsHook(app, frame, openName);
        else if (openName == "book")
            OpenBookHook(app, frame);
        else if (openName == "year-verse")
            frame->RunCommand(ID_YEAR_VERSE);
        else if (openName == "calendar")
            OpenCalendarHook(frame);
        else if (openName == "gematria" || openName == "concordance")
            OpenStudyHook(frame, openName);
        else if (openName.startsWith("import-"))
            OpenImportHook(app, frame, openName);
        else if (openName == "dictionary")
            OpenDictionaryHook(app, frame);
    });
    return true;
}

} // namespace tavlon::gui
