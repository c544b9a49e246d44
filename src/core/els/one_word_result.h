#pragma once
// The result a one-word search reports for each occurrence, without the combination phase's
// search over row widths: a single word lies as a column at its own skip as the row width,
// which is the width the phase settles on for it.

#include "els/els_result.h"

namespace tavlon {

class TextIndex;

// Fills result for occurrence o (its column: one wide, as tall as the word, its top the
// occurrence's first letter, located through locator when there is one); false, leaving result
// as it was, when the column is taller than maxHeight rows.
bool OneWordResult(const Occurrence& o, int maxHeight, TextIndex* locator, ElsResult& result);

} // namespace tavlon
