// Questions in a table saved as CSV, the way an author keeps them in a spreadsheet.
//
// One question a record (a row), six columns:
//   tier, question, right answer, wrong answer, wrong answer, wrong answer
// or the columns a header row names (a question, four answers, the right one by its number or
// letter, maybe a time and a tier; see CsvColumns.h), or those ReadOptions::columns names.
// - The tier is 1, 2 or 3, or empty when the question has none yet.
// - The file is UTF-8 or Windows-1251.
// - The separator is a comma, a semicolon or a tab, whichever splits the first rows into the
//   layout's columns; a first line such as "sep=;" names it outright.
// - A field with the separator, a quote or a line break in it is put in quotes, and a quote
//   inside is doubled: "Он сказал: ""Да""". Blanks around a field are dropped.
// - A quote that is never closed, or is closed lines later with text right after it, is an error
//   note (SourceNote::error) at its row; that row is read as its one line and the rows after it
//   on their own, so none is swallowed.
// - A first row whose tier is not a number («Уровень;Вопрос;...») is a header and is skipped.
// - Empty rows are skipped; so are empty cells after the layout's last column.
// - A row with another number of columns, an empty question or answer, a right answer that is
//   no number or letter, or a tier other than 1 to 3 is skipped with a note on the line the row
//   starts on.
// In the six columns the right answer goes to place 0; the game shuffles the answers anyway.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "authoring/Question.h"
#include "authoring/ReadOptions.h"

namespace authoring {

ImportResult ParseCsv(std::string_view bytes);
ImportResult ParseCsv(std::string_view bytes, const ReadOptions& options);

// The questions as a CSV file that spreadsheets open as they are: UTF-8 with a byte order mark,
// commas, CR LF line ends, a header row, fields quoted where they need it, the right answer in
// the third column. ParseCsv gives the same questions back.
std::string WriteCsv(const std::vector<Question>& questions);
// The same with another separator: ';' (what Excel in a Russian locale splits at) or a tab.
std::string WriteCsv(const std::vector<Question>& questions, char separator);

}  // namespace authoring
