// What an author may tell a reader about a source beyond its bytes.
#pragma once

#include <string>
#include <vector>

namespace authoring {

struct ReadOptions {
    // GIFT: a question with more than four answers keeps its right one and the first three
    // wrong ones instead of being skipped.
    bool four = false;
    // CSV: what each column holds, by the names CsvColumnNames lists; empty to take the layout
    // from the header row.
    std::vector<std::string> columns;
};

}  // namespace authoring
