#include "gui/hebrew/setup_hebrew_input.h"

#include "gui/base/fonts.h"
#include "gui/hebrew/heb_input_wnd.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>

#include <optional>

namespace tavlon::gui {

namespace {

constexpr std::uint8_t kHebrewCharSet = 177;
constexpr std::uint8_t kFixedPitch = 1;
constexpr std::uint8_t kVariablePitch = 2;
constexpr std::int32_t kNormalWeight = 400;

// The record of the Hebrew face when it resolves to a scalable family that writes Hebrew: the
// face itself installed, or the family the program mapped it to. Qt falls back to some default
// family for an unknown face, so the resolved family must be one of those two.
std::optional<LogFont> HebrewFaceRecord() {
    const QString face = QString::fromLatin1(kHebrewFaceName);
    const QString resolved = QFontInfo(QFont(face)).family();
    const bool mapped = resolved.compare(face, Qt::CaseInsensitive) == 0 ||
                        QFont::substitutes(face).contains(resolved, Qt::CaseInsensitive);
    if (!mapped || !QFontDatabase::isScalable(resolved) ||
        !QFontDatabase::writingSystems(resolved).contains(QFontDatabase::Hebrew))
        return std::nullopt;
    LogFont record;
    record.SetFaceName(kHebrewFaceName);
    record.lfWeight = kNormalWeight;
    record.lfCharSet = kHebrewCharSet;
    record.lfPitchAndFamily = QFontDatabase::isFixedPitch(resolved) ? kFixedPitch : kVariablePitch;
    return record;
}

} // namespace

void SetupHebrewInput(CHebInputWnd* field, LogFont& out) {
    static LogFont kept; // for the whole run
    if (const auto record = HebrewFaceRecord())
        kept = *record;
    kept.lfHeight = 0;
    kept.lfWidth = 0;
    out = kept;
    field->SetFont(kept);
    field->SetupHebrewEditing();
}

void SetupTextInput(CHebInputWnd* field, const ImportedText& text, LogFont& out) {
    field->SetRightToLeft(text.RightToLeft());
    field->SetCharSet(text.font.lfCharSet);
    field->SetKeyMap(text.keyMap);
    LogFont fieldFont = text.font;
    if (!field->SetFont(fieldFont))
        field->setFont(FontFromLogFont(fieldFont));
    out = text.font;
    out.lfHeight = 0;
    out.lfWidth = 0;
}

} // namespace tavlon::gui
