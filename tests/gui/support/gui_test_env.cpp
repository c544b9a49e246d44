#include "gui/support/gui_test_env.h"

#include "gui/base/fonts.h"

#include <QDir>
#include <QSettings>

namespace tavlon::test {

GuiTestEnv::GuiTestEnv() {
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir_.path());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir_.path());
    gui::MapProgramFaces();
}

void GuiTestEnv::ResetSettings() {
    QDir dir(dir_.path());
    dir.removeRecursively();
    QDir().mkpath(dir_.path());
}

} // namespace tavlon::test
