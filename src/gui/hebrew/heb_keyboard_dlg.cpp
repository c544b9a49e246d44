#include "gui/hebrew/heb_keyboard_dlg.h"

#include "gui/hebrew/heb_input_wnd.h"
#include "gui/hebrew/heb_key_button.h"
#include "gui/hebrew/key_faces.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QToolTip>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <span>

namespace tavlon::gui {

namespace {

// The layout is kept in dialog units, two pixels a unit each way: a 19 x 18 key is a 38 x 36
// cap, large enough for its letter to read at a glance.
constexpr double kUnitX = 2.0;
constexpr double kUnitY = 2.0;
constexpr int kMargin = 8;
constexpr int kWidthUnits = 261;
constexpr int kHeightUnits = 73;

int PixelX(int units) {
    return static_cast<int>(std::lround(units * kUnitX));
}
int PixelY(int units) {
    return static_cast<int>(std::lround(units * kUnitY));
}

QRect UnitRect(int x, int y, int width, int height) {
    const int left = PixelX(x);
    const int top = PixelY(y);
    return {kMargin + left, kMargin + top, PixelX(x + width) - left, PixelY(y + height) - top};
}

struct LetterKeySpec {
    const char* caption;
    char code;           // the character the key types
    std::uint8_t letter; // the letter on its face: what the Hebrew key map makes of `code`
    const char* tip;
};

// A row of letter keys, 19 x 18 units each, every 20 units from `left`.
struct LetterRow {
    int left;
    int top;
    std::span<const LetterKeySpec> keys;
};

constexpr int kKeyWidth = 19;
constexpr int kKeyHeight = 18;
constexpr int kKeyPitch = 20;

constexpr LetterKeySpec kTopLetters[] = {
    {"E", 'e', 0xF7, "Kuf"},       {"R", 'r', 0xF8, "Resh"}, {"T", 't', 0xE0, "Aleph"},
    {"Y", 'y', 0xE8, "Tet"},       {"U", 'u', 0xE5, "Vav"},  {"I", 'i', 0xEF, "Nun Sofit"},
    {"O", 'o', 0xED, "Mem Sofit"}, {"P", 'p', 0xF4, "Pei"},
};
constexpr LetterKeySpec kMiddleLetters[] = {
    {"A", 'a', 0xF9, "Shin"},       {"S", 's', 0xE3, "Dalet"}, {"D", 'd', 0xE2, "Gimel"},
    {"F", 'f', 0xEB, "Kaf"},        {"G", 'g', 0xF2, "Ayn"},   {"H", 'h', 0xE9, "Yud"},
    {"J", 'j', 0xE7, "Chet"},       {"K", 'k', 0xEC, "Lamed"}, {"L", 'l', 0xEA, "Kaf Sofit"},
    {"SC", ';', 0xF3, "Pei Sofit"},
};
constexpr LetterKeySpec kBottomLetters[] = {
    {"Z", 'z', 0xE6, "Zayn"},  {"X", 'x', 0xF1, "Samech"},  {"C", 'c', 0xE1, "Bet"},
    {"V", 'v', 0xE4, "Hei"},   {"B", 'b', 0xF0, "Nun"},     {"N", 'n', 0xEE, "Mem"},
    {"M", 'm', 0xF6, "TSadi"}, {"COMMA", ',', 0xFA, "Tav"}, {"PERIOD", '.', 0xF5, "TSadi Sofit"},
};

constexpr LetterRow kTopRow{40, 1, kTopLetters};
constexpr LetterRow kMiddleRow{6, 20, kMiddleLetters};
constexpr LetterRow kBottomRow{16, 39, kBottomLetters};

// The Qt key of a character the keyboard types: letters, ";", ",", "." and the space have
// Qt keys equal to their upper-case ASCII codes.
int QtKeyOf(char code) {
    return code >= 'a' && code <= 'z' ? Qt::Key_A + (code - 'a') : static_cast<int>(code);
}

// Plain keys leave Enter to the window's default button, so Enter always means the Enter key
// of the keyboard, whichever button has the focus.
QPushButton* PlainKey(const QString& caption, const QString& name, const QRect& geometry,
                      QWidget* parent) {
    auto* button = new PlainKeyButton(caption, parent);
    button->setObjectName(name);
    button->setGeometry(geometry);
    return button;
}

} // namespace

CHebKeyboardDlg::CHebKeyboardDlg(QPointer<CHebInputWnd>* activeSlot, QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint),
      activeSlot_(activeSlot) {
    setObjectName("HebKeyboard");
    setWindowTitle("Hebrew Keyboard");
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    // Created in the keyboard's reading order, so Tab walks the keys row by row.
    auto* q = PlainKey("Q", "key_Q", UnitRect(0, kTopRow.top, kKeyWidth, kKeyHeight), this);
    connect(q, &QPushButton::clicked, this, [this] { PostKey(Qt::Key_Q, "q"); });
    auto* w = PlainKey("W", "key_W", UnitRect(20, kTopRow.top, kKeyWidth, kKeyHeight), this);
    connect(w, &QPushButton::clicked, this, [this] { PostKey(Qt::Key_W, "w"); });
    AddLetterKeys(kTopRow);

    auto* backspace =
        PlainKey("Backspace", "key_Backspace", UnitRect(216, kTopRow.top, 45, kKeyHeight), this);
    connect(backspace, &QPushButton::clicked, this,
            [this] { PostKey(Qt::Key_Backspace, QString(QChar(8))); });

    AddLetterKeys(kMiddleRow);
    auto* enter =
        PlainKey("Enter", "key_Enter", UnitRect(211, kMiddleRow.top, 50, kKeyHeight), this);
    enter->setDefault(true);
    connect(enter, &QPushButton::clicked, this, &CHebKeyboardDlg::OnEnter);

    AddLetterKeys(kBottomRow);

    auto* space = PlainKey(QString(), "key_Space", UnitRect(48, 58, 116, 14), this);
    space->setAccessibleName("Space");
    connect(space, &QPushButton::clicked, this, [this] { PostKey(Qt::Key_Space, " "); });

    showTooltipsBox_ = new QCheckBox("Show Tooltips", this);
    showTooltipsBox_->setObjectName("showTooltips");
    // As wide as its text needs, kept inside the window's right margin.
    QRect boxRect = UnitRect(201, 62, 58, 10);
    boxRect.setWidth(std::max(boxRect.width(), showTooltipsBox_->sizeHint().width()));
    boxRect.moveRight(std::min(boxRect.right(), kMargin + PixelX(kWidthUnits) - 1));
    showTooltipsBox_->setGeometry(boxRect);
    showTooltipsBox_->setChecked(true);
    connect(showTooltipsBox_, &QCheckBox::toggled, this, &CHebKeyboardDlg::SetShowTooltips);
    SetShowTooltips(true);

    setFixedSize(PixelX(kWidthUnits) + 2 * kMargin, PixelY(kHeightUnits) + 2 * kMargin);
}

void CHebKeyboardDlg::SetShowTooltips(bool show) {
    showTooltips_ = show;
    if (showTooltipsBox_->isChecked() != show)
        showTooltipsBox_->setChecked(show);
    for (const LetterKey& key : letterKeys_)
        key.button->setToolTip(show ? key.tip : QString());
    if (!show)
        QToolTip::hideText();
}

template <typename Row> void CHebKeyboardDlg::AddLetterKeys(const Row& row) {
    int x = row.left;
    for (const LetterKeySpec& spec : row.keys) {
        auto* key = new HebKeyButton(QString::fromLatin1(spec.caption), spec.letter,
                                     UnitRect(0, 0, kKeyWidth, kKeyHeight).size(), this);
        key->move(UnitRect(x, row.top, kKeyWidth, kKeyHeight).topLeft());
        const QString text(QChar::fromLatin1(spec.code));
        const int qtKey = QtKeyOf(spec.code);
        connect(key, &QAbstractButton::clicked, this,
                [this, qtKey, text] { PostKey(qtKey, text); });
        letterKeys_.push_back({key, QString::fromLatin1(spec.tip)});
        x += kKeyPitch;
    }
}

CHebInputWnd* CHebKeyboardDlg::ActiveField() const {
    return activeSlot_ ? activeSlot_->data() : nullptr;
}

void CHebKeyboardDlg::PostKey(int qtKey, const QString& text) {
    // Posted, not sent: the field takes the key after the click that made it, like a typed key.
    if (CHebInputWnd* field = ActiveField())
        QCoreApplication::postEvent(field,
                                    new QKeyEvent(QEvent::KeyPress, qtKey, Qt::NoModifier, text));
}

void CHebKeyboardDlg::OnEnter() {
    if (CHebInputWnd* field = ActiveField())
        field->SendOk();
    activateWindow();
}

} // namespace tavlon::gui
