// The on-screen Hebrew keyboard: its keys reach the field in the active slot (and nothing
// else), its Enter is the field owner's OK, and its letter-name tips can be turned off.

#include "gui/hebrew/heb_input_wnd.h"
#include "gui/hebrew/heb_key_button.h"
#include "gui/hebrew/heb_keyboard_dlg.h"
#include "gui/hebrew/key_faces.h"
#include "gui/hebrew/setup_hebrew_input.h"
#include "gui/support/gui_test_env.h"

#include <QCheckBox>
#include <QHelpEvent>
#include <QImage>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolTip>
#include <QVBoxLayout>

#include <memory>
#include <string>

using tavlon::LogFont;
using tavlon::gui::CHebInputWnd;
using tavlon::gui::CHebKeyboardDlg;
using tavlon::gui::HebKeyButton;

namespace {

// A search window with two Hebrew fields, and the keyboard typing into the slot.
struct Desk {
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    CHebInputWnd* first = new CHebInputWnd(window.get());
    QPointer<CHebInputWnd> second = new CHebInputWnd(window.get());
    QPointer<CHebInputWnd> slot;
    QPointer<CHebKeyboardDlg> keyboard = new CHebKeyboardDlg(&slot);

    Desk() {
        auto* layout = new QVBoxLayout(window.get());
        layout->addWidget(first);
        layout->addWidget(second);
        LogFont logFont;
        tavlon::gui::SetupHebrewInput(first, logFont);
        tavlon::gui::SetupHebrewInput(second, logFont);
        window->show();
        keyboard->show();
        (void)QTest::qWaitForWindowExposed(keyboard);
    }
    ~Desk() { delete keyboard; }

    QAbstractButton* Key(const QString& name) const {
        auto* key = keyboard->findChild<QAbstractButton*>(name);
        if (!key)
            qFatal("no key %s", qPrintable(name));
        return key;
    }
    void Click(const QString& name) const { QTest::mouseClick(Key(name), Qt::LeftButton); }
};

QByteArray Logical(const CHebInputWnd* field) {
    return QByteArray::fromStdString(field->LogicalText());
}

bool TipShownFor(QWidget* key) {
    QToolTip::hideText();
    const QPoint centre = key->rect().center();
    QHelpEvent event(QEvent::ToolTip, centre, key->mapToGlobal(centre));
    QCoreApplication::sendEvent(key, &event);
    return QToolTip::isVisible() && QToolTip::text() == key->toolTip();
}

// The box of the letter's ink on a key face: pixels where the letter's deep blue clearly shows
// through (the cap, its skirt and the grey Latin label are near-neutral).
QRect LetterInk(const QPixmap& face) {
    const QImage image = face.toImage().convertToFormat(QImage::Format_ARGB32);
    QRect ink;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = image.pixel(x, y);
            if (qAlpha(c) == 255 && qBlue(c) - qRed(c) > 30)
                ink |= QRect(x, y, 1, 1);
        }
    return ink;
}

} // namespace

class HebKeyboardTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { env_ = std::make_unique<tavlon::test::GuiTestEnv>(); }
    void keysTypeIntoTheFieldInTheSlotOnly();
    void everyLetterKeyTypesTheLetterOnItsFace();
    void noFieldOrDeletedFieldIgnoresKeys();
    void enterIsTheOkOfTheActiveField();
    void letterNameTips();
    void tipsCanBeTurnedOffAndOn();
    void navigationWorksWithTipsOff();
    void everyLetterSitsInsideItsKey();

private:
    std::unique_ptr<tavlon::test::GuiTestEnv> env_;
};

void HebKeyboardTest::keysTypeIntoTheFieldInTheSlotOnly() {
    Desk desk;
    desk.slot = desk.second;
    desk.Click("key_T");
    QVERIFY(desk.second->Text().empty()); // posted, not sent
    QCoreApplication::processEvents();
    QCOMPARE(Logical(desk.second), QByteArray("\xE0"));
    QVERIFY(desk.first->Text().empty());

    // The plain keys: Q and W and the space bar type spaces; Backspace takes the last letter.
    for (const char* name : {"key_Q", "key_W", "key_Space", "key_C", "key_Backspace"})
        desk.Click(name);
    QCoreApplication::processEvents();
    QCOMPARE(Logical(desk.second), QByteArray("\xE0   "));

    // The slot now names the other field: the keys follow it.
    desk.slot = desk.first;
    desk.Click("key_D");
    QCoreApplication::processEvents();
    QCOMPARE(Logical(desk.first), QByteArray("\xE2"));
    QCOMPARE(Logical(desk.second), QByteArray("\xE0   "));
}

void HebKeyboardTest::everyLetterKeyTypesTheLetterOnItsFace() {
    Desk desk;
    desk.slot = desk.first;
    const auto keys = desk.keyboard->findChildren<HebKeyButton*>();
    QCOMPARE(keys.size(), 27);
    for (HebKeyButton* key : keys) {
        desk.first->Clear();
        QTest::mouseClick(key, Qt::LeftButton);
        QCoreApplication::processEvents();
        QVERIFY2(desk.first->Text() == std::string(1, char(key->Letter())),
                 qPrintable(key->Caption()));
    }
}

void HebKeyboardTest::noFieldOrDeletedFieldIgnoresKeys() {
    Desk desk;
    for (const char* name : {"key_T", "key_Backspace", "key_Enter"})
        desk.Click(name); // an empty slot
    QCoreApplication::processEvents();

    desk.slot = desk.second;
    desk.Click("key_T");
    delete desk.second.data(); // with its key still on the way
    QVERIFY(desk.slot.isNull());
    for (const char* name : {"key_T", "key_Space", "key_Backspace", "key_Enter"})
        desk.Click(name);
    QCoreApplication::processEvents();
    QVERIFY(desk.first->Text().empty());
    QVERIFY(desk.keyboard);
}

