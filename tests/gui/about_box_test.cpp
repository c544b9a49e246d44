// The About box names the product in bold on its first line, and OK (also Enter) closes it.

#include "gui/app/about_box.h"
#include "gui/support/gui_test_env.h"
#include "gui/widgets/tavlon_button.h"

#include <QLabel>
#include <QTextCursor>
#include <QTextDocument>
#include <QtTest>

using tavlon::gui::AboutBox;

// Each slot builds its own AboutBox; the env_ member lives as long as the test object, so it
// outlasts every box built here.
class AboutBoxTest : public QObject {
    Q_OBJECT
    tavlon::test::GuiTestEnv env_;

private slots:
    void textStartsWithTheProductNameInBold() {
        AboutBox box;
        QCOMPARE(box.windowTitle(), QString("About Tavlon"));
        QTextDocument shown;
        // The label holds rich text, so it is parsed into a document: the tags then drop out of
        // the plain text and the fonts of single characters can be queried.
        shown.setHtml(box.TextLabel()->text());
        const QString plain = shown.toPlainText();
        QVERIFY2(plain.startsWith("Tavlon\n"), qPrintable(plain));
        QVERIFY(plain.contains("2.3"));
        QTextCursor cursor(&shown);
        // A cursor reports the format of the character just before it, so position 1 reads the
        // first letter of the name.
        cursor.setPosition(1);
        QCOMPARE(cursor.charFormat().fontWeight(), int(QFont::Bold));
        // For "Tavlon\n...", indexOf gives 6 and the cursor goes to 8, so it reads the character
        // at 7, the first of the second line.
        cursor.setPosition(plain.indexOf('\n') + 2);
        QVERIFY(cursor.charFormat().fontWeight() < int(QFont::Bold));

        if (qEnvironmentVariableIsSet("TAVLON_GALLERY_DIR")) {
            box.show();
            QVERIFY(QTest::qWaitForWindowExposed(&box));
            tavlon::test::SaveToGallery(&box, "about_box");
        }
    }

    void okAndEnterClose_data() {
        QTest::addColumn<bool>("byKey");
        QTest::newRow("OK clicked") << false;
        QTest::newRow("Enter") << true;
    }
    void okAndEnterClose() {
        QFETCH(bool, byKey);
        AboutBox box;
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        // Being the default button is what lets Enter press OK, so the Enter row relies on this.
        QVERIFY(box.OkButton()->isDefault());
        if (byKey)
            QTest::keyClick(&box, Qt::Key_Return);
        else
            QTest::mouseClick(box.OkButton(), Qt::LeftButton);
        QCOMPARE(box.result(), int(QDialog::Accepted));
        QVERIFY(!box.isVisible());
    }
};

QTEST_MAIN(AboutBoxTest)
#include "about_box_test.moc"
