// The Hebrew input field: typing through the key map, editing right to left, the posted
// notifications, the keys it leaves to its owner, and where it draws its text.

#include "gui/base/fonts.h"
#include "gui/hebrew/heb_input_wnd.h"
#include "gui/hebrew/setup_hebrew_input.h"
#include "gui/support/gui_test_env.h"

#include <QDialog>
#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

using tavlon::LogFont;
using tavlon::gui::CHebInputWnd;
using tavlon::gui::SetupHebrewInput;

namespace {

// A window with a Hebrew field set up as the search windows set theirs up, and a line edit
// after it in the tab order.
struct Form {
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    CHebInputWnd* field = new CHebInputWnd(window.get());
    QLineEdit* next = new QLineEdit(window.get());
    LogFont logFont;

    Form() {
        auto* layout = new QVBoxLayout(window.get());
        layout->addWidget(field);
        layout->addWidget(next);
        SetupHebrewInput(field, logFont);
        window->resize(240, 80);
        window->show();
        window->activateWindow();
        (void)QTest::qWaitForWindowActive(window.get());
        field->setFocus();
    }
};

// A group of columns of the field's client area that hold ink (any pixel but the background),
// gaps narrower than a letter joined.
struct InkRun {
    int left;
    int right;
    int Width() const { return right - left + 1; }
};

QList<InkRun> InkRuns(CHebInputWnd* field, int letterWidth) {
    const QImage image = field->grab().toImage();
    const QRect client = field->contentsRect();
    const QRgb background = field->palette().color(QPalette::Base).rgb();
    QList<InkRun> runs;
    for (int x = client.left(); x <= client.right(); ++x) {
        bool ink = false;
        for (int y = client.top(); y <= client.bottom() && !ink; ++y)
            ink = image.pixel(x, y) != background;
        if (!ink)
            continue;
        if (!runs.isEmpty() && x - runs.back().right <= letterWidth)
            runs.back().right = x;
        else
            runs.append({x, x});
    }
    return runs;
}

} // namespace

class HebInputTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void setUpGivesHebrewFontAndKeepsLastGoodRecord();
    void typedKeysEnterHebrewLetters_data();
    void typedKeysEnterHebrewLetters();
    void editingRightToLeft_data();
    void editingRightToLeft();
    void clickFocusesWithoutMovingCaret();
    void oneQueuedNotificationPerCharacter();
    void setTextNotifiesPerCharacterAndKeepsCaret();
    void enterIsTheOwnersOkAndTabLeavesTheField();
    void firstLetterIsDrawnAtTheRightEdge();

private:
    std::unique_ptr<tavlon::test::GuiTestEnv> env_;
};

void HebInputTest::initTestCase() {
    env_ = std::make_unique<tavlon::test::GuiTestEnv>();
}

void HebInputTest::setUpGivesHebrewFontAndKeepsLastGoodRecord() {
    CHebInputWnd field;
    LogFont out;
    out.lfHeight = 99;
    SetupHebrewInput(&field, out);
    QCOMPARE(out.FaceName(), std::string("Netextmo"));
    QCOMPARE(out.lfHeight, 0);
    QCOMPARE(out.lfWidth, 0);
    QVERIFY(field.Model().RightToLeft());
    // The field draws at its line height in a family that writes Hebrew.
    QVERIFY(field.LineHeight() > 0);
    const QFontInfo info(field.font());
    QVERIFY(QFontDatabase::writingSystems(info.family()).contains(QFontDatabase::Hebrew));
    QVERIFY(std::abs(QFontMetrics(field.font()).height() - field.LineHeight()) <= 2);

    // With the face no longer mapped, the record of the last good look-up is kept.
    QFont::removeSubstitutions("Netextmo");
    LogFont again;
    CHebInputWnd other;
    SetupHebrewInput(&other, again);
    tavlon::gui::MapProgramFaces();
    QCOMPARE(again, out);
}

void HebInputTest::typedKeysEnterHebrewLetters_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QByteArray>("logical");
    QTest::newRow("t c d") << "tcd" << QByteArray("\xE0\xE1\xE2");
    QTest::newRow("upper case alike") << "TCD" << QByteArray("\xE0\xE1\xE2");
    QTest::newRow("final letters have keys") << "lo;i." << QByteArray("\xEA\xED\xF3\xEF\xF5");
    QTest::newRow("Q, W and a digit give spaces") << "tqw7" << QByteArray("\xE0   ");
    QTest::newRow("system Hebrew layout letters")
        << QString::fromUtf8("\xD7\x93\xD7\xAA") << QByteArray("\xE3\xFA"); // dalet, tav
    QTest::newRow("other non-ASCII gives a space")
        << QString::fromUtf8("\xC3\xA9") << QByteArray(" ");
}

