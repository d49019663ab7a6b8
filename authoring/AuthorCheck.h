// The check of question bases for their authors: everything the game's own check before play
// finds (a question the game cannot play or would show other than written, such as a line it
// takes for another question), and what only an author needs to hear — a question that plays
// with the first or the last of its answers for want of one mark, lines that look like question
// lines, texts that do not fit the screen, the same question twice. Each problem names its file
// and line, as a compiler does.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace authoring {

enum class Severity { Error, Warning };

struct AuthorProblem {
    std::string file;  // the path as the author gave it or as the list names it
    int32_t line;      // 1-based
    Severity severity;
    std::string text;  // in Russian
};

// Whether a text fits where the game shows it; measured with the game's fonts by the caller.
class TextFit {
  public:
    virtual ~TextFit() = default;
    virtual bool AnswerFits(const std::string& answer) = 0;
    virtual bool QuestionFits(const std::string& question) = 0;
};

struct CheckReport {
    std::vector<AuthorProblem> problems;
    int32_t files = 0;
    int32_t questions = 0;
    int32_t Errors() const;
    int32_t Warnings() const;
};

// Where the questions of one base were first seen, by their text made comparable.
using QuestionIndex = std::map<std::string, std::pair<std::string, int32_t>>;

// Checks one tier file. fit may be null (no measuring); seen collects the base's questions so
// that a question met again, in this file or another of the base, is reported.
void CheckTierFileForAuthor(const std::string& path, TextFit* fit, QuestionIndex& seen,
                            CheckReport& report);
// The same check of the bytes a file is about to have; path names it in the problems.
void CheckTierBytesForAuthor(const std::string& path, const std::string& bytes, TextFit* fit,
                             QuestionIndex& seen, CheckReport& report);

// Checks a list.txt line by line and every tier file it names (each file once), the tier files
// of one base against each other for repeated questions.
void CheckBaseListForAuthor(const std::string& listPath, TextFit* fit, CheckReport& report);

// A question's text made comparable: letters in lower case, ё as е, runs of blanks as one.
std::string ComparableText(const std::string& utf8);

}  // namespace authoring
