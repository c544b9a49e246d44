/*
 * Reads and writes settings through QSettings, opening a fresh store for each call and syncing
 * after each write. Integer settings go through ReadInt, so a missing or non-numeric value becomes
 * the setting's default or, for the frame placement, no placement at all. The profile functions
 * use an INI file in user scope. RegistryString uses the organisation's native settings store
 * instead, which is a separate place.
 */
#include "gui/base/settings.h"

#include <QSettings>

#include <memory>

namespace tavlon::gui {
namespace {

constexpr const char* kOrganization = "Merrowind";
constexpr const char* kApplication = "Tavlon";

// A missing key and a value that toInt cannot convert both give nothing; the caller picks the
// fallback.
std::optional<int> ReadInt(QSettings& settings, const SettingKey& setting) {
    const QVariant value = settings.value(setting.key);
    if (!value.isValid())
        return std::nullopt;
    bool ok = false;
    const int number = value.toInt(&ok);
    if (!ok)
        return std::nullopt;
    return number;
}

} // namespace

std::unique_ptr<QSettings> OpenProfile() {
    return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, kOrganization,
                                       kApplication);
}

std::optional<FramePlacement> LoadFramePlacement() {
    auto profile = OpenProfile();
    const auto status = ReadInt(*profile, kFrameStatusSetting);
    const auto top = ReadInt(*profile, kFrameTopSetting);
    const auto left = ReadInt(*profile, kFrameLeftSetting);
    const auto bottom = ReadInt(*profile, kFrameBottomSetting);
    const auto right = ReadInt(*profile, kFrameRightSetting);
    // All five must read as numbers; one missing or unreadable value discards the whole placement.
    if (!status || !top || !left || !bottom || !right)
        return std::nullopt;
    FramePlacement placement;
    switch (*status) {
    case static_cast<int>(ShowState::Maximized):
        placement.showState = ShowState::Maximized;
        break;
    case static_cast<int>(ShowState::Minimized):
        placement.showState = ShowState::Minimized;
        break;
    // Any other status number, such as 0 or 7, is read as Normal.
    default:
        placement.showState = ShowState::Normal;
        break;
    }
    placement.top = *top;
    placement.left = *left;
    placement.bottom = *bottom;
    placement.right = *right;
    return placement;
}

void SaveFramePlacement(const FramePlacement& placement) {
    auto profile = OpenProfile();
    profile->setValue(kFrameStatusSetting.key, static_cast<int>(placement.showState));
    profile->setValue(kFrameTopSetting.key, placement.top);
    profile->setValue(kFrameLeftSetting.key, placement.left);
    profile->setValue(kFrameBottomSetting.key, placement.bottom);
    profile->setValue(kFrameRightSetting.key, placement.right);
    profile->sync();
}

int LoadPrescanDepth() {
    auto profile = OpenProfile();
    const auto depth = ReadInt(*profile, kPrescanSetting);
    // A stored -1 gives the default; no upper bound is applied here.
    return depth && *depth >= 0 ? *depth : *kPrescanSetting.defaultValue;
}

void SavePrescanDepth(int depth) {
    auto profile = OpenProfile();
    profile->setValue(kPrescanSetting.key, depth);
    profile->sync();
}

int LoadMatrixZoom() {
    auto profile = OpenProfile();
    // Any integer is returned as stored, with no range check here.
    return ReadInt(*profile, kMatrixZoomSetting).value_or(*kMatrixZoomSetting.defaultValue);
}

void SaveMatrixZoom(int zoom) {
    auto profile = OpenProfile();
    profile->setValue(kMatrixZoomSetting.key, zoom);
    profile->sync();
}

QString LoadLastResultsFile() {
    auto profile = OpenProfile();
    return profile->value("Prefs/ResultsFile").toString();
}

void SaveLastResultsFile(const QString& path) {
    auto profile = OpenProfile();
    profile->setValue("Prefs/ResultsFile", path);
    profile->sync();
}

RegistryString::RegistryString(const QString& fullPath, const QString& defaultValue)
    : value_(defaultValue) {
    // Splits at the last backslash: "A\\B\\Bitmap" gives the value name "Bitmap"; a path with no
    // backslash is all name, with an empty key.
    const qsizetype cut = fullPath.lastIndexOf('\\');
    key_ = cut < 0 ? QString() : fullPath.left(cut);
    name_ = cut < 0 ? fullPath : fullPath.mid(cut + 1);
    // When the value is missing, value_ keeps defaultValue and read_ stays false, so Get tries
    // again.
    read_ = Read();
}

bool RegistryString::Read() {
    // The value lives in the per-user settings of the program's organisation; the key path
    // names the same place on every platform, so only the value name is used.
    QSettings settings(kOrganization, kApplication);
    const QVariant value = settings.value(name_);
    if (!value.isValid())
        return false;
    value_ = value.toString();
    return true;
}

QString RegistryString::Get() {
    if (!read_)
        read_ = Read();
    return value_;
}

void RegistryString::Set(const QString& value) {
    // The write is skipped only when a value was read and is unchanged; before a successful read,
    // even text equal to the default is written.
    if (read_ && value == value_)
        return;
    QSettings settings(kOrganization, kApplication);
    settings.setValue(name_, value);
    settings.sync();
    // The held value changes only when the write succeeds; otherwise Get keeps returning the old
    // text.
    if (settings.status() == QSettings::NoError) {
        value_ = value;
        read_ = true;
    }
}

} // namespace tavlon::gui
