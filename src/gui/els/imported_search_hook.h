#pragma once
// The windows of imported texts opened at start for a picture: "select-import" (the library
// dialog) and "els-imported" (a finished search over the first text of the library).

#include <QString>

namespace tavlon::gui {

class CMainFrame;

void OpenImportedSearchHook(CMainFrame* frame, const QString& openName);

} // namespace tavlon::gui
