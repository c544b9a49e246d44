// The help names menu commands as "Menu > Item"; each such path must be a command of the menus
// the main window really builds (its own menu and that of every kind of window), so the help
// never sends a reader to a command that is not there or is spelt otherwise.

#include "gui/support/app_fixture.h"
#include "gui/support/gui_test_env.h"

#include "gui/app/doc_templates.h"
#include "gui/app/main_frame.h"
#include "gui/app/menus.h"
#include "gui/app/tavlon_app.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QTest>
#include <QTextDocumentFragment>

#include <map>
#include <set>

using namespace tavlon;
using namespace tavlon::gui;

namespace {

// Menu title -> the items under it, as a reader sees them: no '&', no shortcut.
using MenuItems = std::map<QString, std::set<QString>>;

QString Shown(QString text) {
    text = text.section('\t', 0, 0);
    text.remove('&');
    return text.trimmed();
}

// "Item..." read as "Item" where a sentence runs on; one menu text ends in ",,," instead.
QString WithoutEllipsis(const QString& item) {
    return item.endsWith("...") || item.endsWith(",,,") ? item.chopped(3) : item;
}

void AddMenus(const QMenuBar* bar, MenuItems& items) {
    for (QAction* top : bar->actions()) {
        if (!top->menu())
            continue;
        auto& under = items[Shown(top->text())];
        for (QAction* action : top->menu()->actions())
            if (!action->isSeparator())
                under.insert(Shown(action->text()));
    }
}

// The "Menu > Item" paths of a page's text, in order, and those that name no real command.
struct PathCheck {
    QStringList found;
    QStringList wrong;
};

PathCheck CheckPaths(const QString& html, const MenuItems& menus) {
    const QString text = QTextDocumentFragment::fromHtml(html).toPlainText();
    static const QRegularExpression arrow("(\\w+)\\s*>\\s*");
    PathCheck check;
    for (auto match = arrow.globalMatch(text); match.hasNext();) {
        const auto m = match.next();
        const QString menu = m.captured(1);
        const QString rest = text.mid(m.capturedEnd()).section('\n', 0, 0);
        const auto items = menus.find(menu);
        QString item;
        if (items != menus.end()) {
            // The longest item the text goes on with, ending at a word's end.
            for (const QString& candidate : items->second)
                for (const QString& spelling : {candidate, WithoutEllipsis(candidate)}) {
                    if (!rest.startsWith(spelling) || spelling.size() <= item.size())
                        continue;
                    if (rest.size() == spelling.size() ||
                        !rest.at(spelling.size()).isLetterOrNumber())
                        item = candidate;
                }
        }
        if (item.isEmpty())
            check.wrong << menu + " > " + rest.left(40);
        else
            check.found << menu + " > " + item;
    }
    return check;
}

QStringList HelpPages() {
    return QDir(":/help").entryList({"*.html"}, QDir::Files, QDir::Name);
}

QString ReadPage(const QString& page) {
    QFile file(":/help/" + page);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

class HelpPathsTest : public QObject {
    Q_OBJECT
    test::GuiTestEnv env;

private slots:
    void everyMenuPathOfTheHelpIsAMenuCommand() {
        test::AppFixture fixture;
        if (!fixture.HasCorpus())
            QSKIP("no corpus");
        auto app = fixture.Start();
        QVERIFY(app);
        CMainFrame* frame = app->MainFrame();

        MenuItems menus;
        AddMenus(frame->menuBar(), menus);         // the main window's own menu
        for (int i = 0; i < kTemplateCount; ++i) { // and that of each kind of window
            QMenuBar bar;
            BuildMenuBar(&bar, app->Template(static_cast<TemplateIndex>(i)).resourceId,
                         [frame](int id) { return frame->Action(id); });
            AddMenus(&bar, menus);
        }
        QVERIFY(menus.count("Codes") && menus.at("Codes").count("Search Hebrew ELS..."));

        QStringList wrong;
        for (const QString& page : HelpPages())
            for (const QString& path : CheckPaths(ReadPage(page), menus).wrong)
                wrong << page + ": " + path;
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join('\n')));

        // The checker itself catches a path spelt wrong, a missing menu and an item of another
        // menu, and reads a path whose "..." the sentence left out.
        const PathCheck sample =
            CheckPaths("<p><span class=\"menu\">Codes &gt; Search Greek ELS...</span>, "
                       "Search &gt; Gematria, Tools &gt; Gematria and "
                       "<b>Tools &gt; Preferences</b> sets things.</p>",
                       menus);
        QCOMPARE(sample.wrong.size(), 3);
        QCOMPARE(sample.found, QStringList{"Tools > Preferences..."});
        app->ExitInstance();
    }

    void theQuickStartBeginsWithTheElsSearch() {
        // Without the program's menus: the first path the quick start names is the one the
        // reader needs first.
        const MenuItems menus{{"Codes", {"Search Hebrew ELS...", "Gematria"}},
                              {"Tools", {"Hebrew Keyboard"}}};
        const QString page = ReadPage("quick_start.html");
        QVERIFY(!page.isEmpty());
        const PathCheck check = CheckPaths(page, menus);
        QVERIFY(!check.found.isEmpty());
        QCOMPARE(check.found.first(), QString("Codes > Search Hebrew ELS..."));
        // ... and it comes before anything else on the page but the title.
        const QString text = QTextDocumentFragment::fromHtml(page).toPlainText();
        const QString firstParagraph =
            text.section("A Quick Start", 1).trimmed().section('\n', 0, 0);
        QVERIFY2(firstParagraph.contains("Codes > Search Hebrew ELS..."),
                 qPrintable(firstParagraph));
    }
};

QTEST_MAIN(HelpPathsTest)
#include "help_paths_test.moc"
