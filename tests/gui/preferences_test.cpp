// The Preferences dialog and the workspace background: what OK keeps, what Cancel puts back,
// and pictures that are missing or not pictures at all.

#include "gui/support/app_fixture.h"
#include "gui/support/gui_test_env.h"

#include "gui/app/main_frame.h"
#include "gui/app/mdi_client.h"
#include "gui/app/preferences_dialog.h"
#include "gui/app/settings.h"
#include "gui/app/tavlon_app.h"
#include "gui/widgets/tavlon_button.h"

#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QRadioButton>
#include <QSettings>
#include <QTest>
#include <QTimer>

using namespace tavlon;
using namespace tavlon::gui;

namespace {

QString WriteBmp(const QString& folder) {
    QImage image(8, 6, QImage::Format_RGB32);
    image.fill(QColor(10, 200, 30));
    const QString path = folder + "/tile.bmp";
    image.save(path, "BMP");
    return path;
}

QString BitmapValue() {
    return QSettings("Merrowind", "Tavlon").value("Bitmap").toString();
}

} // namespace

class PreferencesTest : public QObject {
    Q_OBJECT
    test::GuiTestEnv env;

private slots:
    void init() { env.ResetSettings(); }

    void okKeepsThePrescanDepthAndCancelPutsItBack() {
        std::atomic<int> depth{3};
        CPreferencesDlg dialog(depth);
        dialog.Prepare();
        QCOMPARE(dialog.PrescanField()->text(), QString("3"));
        QVERIFY(dialog.PrescanButton()->isChecked());

        // The radio buttons act at once; Cancel restores the depth that was in force.
        dialog.NoPrescanButton()->click();
        QCOMPARE(depth.load(), 0);
        QVERIFY(!dialog.PrescanField()->isEnabled());
        dialog.reject();
        QCOMPARE(depth.load(), 3);

        dialog.Prepare();
        dialog.PrescanField()->setText("7");
        dialog.accept();
        QCOMPARE(depth.load(), 7);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));

        // The edit shows the depth in force when the dialog opens again.
        depth = 5;
        dialog.Prepare();
        QCOMPARE(dialog.PrescanField()->text(), QString("5"));
    }

    void aNonNumberKeepsTheDialogOpen() {
        test::AppFixture fixture; // collects the message
        std::atomic<int> depth{3};
        CPreferencesDlg dialog(depth);
        dialog.Prepare();
        dialog.show();
        dialog.PrescanField()->setText("abc");
        dialog.accept();
        QCOMPARE(fixture.messages, QStringList{"Please enter a positive integer."});
        QVERIFY(dialog.isVisible());
        QCOMPARE(depth.load(), 3);
        dialog.PrescanField()->setText("-2");
        dialog.accept();
        QVERIFY(dialog.isVisible());
        dialog.reject();
    }

    void okWritesThePrescanAndTheBackground() {
        test::AppFixture fixture;
        if (!fixture.HasCorpus())
            QSKIP("no corpus");
        const QString bmp = WriteBmp(fixture.Home());
        auto app = fixture.Start();
        QVERIFY(app);
        CMainFrame* frame = app->MainFrame();
        CPreferencesDlg* dialog = frame->Preferences();

        dialog->Prepare();
        dialog->bitmapPath = bmp;
        dialog->PrescanField()->setText("9");
        dialog->accept();
        frame->ApplyPreferences();
        QCOMPARE(LoadPrescanDepth(), 9);
        QCOMPARE(app->prescanDepth.load(), 9);
        QCOMPARE(BitmapValue(), bmp);
        QVERIFY(frame->Workspace()->HasBitmap());
        QVERIFY(!frame->Workspace()->BackgroundColour().isValid());

        // "None" and OK: the picture goes at once and an empty value is kept.
        dialog->Prepare();
        dialog->NoneButton()->click();
        QCOMPARE(dialog->PathField()->text(), QString());
        dialog->accept();
        frame->ApplyPreferences();
        QVERIFY(!frame->Workspace()->HasBitmap());
        QCOMPARE(frame->Workspace()->BackgroundColour(), frame->Workspace()->WorkspaceColour());
        QVERIFY(QSettings("Merrowind", "Tavlon").contains("Bitmap"));
        QCOMPARE(BitmapValue(), QString());
        app->ExitInstance();
    }

    void aPictureThatIsGoneOrNotABmpGivesTheColourWithoutAMessage_data() {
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
        RegistryString(kBitmapValuePath).Set(path);
        auto app = fixture.Start();
        QVERIFY(app);
        CMdiClient* workspace = app->MainFrame()->Workspace();
        QVERIFY(!workspace->HasBitmap());
        QCOMPARE(workspace->BackgroundColour(), workspace->WorkspaceColour());
        QVERIFY(fixture.messages.isEmpty());
        app->ExitInstance();
    }

    void theRegistryValueIsWrittenOnlyWhenItChanges() {
        RegistryString value(kBitmapValuePath);
        QCOMPARE(value.Get(), QString());
        value.Set("/a.bmp");
        QCOMPARE(BitmapValue(), QString("/a.bmp"));
        // Written behind its back: an equal Set does not write again, a different one does.
        QSettings("Merrowind", "Tavlon").setValue("Bitmap", "/elsewhere.bmp");
        value.Set("/a.bmp");
        QCOMPARE(BitmapValue(), QString("/elsewhere.bmp"));
        value.Set("/b.bmp");
        QCOMPARE(BitmapValue(), QString("/b.bmp"));
        QCOMPARE(RegistryString(kBitmapValuePath).Get(), QString("/b.bmp"));
    }
};

QTEST_MAIN(PreferencesTest)
#include "preferences_test.moc"
