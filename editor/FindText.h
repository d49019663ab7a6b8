// Finding a text as an author means it: letters in any case, ё as е.
#pragma once

#include <QString>
#include <vector>

namespace editor {

// The text with every letter in lower case and ё as е, letter for letter (the same length, so
// that a place in it is the same place in the text).
QString FoldForFind(const QString& text);

// Where wanted stands in text, as FoldForFind compares them; wanted must be folded already
// and not empty. Matches do not overlap.
std::vector<qsizetype> FindAllIn(const QString& text, const QString& foldedWanted);

}  // namespace editor
