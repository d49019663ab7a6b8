// Questions from the trivia API's answers, as saved from it:
//   {"response_code":0,"results":[{"type":"multiple","difficulty":"easy","category":"...",
//     "question":"...","correct_answer":"...","incorrect_answers":["...","...","..."]}, ...]}
// Several saved answers may come in one file, in a top-level array or one after another; a
// file may also hold the result objects alone (an array of them, or just one).
//
// The difficulty gives the tier: easy 1, medium 2, hard 3. Only "multiple" questions with three
// wrong answers are taken; the others ("boolean" ones, broken ones) are left out with a note on
// the line their object starts on. The right answer goes to place 0.
//
// The API writes its texts in one of three ways, told apart for every question on its own: with
// HTML character references (its default), percent-encoded (encode=url3986, or the legacy form
// with "+" for blanks) or in base64 (encode=base64, the type and difficulty too).
#pragma once

#include <string_view>

#include "authoring/Question.h"

namespace authoring {

ImportResult ParseOpenTdb(std::string_view bytes);

}  // namespace authoring
