/*
 * Gives each gui test program its own settings. The constructor points both the INI and the native
 * user-scope settings at one temporary folder, then maps the program's faces. ResetSettings
 * empties that folder. ResultsText and SaveToGallery are free helpers for count labels and
 * optional screenshots.
 */
#include "gui/support/gui_test_env.h"

#include "gui/base/fonts.h"

#include "base/count_text.h"

#include <QCoreApplication>
#include <QDir>
#include <QSettings>
#include <QWidget>

namespace tavlon::test {

GuiTestEnv::GuiTestEnv() {
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir_.path());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir_.path());
    gui::MapProgramFaces();
}

void GuiTestEnv::ResetSettings() {
    QDir dir(dir_.path());
    dir.removeRecursively();
    // The folder is made again at once because both settings paths still point at it.
    QDir().mkpath(dir_.path());
}

QString ResultsText(std::size_t n) {
    return QString::fromStdString(CountOf(n, "result"));
}

void SaveToGallery(QWidget* widget, const QString& name) {
    const QString dir = qEnvironmentVariable("TAVLON_GALLERY_DIR");
    if (dir.isEmpty())
        return;
    QDir().mkpath(dir);
    QCoreApplication::processEvents(); // let a new layout or page settle first
    widget->grab().save(QDir(dir).filePath(name + ".png"));
}

} // namespace tavlon::test