void HebKeyboardTest::enterIsTheOkOfTheActiveField() {
    Desk desk;
    desk.slot = desk.second;
    QSignalSpy secondOk(desk.second, &CHebInputWnd::okCommand);
    QSignalSpy firstOk(desk.first, &CHebInputWnd::okCommand);
    desk.window->activateWindow(); // the user worked in the search window last
    QVERIFY(QTest::qWaitForWindowActive(desk.window.get()));
    desk.Click("key_Enter");
    QCOMPARE(secondOk.count(), 1);
    QCOMPARE(firstOk.count(), 0);
    // The field had the focus of its window for the OK; the keyboard is active again.
    QCOMPARE(desk.window->focusWidget(), desk.second.data());
    QVERIFY(QTest::qWaitForWindowActive(desk.keyboard));
}

void HebKeyboardTest::letterNameTips() {
    Desk desk;
    const std::pair<const char*, const char*> tips[] = {{"key_E", "Kuf"},
                                                        {"key_T", "Aleph"},
                                                        {"key_G", "Ayn"},
                                                        {"key_SC", "Pei Sofit"},
                                                        {"key_M", "TSadi"},
                                                        {"key_COMMA", "Tav"},
                                                        {"key_PERIOD", "TSadi Sofit"},
                                                        {"key_Q", ""},
                                                        {"key_Enter", ""}};
    for (const auto& [name, tip] : tips)
        QCOMPARE(desk.Key(name)->toolTip(), QString(tip));

    tavlon::test::SaveToGallery(desk.keyboard, "heb_keyboard");
}

void HebKeyboardTest::tipsCanBeTurnedOffAndOn() {
    Desk desk;
    auto* box = desk.keyboard->findChild<QCheckBox*>("showTooltips");
    QVERIFY(box && box->isChecked());
    QAbstractButton* key = desk.Key("key_R");
    QVERIFY(TipShownFor(key));
    QCOMPARE(QToolTip::text(), QString("Resh"));

    // Off: the tip that is showing goes (with the toolkit's short fade), and no key shows one.
    box->click();
    QVERIFY(!desk.keyboard->ShowTooltips());
    QTRY_VERIFY(!QToolTip::isVisible());
    QVERIFY(!TipShownFor(key));
    QVERIFY(!TipShownFor(desk.Key("key_T")));

    box->click();
    QVERIFY(TipShownFor(key));
    QCOMPARE(QToolTip::text(), QString("Resh"));
    QToolTip::hideText();
}

void HebKeyboardTest::navigationWorksWithTipsOff() {
    Desk desk;
    desk.slot = desk.first;
    QSignalSpy ok(desk.first, &CHebInputWnd::okCommand);
    desk.keyboard->SetShowTooltips(false);
    desk.keyboard->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(desk.keyboard));

    // Space presses the focused key; Enter is the keyboard's Enter whichever key has the focus.
    desk.Key("key_W")->setFocus();
    QTest::keyClick(desk.keyboard->focusWidget(), Qt::Key_Space);
    QTest::keyClick(desk.keyboard->focusWidget(), Qt::Key_Return);
    QTest::keyClick(desk.keyboard->focusWidget(), Qt::Key_Tab);
    QCOMPARE(desk.keyboard->focusWidget(), desk.Key("key_E"));
    QTest::keyClick(desk.keyboard->focusWidget(), Qt::Key_Space);
    QTest::keyClick(desk.keyboard->focusWidget(), Qt::Key_Return);
    QCoreApplication::processEvents();
    QCOMPARE(Logical(desk.first), QByteArray(" \xF7"));
    QCOMPARE(ok.count(), 2);

    // Escape closes the keyboard, which deletes itself.
    QTest::keyClick(desk.keyboard->focusWidget(), Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(desk.keyboard.isNull());
}

// The letters with a descender (qof and the final forms) reached the key's lower edge; every
// letter, up or down, now keeps clear of the last rows of its key and of its sides.
void HebKeyboardTest::everyLetterSitsInsideItsKey() {
    Desk desk;
    const QByteArray descenders("\xF7\xEF\xEA\xF3\xF5"); // qof, final nun, kaf, pe, tsadi
    int descendersSeen = 0;
    for (HebKeyButton* key : desk.keyboard->findChildren<HebKeyButton*>()) {
        const QSize size = key->size();
        for (const bool down : {false, true}) {
            const QRect ink =
                LetterInk(tavlon::gui::KeyFace(key->Caption(), key->Letter(), down, size));
            const QString where = QString("%1 %2: ink %3,%4 %5x%6 in %7x%8")
                                      .arg(key->Caption(), down ? "down" : "up")
                                      .arg(ink.x())
                                      .arg(ink.y())
                                      .arg(ink.width())
                                      .arg(ink.height())
                                      .arg(size.width())
                                      .arg(size.height());
            QVERIFY2(!ink.isEmpty(), qPrintable(where));
            QVERIFY2(ink.bottom() < size.height() - 6, qPrintable(where));
            QVERIFY2(ink.left() >= 4 && ink.right() < size.width() - 4, qPrintable(where));
            if (descenders.contains(char(key->Letter()))) {
                // Still a letter one reads at a glance, not shrunk to fit.
                QVERIFY2(ink.height() >= size.height() / 3, qPrintable(where));
                descendersSeen += down ? 0 : 1;
            }
        }
    }
    QCOMPARE(descendersSeen, 5);
}

QTEST_MAIN(HebKeyboardTest)
#include "heb_keyboard_test.moc"