void HebInputTest::typedKeysEnterHebrewLetters() {
    QFETCH(QString, typed);
    QFETCH(QByteArray, logical);
    Form form;
    for (const QChar ch : typed) {
        if (ch.unicode() < 0x80) {
            QTest::keyClick(form.field, char(ch.unicode()));
        } else { // as a system keyboard layout delivers it
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
            QCoreApplication::sendEvent(form.field, &press);
        }
    }
    QCOMPARE(QByteArray::fromStdString(form.field->LogicalText()), logical);
    // Drawing order is the reverse in a right-to-left field.
    QByteArray drawing = logical;
    std::reverse(drawing.begin(), drawing.end());
    QCOMPARE(QByteArray::fromStdString(form.field->Text()), drawing);
}

void HebInputTest::editingRightToLeft_data() {
    // After typing t c d the text is drawn gimel bet aleph, the caret at its left end.
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<QByteArray>("drawn");
    QTest::addColumn<int>("caret");
    using K = Qt::Key;
    QTest::newRow("Backspace takes the letter right of the caret")
        << QList<int>{K::Key_Backspace} << QByteArray("\xE1\xE0") << 2;
    QTest::newRow("Delete at the left end does nothing")
        << QList<int>{K::Key_Delete} << QByteArray("\xE2\xE1\xE0") << 3;
    QTest::newRow("Right, Backspace")
        << QList<int>{K::Key_Right, K::Key_Backspace} << QByteArray("\xE2\xE0") << 1;
    QTest::newRow("Right, Delete takes the letter left of the caret")
        << QList<int>{K::Key_Right, K::Key_Delete} << QByteArray("\xE1\xE0") << 2;
    QTest::newRow("Home, Delete takes the first letter typed")
        << QList<int>{K::Key_Home, K::Key_Delete} << QByteArray("\xE2\xE1") << 0;
    QTest::newRow("Home, Backspace does nothing")
        << QList<int>{K::Key_Home, K::Key_Backspace} << QByteArray("\xE2\xE1\xE0") << 0;
    QTest::newRow("Left past the end stays")
        << QList<int>{K::Key_Left, K::Key_Up, K::Key_PageDown} << QByteArray("\xE2\xE1\xE0") << 3;
    QTest::newRow("Home, Left, insert v")
        << QList<int>{K::Key_Home, K::Key_Left, K::Key_V} << QByteArray("\xE2\xE1\xE4\xE0") << 2;
    QTest::newRow("overwrite at Home replaces aleph")
        << QList<int>{K::Key_Insert, K::Key_Home, K::Key_V} << QByteArray("\xE2\xE1\xE4") << 1;
    QTest::newRow("overwrite at the end extends at the left")
        << QList<int>{K::Key_Insert, K::Key_V} << QByteArray("\xE4\xE2\xE1\xE0") << 4;
}

void HebInputTest::editingRightToLeft() {
    QFETCH(QList<int>, keys);
    QFETCH(QByteArray, drawn);
    QFETCH(int, caret);
    Form form;
    QTest::keyClicks(form.field, "tcd");
    for (const int key : keys) {
        const char ascii = key >= Qt::Key_A && key <= Qt::Key_Z ? char('a' + key - Qt::Key_A) : 0;
        if (ascii)
            QTest::keyClick(form.field, ascii);
        else
            QTest::keyClick(form.field, Qt::Key(key));
    }
    QCOMPARE(QByteArray::fromStdString(form.field->Text()), drawn);
    QCOMPARE(int(form.field->Model().Caret()), caret);
}

void HebInputTest::clickFocusesWithoutMovingCaret() {
    Form form;
    QTest::keyClicks(form.field, "tcd");
    form.next->setFocus();
    QVERIFY(!form.field->hasFocus());
    // Clicked where the caret would stand at index 0.
    QTest::mouseClick(form.field, Qt::LeftButton, {}, QPoint(form.field->width() - 3, 5));
    QVERIFY(form.field->hasFocus());
    QCOMPARE(int(form.field->Model().Caret()), 3);
}

void HebInputTest::oneQueuedNotificationPerCharacter() {
    Form form;
    QList<QByteArray> seen; // the text as each notification finds it
    QObject::connect(form.field, &CHebInputWnd::characterNotified, form.field,
                     [&] { seen << QByteArray::fromStdString(form.field->LogicalText()); });

    QTest::keyClick(form.field, 't');
    QVERIFY(seen.isEmpty()); // posted, not sent
    QTest::keyClick(form.field, 'q');
    QCoreApplication::processEvents();
    QCOMPARE(seen, (QList<QByteArray>{"\xE0 ", "\xE0 "}));

    // Moving the caret is not a character; every Backspace is, even on an empty field.
    seen.clear();
    QTest::keyClick(form.field, Qt::Key_Left);
    QTest::keyClick(form.field, Qt::Key_Home);
    QTest::keyClick(form.field, Qt::Key_End);
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(form.field, Qt::Key_Backspace);
    QCoreApplication::processEvents();
    QCOMPARE(seen.size(), 3);
    QVERIFY(form.field->Text().empty());

    // Clear is the owner's own step and tells nobody.
    QTest::keyClick(form.field, 't');
    form.field->Clear();
    QCoreApplication::processEvents();
    QCOMPARE(seen.size(), 4);
}

