#pragma once
// The windows of imported texts opened at start for a picture: "select-import" (the library
// dialog), "els-imported" (a finished search over the first text of the library),
// "matrix-imported" (the first result of a two-word search there, as its matrix) and
// "text-source" (that matrix's first marked letter clicked: the source text at its line).

#include <QString>

namespace tavlon::gui {

class CMainFrame;

void OpenImportedSearchHook(CMainFrame* frame, const QString& openName);

} // namespace tavlon::gui
