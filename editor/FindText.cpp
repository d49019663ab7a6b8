/*
 * Folds a text character by character and searches the folded copy, so an index found there is
 * also the index in the text itself.
 */
#include "editor/FindText.h"

namespace editor {

QString FoldForFind(const QString& text) {
    QString folded(text.size(), QChar());
    for (qsizetype i = 0; i < text.size(); ++i) {
        QChar c = text[i].toLower();
        if (c == QChar(0x0451)) {  // ё
            c = QChar(0x0435);     // е
        }
        folded[i] = c;
    }
    return folded;
}

std::vector<qsizetype> FindAllIn(const QString& text, const QString& foldedWanted) {
    std::vector<qsizetype> found;
    if (foldedWanted.isEmpty() || text.size() < foldedWanted.size()) {
        return found;
    }
    const QString folded = FoldForFind(text);
    // The search goes on past the whole match: "ааа" holds "аа" once, at 0.
    for (qsizetype at = folded.indexOf(foldedWanted); at >= 0;
         at = folded.indexOf(foldedWanted, at + foldedWanted.size())) {
        found.push_back(at);
    }
    return found;
}

}  // namespace editor
