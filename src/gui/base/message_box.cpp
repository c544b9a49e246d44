#include "gui/base/message_box.h"

#include <QMessageBox>

namespace tavlon::gui {
namespace {
MessageHook& Hook() {
    static MessageHook hook;
    return hook;
}
} // namespace

void ShowMessage(QWidget* parent, const QString& text) {
    if (Hook()) {
        Hook()(text);
        return;
    }
    QMessageBox box(QMessageBox::NoIcon, kAppName, text, QMessageBox::Ok, parent);
    box.exec();
}

void SetMessageHook(MessageHook hook) {
    Hook() = std::move(hook);
}

} // namespace tavlon::gui
