/*
 * Shows the program's message and question boxes. Each one goes through a process-wide hook when
 * one is installed, so tests can record or answer them without a modal loop.
 */
#include "gui/base/message_box.h"

#include <QMessageBox>

namespace tavlon::gui {
namespace {
// Function-local statics are built on first use, so a hook can be installed before any box appears
// without depending on static initialisation order.
MessageHook& Hook() {
    static MessageHook hook;
    return hook;
}
QuestionHook& Question() {
    static QuestionHook hook;
    return hook;
}
void Show(QWidget* parent, const QString& text, QMessageBox::Icon icon) {
    // An installed hook receives the text, and no box is shown; the icon is ignored.
    if (Hook()) {
        Hook()(text);
        return;
    }
    QMessageBox box(icon, kAppName, text, QMessageBox::Ok, parent);
    box.exec();
}
} // namespace

void ShowMessage(QWidget* parent, const QString& text) {
    Show(parent, text, QMessageBox::NoIcon);
}

void ShowInformation(QWidget* parent, const QString& text) {
    Show(parent, text, QMessageBox::Information);
}

bool AskYesNo(QWidget* parent, const QString& text) {
    if (Question())
        return Question()(text);
    QMessageBox box(QMessageBox::Question, kAppName, text, QMessageBox::Yes | QMessageBox::No,
                    parent);
    return box.exec() == QMessageBox::Yes;
}

void SetQuestionHook(QuestionHook hook) {
    Question() = std::move(hook);
}

void SetMessageHook(MessageHook hook) {
    Hook() = std::move(hook);
}

} // namespace tavlon::gui
