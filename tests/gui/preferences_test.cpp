// The Preferences dialog and the workspace background: what OK keeps, what Cancel puts back,
// the messages for bad numbers, how the dialog walks, sizes and places itself, and pictures that
// are missing, not pictures at all, or in another format than BMP.

#include "gui/support/app_fixture.h"
#include "gui/support/gui_test_env.h"

#include "gui/app/main_frame.h"
#include "gui/app/mdi_client.h"
#include "gui/app/preferences_dialog.h"
#include "gui/app/tavlon_app.h"
#include "gui/base/settings.h"
#include "gui/widgets/tavlon_button.h"

#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QLineEdit>
#include <QRadioButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace tavlon;
using namespace tavlon::gui;

namespace {

// Writes an 8×6 single-colour BMP into `folder` and returns its path. The save result is not
// checked here.
QString WriteBmp(const QString& folder) {
    QImage image(8, 6, QImage::Format_RGB32);
    image.fill(QColor(10, 200, 30));
    const QString path = folder + "/tile.bmp";
    image.save(path, "BMP");
    return path;
}

// Reads the stored value straight from QSettings, not through RegistryString, so the tests see
// what is actually in the store.
QString BitmapValue() {
    return QSettings("Merrowind", "Tavlon").value("Bitmap").toString();
}

} // namespace

class PreferencesTest : public QObject {
    Q_OBJECT
    test::GuiTestEnv env;

private slots:
    // Runs before each test and resets the stored settings, so a value written by one test does
    // not reach the next.
    void init() { env.ResetSettings(); }

