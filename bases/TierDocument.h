// A tier file as its author edits it: the questions in order (the question, four answers, which
// of them is right, the extra line after them) and whatever else the file holds — comments and
// blank lines between the questions, lines after the last one — so that nothing is lost.
//
// Opening a file and saving it unchanged gives the same bytes. Once anything has changed, the
// bytes are the file as the game wants it: the count line says how many questions there are,
// the questions are numbered 1..N in their order, each has its extra line, every line ends with
// CR LF, and the file stays in its encoding — Windows-1251 while every text fits it, UTF-8
// otherwise. Lines whose texts did not change keep their bytes.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bases/FileLines.h"

namespace bases {

struct DocumentAnswer {
    std::string text;  // UTF-8, without the ">" that marks the right answer
    bool marked = false;

    bool operator==(const DocumentAnswer&) const = default;
};

struct DocumentQuestion {
    std::string text;  // UTF-8, the text after "N."
    std::array<DocumentAnswer, 4> answers;
    std::string extra;  // the line after the fourth answer: the game reads it and never shows it

    // The lines of the file above this question that belong to no question (comments, blank
    // lines); they move with the question.
    std::vector<FileLine> linesBefore;
    // The question's own lines as the file had them, kept while their texts are the same.
    std::optional<FileLine> questionSource;
    std::array<std::optional<FileLine>, 4> answerSources;
    std::optional<FileLine> extraSource;

    // The right answer as the game plays it: the last one marked, the first when none is.
    int32_t Right() const;
    // How many answers are marked (the author should mark exactly one).
    int32_t MarkedCount() const;

    bool operator==(const DocumentQuestion&) const = default;
};

// The lines of one question in the document's bytes, 1-based.
struct QuestionLines {
    int32_t first = 0;     // its first line before it, or its question line
    int32_t question = 0;  // the question line
    int32_t last = 0;      // its extra line, or the last of its lines
};

// The question of a layout that line belongs to, or nothing.
std::optional<size_t> QuestionAt(const std::vector<QuestionLines>& layout, int32_t line);

class TierDocument {
  public:
    // A new, empty file.
    TierDocument() = default;
    static TierDocument FromBytes(std::string bytes);

    // A question with nothing written yet; its first answer is marked.
    static DocumentQuestion NewQuestion();
    // The question with its texts made single lines, as the Set functions below make them.
    static DocumentQuestion SingleLines(DocumentQuestion question);

    const std::vector<DocumentQuestion>& Questions() const { return questions_; }
    size_t Size() const { return questions_.size(); }
    const DocumentQuestion& At(size_t index) const { return questions_.at(index); }

    // Texts are single lines: line breaks and tabs in them become blanks. An unmarked answer
    // that begins with ">" or has the shape of a question line ("2.5 кг"), and an extra line of
    // that shape, are written with a no-break space in front, so that the game takes them for
    // neither the marked answer nor a question.
    void SetText(size_t index, std::string text);
    void SetAnswer(size_t index, size_t place, std::string text);
    // Marks the answer at place (0 to 3) as the only right one.
    void SetRight(size_t index, size_t place);
    void SetExtra(size_t index, std::string text);
    void Insert(size_t at, DocumentQuestion question);
    DocumentQuestion Take(size_t index);
    // The question at from goes to the place to (both in the document as it is before the move).
    void Move(size_t from, size_t to);
    // The count questions from first give way to questions, taken as they are.
    void Replace(size_t first, size_t count, std::vector<DocumentQuestion> questions);
    // Whether the two differ in their questions alone: made from the same bytes, with the same
    // lines after the last question. Then Replace makes one of the other.
    bool DiffersInQuestionsOnly(const TierDocument& other) const;

    // What saving writes (see above).
    const std::string& Bytes() const;
    // Where each question stands in Bytes().
    const std::vector<QuestionLines>& Layout() const;
    // The question a line of Bytes() belongs to, or nothing for the count line and the lines
    // after the last question.
    std::optional<size_t> QuestionAtLine(int32_t line) const;
    // Whether Bytes() are in UTF-8 (else Windows-1251).
    bool InUtf8() const;
    // Whether anything changed since the bytes it was made from.
    bool Changed() const;
    // Puts together up to count more questions of the bytes a change will give, so that the
    // first change of a big file need not put all of them together at once; true once all are.
    // A change of questions in place (the same number of them) puts together only those again.
    bool RenderAhead(size_t count) const;

    bool operator==(const TierDocument&) const = default;

  private:
    // The bytes of the questions as they are, put together question by question; a question
    // changed in place is put in again where it stands.
    struct Rendering {
        std::string bytes;
        std::vector<QuestionLines> layout;  // of the questions put together so far
        std::vector<size_t> starts;  // where each of them begins, and where the next one will
        bool toUtf8 = false;
        // Questions with a text Windows-1251 cannot hold, while a Windows-1251 file is put
        // together in UTF-8.
        size_t utf8Questions = 0;
        int32_t lines = 0;
        bool complete = false;  // every question and the lines after them
    };
    const Rendering& Rendered() const;
    Rendering& BeganRendering(bool toUtf8 = false) const;
    void RenderUpTo(Rendering& rendering, size_t count) const;
    // The question at index was changed in place; neededUtf8: whether it needed UTF-8 before.
    void ChangedInPlace(size_t index, bool neededUtf8, bool wasUnchanged);
    template <typename Change>
    void ChangeInPlace(size_t index, Change change);
    bool NeedsUtf8() const;
    // What is kept to answer quickly: no part of what the document is (two documents compare
    // as equal whatever they keep). A rendering shared by copies is copied before it changes.
    struct Kept {
        std::shared_ptr<Rendering> rendering;
        std::optional<bool> changed;  // Changed(), once known
        bool operator==(const Kept&) const { return true; }
    };
    void Touch() { kept_ = {}; }

    std::vector<DocumentQuestion> questions_;
    std::vector<FileLine> linesAfter_;  // after the last question's lines
    std::optional<FileLine> countSource_;
    bool byteOrderMark_ = false;
    bool loadedInUtf8_ = false;

    // What it was made from.
    std::string loadedBytes_;
    std::vector<DocumentQuestion> loadedQuestions_;
    std::vector<FileLine> loadedLinesAfter_;
    std::vector<QuestionLines> loadedLayout_;
    mutable Kept kept_;
};

}  // namespace bases