void HebInputTest::setTextNotifiesPerCharacterAndKeepsCaret() {
    Form form;
    QTest::keyClicks(form.field, "tc");
    QCoreApplication::processEvents();
    QSignalSpy spy(form.field, &CHebInputWnd::characterNotified);
    form.field->SetText("\xE4\xE3\xE2\xE1\xE0");
    QCOMPARE(spy.count(), 0);
    QCoreApplication::processEvents();
    QCOMPARE(spy.count(), 5);
    QCOMPARE(int(form.field->Model().Caret()), 2);
    QCOMPARE(QByteArray::fromStdString(form.field->LogicalText()),
             QByteArray("\xE0\xE1\xE2\xE3\xE4"));
}

void HebInputTest::enterIsTheOwnersOkAndTabLeavesTheField() {
    // In a dialog the field's Enter is the owner's OK alone: the default button does not act
    // as well, and the dialog stays open. Escape is left to the dialog.
    QDialog dialog;
    auto* field = new CHebInputWnd(&dialog);
    auto* next = new QLineEdit(&dialog);
    auto* ok = new QPushButton("OK", &dialog);
    ok->setDefault(true);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(field);
    layout->addWidget(next);
    layout->addWidget(ok);
    QSignalSpy okSpy(field, &CHebInputWnd::okCommand);
    QSignalSpy defaultSpy(ok, &QPushButton::clicked);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    dialog.activateWindow();
    field->setFocus();

    QTest::keyClick(field, Qt::Key_Return);
    QTest::keyClick(field, Qt::Key_Enter);
    QCOMPARE(okSpy.count(), 2);
    QCOMPARE(defaultSpy.count(), 0);
    QVERIFY(dialog.isVisible());
    QVERIFY(field->Text().empty());

    QTest::keyClick(field, Qt::Key_Tab);
    QVERIFY(next->hasFocus());
    QVERIFY(field->Text().empty());

    field->setFocus();
    QTest::keyClick(field, Qt::Key_Escape);
    QVERIFY(!dialog.isVisible());
    QVERIFY(field->Text().empty());
}

void HebInputTest::firstLetterIsDrawnAtTheRightEdge() {
    // Typed: bet, six spaces, three alephs. Drawn right to left, the single bet stands at the
    // right edge and the three alephs far left of it. Drawing that lets the bidi algorithm
    // reorder the text swaps the two groups.
    Form form;
    form.field->resize(240, form.field->height());
    QTest::keyClicks(form.field, "cqqqqqqttt");
    form.next->setFocus(); // no caret in the picture
    QCOMPARE(QByteArray::fromStdString(form.field->Text()), QByteArray("\xE0\xE0\xE0      \xE1"));

    const QRect client = form.field->contentsRect();
    const int letterWidth = QFontMetrics(form.field->font()).horizontalAdvance(QChar(0x05D0));
    QList<InkRun> runs = InkRuns(form.field, letterWidth);
    QCOMPARE(runs.size(), 2);
    QVERIFY2(runs[1].right >= client.right() - 2 && runs[1].Width() <= letterWidth + 1,
             qPrintable(QString("right group %1..%2, client ends at %3")
                            .arg(runs[1].left)
                            .arg(runs[1].right)
                            .arg(client.right())));
    QVERIFY(runs[0].Width() > 2 * letterWidth);

    // Left to right, the same drawn text starts at the left edge, alephs first.
    form.field->SetRightToLeft(false);
    runs = InkRuns(form.field, letterWidth);
    QCOMPARE(runs.size(), 2);
    QVERIFY(runs[0].left <= client.left() + 2 && runs[0].Width() > 2 * letterWidth);
    QVERIFY(runs[1].Width() <= letterWidth + 1);

    if (qEnvironmentVariableIsSet("TAVLON_GALLERY_DIR")) {
        form.field->SetRightToLeft(true);
        form.field->SetText("\xE4\xE3\xE2\xE1\xE0"); // he dalet gimel bet aleph, as drawn
        form.field->setFocus();
        tavlon::test::SaveToGallery(form.field, "heb_field");
    }
}

QTEST_MAIN(HebInputTest)
#include "heb_input_test.moc"