    // The dialog reads and writes the shared atomic depth directly, which is why the tests check
    // `depth` itself.
    void okKeepsThePrescanDepthAndCancelPutsItBack() {
        std::atomic<int> depth{3};
        PreferencesDlg dialog(depth);
        // Prepare loads the depth in force into the field. The tests call it before every opening.
        dialog.Prepare();
        QCOMPARE(dialog.PrescanField()->text(), QString("3"));
        QVERIFY(dialog.PrescanButton()->isChecked());

        // The radio buttons act at once; Cancel restores the depth that was in force.
        dialog.NoPrescanButton()->click();
        // Choosing no prescan sets the depth to 0 at once and disables the depth field.
        QCOMPARE(depth.load(), 0);
        QVERIFY(!dialog.PrescanField()->isEnabled());
        dialog.reject();
        QCOMPARE(depth.load(), 3);

        dialog.Prepare();
        dialog.PrescanField()->setText("7");
        // accept parses the field into the shared depth.
        dialog.accept();
        QCOMPARE(depth.load(), 7);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));

        // The edit shows the depth in force when the dialog opens again.
        depth = 5;
        // The depth was changed outside the dialog, and Prepare reads it again.
        dialog.Prepare();
        QCOMPARE(dialog.PrescanField()->text(), QString("5"));
    }

    // Letters and a leading minus give the positive-integer message. Values above 2147483647, even
    // ones too large for any integer type, give the too-large message. The largest value, with
    // spaces around it, is accepted.
    void aBadNumberKeepsTheDialogOpenWithItsMessage_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message"); // empty: taken
        const QString notANumber = "Please enter a positive integer.";
        const QString tooLarge =
            "The number is too large. Please enter a number no larger than 2147483647.";
        QTest::newRow("letters") << "abc" << notANumber;
        QTest::newRow("negative") << "-2" << notANumber;
        QTest::newRow("digits and letters") << "12ab" << notANumber;
        QTest::newRow("one past the largest") << "2147483648" << tooLarge;
        QTest::newRow("beyond any integer") << "99999999999999999999999" << tooLarge;
        QTest::newRow("the largest") << " 2147483647 " << QString();
    }
    void aBadNumberKeepsTheDialogOpenWithItsMessage() {
        QFETCH(QString, text);
        QFETCH(QString, message);
        test::AppFixture fixture; // collects the message
        std::atomic<int> depth{3};
        PreferencesDlg dialog(depth);
        dialog.Prepare();
        // The dialog is shown so that isVisible can tell whether accept closed it.
        dialog.show();
        dialog.PrescanField()->setText(text);
        dialog.accept();
        // An empty message marks an accepted row: no message, the dialog is closed, and the depth
        // is INT_MAX.
        if (message.isEmpty()) {
            QVERIFY(fixture.messages.isEmpty());
            QVERIFY(!dialog.isVisible());
            QCOMPARE(depth.load(), std::numeric_limits<int>::max());
            return;
        }
        QCOMPARE(fixture.messages, QStringList{message});
        QVERIFY(dialog.isVisible());
        // A refused number leaves the depth at 3 and the dialog open, so it is closed here by
        // hand.
        QCOMPARE(depth.load(), 3);
        dialog.reject();
    }

    void tabWalksTheControlsFromTheTopDown() {
        std::atomic<int> depth{3};
        PreferencesDlg dialog(depth);
        dialog.Prepare();
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // The controls Tab reaches, in the order of the focus chain, from the first button.
        QList<QWidget*> chain;
        // Walks the focus chain once round, starting and ending at the None button. Only visible,
        // enabled widgets of this dialog that take Tab focus are kept.
        QWidget* widget = dialog.NoneButton();
        do {
            if ((widget->focusPolicy() & Qt::TabFocus) && widget->isVisible() &&
                widget->isEnabled() && widget->window() == &dialog)
                chain << widget;
            widget = widget->nextInFocusChain();
        } while (widget != dialog.NoneButton());
        // None, Browse, the radio group (one stop, at its checked button: the arrow keys move
        // inside it), the depth, OK, Cancel.
        QCOMPARE(chain.size(), 6);
        // With depth 3, Prepare checks the prescan button, so it is the radio group's one stop,
        // followed by the depth field.
        QCOMPARE(chain.mid(2, 2), (QList<QWidget*>{dialog.PrescanButton(), dialog.PrescanField()}));
        for (int i = 1; i < chain.size(); ++i) {
            const QRect before(chain[i - 1]->mapTo(&dialog, QPoint()), chain[i - 1]->size());
            const QRect after(chain[i]->mapTo(&dialog, QPoint()), chain[i]->size());
            // Two stops count as one row when their vertical ranges overlap. Then the next stop
            // must lie further right; otherwise it must lie lower.
            const bool sameRow = after.top() < before.bottom() && before.top() < after.bottom();
            QVERIFY2(
                sameRow ? after.left() > before.left() : after.top() > before.top(),
                qPrintable(chain[i]->objectName() + " " + chain[i]->metaObject()->className()));
        }
    }

    void itKeepsItsSizeAndOpensWhereItWasLeft() {
        QWidget frame;
        frame.setGeometry(100, 80, 600, 450);
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        std::atomic<int> depth{3};
        PreferencesDlg dialog(depth, &frame);

        dialog.Prepare();
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // A minimum size equal to the maximum size means the dialog has a fixed size.
        QCOMPARE(dialog.minimumSize(), dialog.maximumSize());
        QCOMPARE(dialog.size(), dialog.minimumSize());
        // The first opening: over the middle of the main window.
        const QPoint offset = dialog.frameGeometry().center() - frame.frameGeometry().center();
        // Centred within 40 pixels (Manhattan distance) of the main window's centre. The message
        // prints the offset when the check fails.
        QVERIFY2(offset.manhattanLength() < 40,
                 qPrintable(QString("%1,%2").arg(offset.x()).arg(offset.y())));

        const QPoint left(40, 60);
        dialog.move(left);
        // QTRY_COMPARE waits, since the window system may apply the move later.
        QTRY_COMPARE(dialog.pos(), left);
        dialog.reject();
        QVERIFY(!dialog.isVisible());
        // The main window moves; the dialog still opens where the user put it.
        frame.move(150, 120);
        // Reopening after the main window moved must keep the position the user chose, not centre
        // again.
        dialog.Prepare();
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QCOMPARE(dialog.pos(), left);
        const QSize size = dialog.size();
        dialog.PathField()->setText(QString(300, 'x')); // a long path does not widen it
        QCoreApplication::processEvents();
        // Events are processed first, so a layout change caused by the 300-character path would
        // show up in the size.
        QCOMPARE(dialog.size(), size);
        dialog.reject();
    }

    void thePictureFilterOffersEveryFormatQtReadsBmpFirst() {
        const QString first = PictureFileFilter().split(";;").first();
        // Takes the text after the first '(' and drops the closing ')', leaving the
        // space-separated patterns.
        const QString patterns = first.section('(', 1).chopped(1);
        QVERIFY(patterns.startsWith("*.bmp "));
        // Every format Qt's reader supports must appear as a lower-case pattern.
        for (const QByteArray& format : QImageReader::supportedImageFormats())
            QVERIFY2(patterns.split(' ').contains("*." + QString::fromLatin1(format).toLower()),
                     format.constData());

        // A picture in another format is shown as well, whatever its name says.
        QTemporaryDir folder;
        QImage image(5, 3, QImage::Format_RGB32);
        image.fill(Qt::red);
        QVERIFY(image.save(folder.filePath("tile.png"), "PNG"));
        // PNG data under a .bmp name: ReadPictureFile must go by the file's contents, not its
        // extension.
        QVERIFY(image.save(folder.filePath("png-inside.bmp"), "PNG"));
        for (const char* name : {"tile.png", "png-inside.bmp"}) {
            const QImage read = ReadPictureFile(folder.filePath(name));
            QCOMPARE(read.size(), QSize(5, 3));
            QCOMPARE(read.pixelColor(2, 1), QColor(Qt::red));
        }
    }

    void okWritesThePrescanAndTheBackground() {
        test::AppFixture fixture;
        // Starting the application needs the corpus, so the test is skipped without one.
        if (!fixture.HasCorpus())
            QSKIP("no corpus");
        const QString bmp = WriteBmp(fixture.Home());
        auto app = fixture.Start();
        QVERIFY(app);
        CMainFrame* frame = app->MainFrame();
        PreferencesDlg* dialog = frame->Preferences();

        dialog->Prepare();
        // The path is set directly, as Browse would set it.
        dialog->bitmapPath = bmp;
        dialog->PrescanField()->setText("9");
        dialog->accept();
        // ApplyPreferences carries the accepted values into the stored settings and the running
        // application, as the checks below show.
        frame->ApplyPreferences();
        QCOMPARE(LoadPrescanDepth(), 9);
        QCOMPARE(app->prescanDepth.load(), 9);
        QCOMPARE(BitmapValue(), bmp);
        QVERIFY(frame->Workspace()->HasBitmap());
        // While a picture is shown, the background colour is invalid.
        QVERIFY(!frame->Workspace()->BackgroundColour().isValid());

        // "None" and OK: the picture goes at once and an empty value is kept.
        dialog->Prepare();
        dialog->NoneButton()->click();
        QCOMPARE(dialog->PathField()->text(), QString());
        dialog->accept();
        frame->ApplyPreferences();
        QVERIFY(!frame->Workspace()->HasBitmap());
        QCOMPARE(frame->Workspace()->BackgroundColour(), frame->Workspace()->WorkspaceColour());
        // The key stays present with an empty value rather than being removed.
        QVERIFY(QSettings("Merrowind", "Tavlon").contains("Bitmap"));
        QCOMPARE(BitmapValue(), QString());
        app->ExitInstance();
    }

    void aPictureThatIsGoneOrNotABmpGivesTheColourWithoutAMessage_data() {
        // An empty row writes no file. The other rows write files that are not decodable BMPs.
        QTest::addColumn<QByteArray>("contents"); // empty: no file at all
        QTest::newRow("missing") << QByteArray();
        QTest::newRow("not a BMP") << QByteArray("GIF89a not a bitmap at all");
        QTest::newRow("BM header, then nothing") << QByteArray("BM\x10\0\0\0", 6);
        QTest::newRow("truncated") << QByteArray("BM\x46\0\0\0\0\0\0\0\x36\0\0\0\x28\0\0\0", 18);
    }
    void aPictureThatIsGoneOrNotABmpGivesTheColourWithoutAMessage() {
        QFETCH(QByteArray, contents);
        test::AppFixture fixture;
        if (!fixture.HasCorpus())
            QSKIP("no corpus");
        const QString path = fixture.Home() + "/background.bmp";
        if (!contents.isEmpty()) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(contents);
        }
        // Stored before Start, so the application reads this path as it starts up.
        RegistryString(kBitmapValuePath).Set(path);
        auto app = fixture.Start();
        QVERIFY(app);
        CMdiClient* workspace = app->MainFrame()->Workspace();
        // A bad or missing picture falls back to the workspace colour, and no message is given.
        QVERIFY(!workspace->HasBitmap());
        QCOMPARE(workspace->BackgroundColour(), workspace->WorkspaceColour());
        QVERIFY(fixture.messages.isEmpty());
        app->ExitInstance();
    }

    void theRegistryValueIsWrittenOnlyWhenItChanges() {
        RegistryString value(kBitmapValuePath);
        // After the reset in init, the value starts out empty.
        QCOMPARE(value.Get(), QString());
        value.Set("/a.bmp");
        QCOMPARE(BitmapValue(), QString("/a.bmp"));
        // Written behind its back: an equal Set does not write again, a different one does.
        QSettings("Merrowind", "Tavlon").setValue("Bitmap", "/elsewhere.bmp");
        // The stored value was changed behind RegistryString's back, yet it is left alone. So Set
        // compares against the value it last wrote, not against the store.
        value.Set("/a.bmp");
        QCOMPARE(BitmapValue(), QString("/elsewhere.bmp"));
        value.Set("/b.bmp");
        QCOMPARE(BitmapValue(), QString("/b.bmp"));
        // A fresh RegistryString reads the stored value back.
        QCOMPARE(RegistryString(kBitmapValuePath).Get(), QString("/b.bmp"));
    }
};

QTEST_MAIN(PreferencesTest)
#include "preferences_test.moc"
