#pragma once
// The program's message boxes: caption "Tavlon", the text as it stands, an OK button. Tests
// replace the box with a hook that records the text, so a window's messages can be checked
// without a modal loop.

#include <QString>

#include <functional>

class QWidget;

namespace tavlon::gui {

inline constexpr const char* kAppName = "Tavlon";

void ShowMessage(QWidget* parent, const QString& text);

using MessageHook = std::function<void(const QString& text)>;
// Installs a hook that receives every message instead of a box; an empty hook restores the box.
void SetMessageHook(MessageHook hook);

// The same box with the information icon (a message that asks the user to fill something in).
void ShowInformation(QWidget* parent, const QString& text);

// A question box (caption "Tavlon", question icon, Yes and No); true when the answer is Yes.
bool AskYesNo(QWidget* parent, const QString& text);

using QuestionHook = std::function<bool(const QString& text)>;
// Installs a hook that answers every question instead of a box; an empty hook restores the box.
void SetQuestionHook(QuestionHook hook);

} // namespace tavlon::gui
