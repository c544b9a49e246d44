// The help window opens the page of each topic, and the pages hang together: every link of
// every page leads to a page (and an anchor) that exists, and the contents reach every page.

#include "gui/help/help_window.h"
#include "gui/support/gui_test_env.h"
#include "gui/widgets/tavlon_button.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTextBrowser>
#include <QtTest>

using tavlon::gui::HelpTopic;
using tavlon::gui::HelpWindow;

// Registering HelpTopic with the meta-type system lets the data table of topicOpensItsPage hold it
// in a column and lets QFETCH read it back.
Q_DECLARE_METATYPE(HelpTopic)

namespace {

// An unreadable or missing resource gives an empty string, so a later contains() check on it fails
// instead of the test stopping at the read.
QString ReadResource(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

// Gives file names without the folder, sorted by name, of the html pages built into the :/help
// resource folder.
QStringList HelpPages() {
    return QDir(":/help").entryList({"*.html"}, QDir::Files, QDir::Name);
}

} // namespace

class HelpWindowTest : public QObject {
    Q_OBJECT
    tavlon::test::GuiTestEnv env_;

private slots:
    // Deletes the shared help window after each test, so the next one starts with a new window and
    // an empty history; deleting a null pointer does nothing.
    void cleanup() { delete HelpWindow::Instance(); }

    void topicOpensItsPage_data() {
        QTest::addColumn<HelpTopic>("topic");
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("heading");
        QTest::newRow("contents") << HelpTopic::Contents << "index.html"
                                  << "Tavlon Help";
        QTest::newRow("quick start") << HelpTopic::QuickStart << "quick_start.html"
                                     << "A Quick Start";
        QTest::newRow("import guide") << HelpTopic::ImportGuide << "import_guide.html"
                                      << "Importing a text for ELS searches";
    }
    // The heading passes either as the first text of the page or as a line of its own further
    // down. A second ShowHelp for the contents must return the same window and move it to
    // index.html.
    void topicOpensItsPage() {
        QFETCH(HelpTopic, topic);
        QFETCH(QString, page);
        QFETCH(QString, heading);
        QWidget owner;
        HelpWindow* window = HelpWindow::ShowHelp(topic, &owner);
        QVERIFY(window);
        QVERIFY(window->isVisible());
        QCOMPARE(window->windowTitle(), QString("Tavlon Help"));
        QCOMPARE(window->Browser()->source(), QUrl("qrc:/help/" + page));
        QVERIFY(window->Browser()->toPlainText().startsWith(heading) ||
                window->Browser()->toPlainText().contains("\n" + heading + "\n"));
        // Every help command uses the one window.
        QCOMPARE(HelpWindow::ShowHelp(HelpTopic::Contents), window);
        QCOMPARE(window->Browser()->source(), QUrl("qrc:/help/index.html"));
    }

    void helpContextChoosesThePage_data() {
        QTest::addColumn<int>("context");
        QTest::addColumn<QString>("page");
        QTest::newRow("import guide") << tavlon::gui::kImportGuideContext << "import_guide.html";
        // A context of zero and an unknown one (9) both fall back to the contents page.
        QTest::newRow("zero") << 0 << "index.html";
        QTest::newRow("unknown") << 9 << "index.html";
    }
    void helpContextChoosesThePage() {
        QFETCH(int, context);
        QFETCH(QString, page);
        HelpWindow* window = HelpWindow::ShowHelpContext(context);
        QCOMPARE(window->Browser()->source(), QUrl("qrc:/help/" + page));
    }

    // Each href is resolved against the page's own qrc URL, and ":" plus the resolved path is the
    // resource path. For example, "quick_start.html#start" on index.html becomes
    // :/help/quick_start.html, and that file must contain name="start". Only name= anchors are
    // found this way, not id=.
    void everyLinkLeadsToAPageThatExists() {
        const QStringList pages = HelpPages();
        QVERIFY(pages.contains("index.html"));
        QSet<QString> linkedFromContents;
        // Only double-quoted href values are seen; a single-quoted or unquoted link is not
        // checked.
        const QRegularExpression href("href\\s*=\\s*\"([^\"]*)\"");
        for (const QString& page : pages) {
            const QString html = ReadResource(":/help/" + page);
            QVERIFY2(html.contains(R"(<meta charset="utf-8">)"), qPrintable(page));
            const QUrl base("qrc:/help/" + page);
            for (const QRegularExpressionMatch& m : href.globalMatch(html)) {
                const QString link = m.captured(1);
                const QString where = page + ": " + link;
                // Pages link only to each other: nothing outside the program.
                QVERIFY2(!link.isEmpty() && QUrl(link).isRelative(), qPrintable(where));
                const QUrl target = base.resolved(QUrl(link));
                const QString path = ":" + target.path();
                QVERIFY2(QFile::exists(path), qPrintable(where));
                if (target.hasFragment()) {
                    const QString anchor = "name=\"" + target.fragment() + "\"";
                    QVERIFY2(ReadResource(path).contains(anchor), qPrintable(where));
                }
                // Only the links of index.html count as the contents. The folder and the fragment
                // are stripped, so the names compare with those HelpPages gives.
                if (page == "index.html")
                    linkedFromContents.insert(QFileInfo(target.path()).fileName());
            }
        }
        // Every page other than the contents must be linked from index.html itself; a page reached
        // only through another page fails.
        for (const QString& page : pages)
            QVERIFY2(page == "index.html" || linkedFromContents.contains(page),
                     qPrintable("not in the contents: " + page));
    }

    void hebrewExamplesAreShownAsHebrew() {
        HelpWindow* window = HelpWindow::ShowHelp(HelpTopic::QuickStart);
        const QString text = window->Browser()->toPlainText();
        QVERIFY(text.contains(QString::fromUtf8("תורה")));
        // A replacement character in the text would mean some bytes of the page did not decode as
        // UTF-8.
        QVERIFY(!text.contains(QChar::ReplacementCharacter));
        tavlon::test::SaveToGallery(window, "help_quick_start");
        // ShowHelp reuses the one window, so the same pointer can be saved again after it moves to
        // the contents.
        HelpWindow::ShowHelp(HelpTopic::Contents);
        tavlon::test::SaveToGallery(window, "help_contents");
    }

    // The disabled Back button at the start relies on cleanup deleting the window, because a kept
    // window would still hold the history of earlier tests.
    void backForwardAndContentsButtons() {
        HelpWindow* window = HelpWindow::ShowHelp(HelpTopic::QuickStart);
        QVERIFY(!window->BackButton()->isEnabled());
        QTest::mouseClick(window->ContentsButton(), Qt::LeftButton);
        QCOMPARE(window->Browser()->source(), QUrl("qrc:/help/index.html"));
        QVERIFY(window->BackButton()->isEnabled());
        QTest::mouseClick(window->BackButton(), Qt::LeftButton);
        QCOMPARE(window->Browser()->source(), QUrl("qrc:/help/quick_start.html"));
        QVERIFY(window->ForwardButton()->isEnabled());
        QTest::mouseClick(window->ForwardButton(), Qt::LeftButton);
        QCOMPARE(window->Browser()->source(), QUrl("qrc:/help/index.html"));
    }
};

QTEST_MAIN(HelpWindowTest)
#include "help_window_test.moc"
