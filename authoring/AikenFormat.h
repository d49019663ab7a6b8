// The one-line-per-item quiz text: a question, its options "A. text" or "A) text", then
// "ANSWER: X", blank lines between questions.
//
// How the reader takes a source:
// - Option letters are Latin (A, B, C, D, either case) or Russian (А, Б, В, Г, either case); the
//   options must go in the order of their alphabet. After "." the letter needs a blank or the
//   line's end ("т.е." is text), after ")" it needs nothing ("A)Верно" is an option). The answer
//   line is "ANSWER: X" or "ОТВЕТ: X" in any case, the colon right after the word; its letter is
//   matched against the letters the options were written with, and a look-alike of the other
//   alphabet (a Russian В for a Latin B) counts as that letter.
// - Lines of text that come one right after another before the first option make one question
//   text, joined with blanks; a blank line before the first option ends a question that has no
//   options yet.
// - A line of text after the options starts a new question: the one before it, which never got
//   its answer line, is skipped with a note. So a missing answer line costs one question only.
// - Outside a question a line with the first letter ("A. text") is an option without a question:
//   it and the options after it up to their answer line are skipped with a note that the
//   question is lost. Any other line there starts a question, so a question may begin
//   "В. И. Ленин ..." but not "A. ..." and not with "ANSWER:" or "ОТВЕТ:".
// - A word joiner (U+2060) at the start of a line makes it text whatever follows, and is dropped:
//   the writer puts one before a question text that would read as an option or an answer line
//   («А. С. Пушкин родился…», «ANSWER: A»). Other readers of the format keep it as an invisible
//   part of the text.
// - A question is taken only with exactly four options, each with a text, and an answer letter
//   among them; anything else is skipped with a note naming the question's first line.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "authoring/Question.h"

namespace authoring {

ImportResult ParseAiken(std::string_view bytes);

// UTF-8 with LF line ends; each text on one line (a line break in a text becomes a blank), a
// question text that would read as an option or an answer line after a word joiner. The format
// keeps no tier.
std::string WriteAiken(const std::vector<Question>& questions);

}  // namespace authoring
