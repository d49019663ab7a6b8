// The plain-text quiz format with answer blocks in braces: "question { =right ~wrong ~wrong }".
//
// How the reader takes a source:
// - Questions are separated by blank lines and may span several lines; a line that starts with
//   "//" is a comment wherever it stands. A "$CATEGORY: path" line ends the question before it;
//   when the path's last part is «уровень N» (N from 1 to 3, any case, blanks allowed) the
//   questions after it get tier N, any other path sets tier 0 again.
// - A "::title::" before the question is dropped, so is a format sign [plain], [moodle],
//   [markdown] or [html]; with [html] the tags are dropped from the question and its answers (a
//   line-level tag such as <br> or <p> leaves a blank), the common entities are decoded and runs
//   of blanks become one.
// - Escapes \~ \= \# \{ \} \: \\ give the sign itself, \n gives a blank; a backslash before
//   anything else stays as it is.
// - Only a block of four answers with one right one is taken: "=" marks the right answer and
//   "~" a wrong one; a weight "~%100%" makes an answer the right one and "~%0%" a wrong one, as
//   banks exported with weights write them. The feedback after "#" is dropped. True/false, short
//   answer, numeric, matching, essay ({}), other weights ("%50%") and any other count are skipped
//   with a note naming the question's first line. With ReadOptions::four a question with more
//   than four answers keeps its right one and the first three wrong ones, with a note.
// - Text after the block ("Пушкин родился в {~1799 =...} году") makes a question with "…" where
//   the block stood: "Пушкин родился в … году".
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "authoring/Question.h"
#include "authoring/ReadOptions.h"

namespace authoring {

ImportResult ParseGift(std::string_view bytes);
ImportResult ParseGift(std::string_view bytes, const ReadOptions& options);

// UTF-8 with LF line ends: a "$CATEGORY: уровень N" line where the tier changes (and
// "$CATEGORY: без уровня" when it goes back to 0), then each question as "text {", its answers
// "=right" and "~wrong" in their order, one a line, and "}". Every sign the reader gives a
// meaning of its own is escaped, a question text that would read as a comment or starts with a
// format sign gets "[plain]" before it, an answer that starts with "%" a blank (it is no weight),
// so ParseGift gives the same texts back.
std::string WriteGift(const std::vector<Question>& questions);

}  // namespace authoring
