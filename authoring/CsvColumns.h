// What the columns of a quiz table hold: the six columns brivlo-base writes, the layout that a
// header row names (a question, four answers and the right one by its number or letter), or the
// layout an author names on the command line.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Result.h"

namespace authoring {

enum class CsvColumn {
    kIgnored,  // a time limit, a number, a picture: nothing the game takes
    kTier,
    kQuestion,
    kAnswer1,  // in the six columns the right answer's text
    kAnswer2,
    kAnswer3,
    kAnswer4,
    kRight,  // the number 1–4 or the letter A–D (А–Г) of the right answer
};

struct CsvLayout {
    std::vector<CsvColumn> columns;
    bool numbered = false;  // the right answer is named in kRight; else it is the first answer

    // The columns a record needs: the rest, at its end, may be left out.
    size_t Needed() const;
};

// tier, question, right answer, three wrong answers.
CsvLayout SixColumnLayout();

// The layout a header row names, when it names a question, the four answers and the right one:
// «Вопрос; Ответ 1 … Ответ 4; Правильный ответ; Время», «Question; Answer 1 … Answer 4; Time
// limit; Correct answer», «Вариант A» … and the like, in any order, in any case.
std::optional<CsvLayout> CsvLayoutOfHeader(const std::vector<std::string>& cells);

// The layout of --columns: the names question, a1, a2, a3, a4, right (each once), tier, time and
// "-" for a column to leave out. A failure saying what is wrong with a bad list.
m1::Result<CsvLayout> CsvLayoutOfNames(const std::vector<std::string>& names);

// The place 0–3 of the answer a cell of kRight names: 1–4, A–D or А–Г, either case.
std::optional<int32_t> CsvRightAnswer(std::string_view cell);

}  // namespace authoring
