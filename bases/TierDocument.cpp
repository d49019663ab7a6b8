#include "bases/TierDocument.h"

#include <algorithm>
#include <utility>

#include "authoring/TierScan.h"
#include "engine/QuestionLine.h"
#include "engine/TextEncoding.h"

namespace bases {
namespace {

// A no-break space: in front of an answer that begins with ">", it keeps the game from taking
// the answer for the marked one, and in front of an answer or an extra line of question shape
// ("2.5 кг"), from taking the line for a question; it does not show on the button.
constexpr std::string_view kNoBreakSpace = "\u00A0";

std::string SingleLine(std::string text) {
    std::replace_if(
        text.begin(), text.end(), [](char c) { return c == '\r' || c == '\n' || c == '\t'; }, ' ');
    return text;
}

// Whether a line the file had may stand in the new bytes for a line that reads as text: it
// reads the same, and it is not a Windows-1251 line in a file that is becoming UTF-8.
bool Reusable(const std::optional<FileLine>& source, std::string_view text, bool toUtf8,
              bool loadedInUtf8) {
    if (!source || m1::DecodeGameLine(source->bytes) != text) {
        return false;
    }
    const bool cp1251Bytes = m1::HasByteAbove7F(source->bytes) && !m1::IsValidUtf8(source->bytes);
    return !(toUtf8 && !loadedInUtf8 && cp1251Bytes);
}

class Writer {
  public:
    explicit Writer(bool toUtf8, bool loadedInUtf8)
        : toUtf8_(toUtf8), loadedInUtf8_(loadedInUtf8) {}

    // The bytes of a line that reads as text: its source's when that still reads so.
    std::string LineBytes(const std::optional<FileLine>& source, std::string_view text) const {
        return Reuses(source, text) ? source->bytes : EncodeLine(text, toUtf8_);
    }
    void Line(const std::optional<FileLine>& source, std::string_view text) {
        Put(LineBytes(source, text));
    }
    // The bytes of a line the file had, in UTF-8 when the file is becoming UTF-8.
    std::string KeptBytes(const FileLine& line) const {
        return LineBytes(line, m1::DecodeGameLine(line.bytes));
    }
    void Kept(const FileLine& line) { Put(KeptBytes(line)); }
    void Put(std::string_view bytes) {
        out_ += bytes;
        out_ += kCrLf;
        ++lines_;
    }
    int32_t Lines() const { return lines_; }
    bool ToUtf8() const { return toUtf8_; }
    bool Reuses(const std::optional<FileLine>& source, std::string_view text) const {
        return Reusable(source, text, toUtf8_, loadedInUtf8_);
    }
    std::string& Out() { return out_; }

  private:
    bool toUtf8_;
    bool loadedInUtf8_;
    std::string out_;
    int32_t lines_ = 0;
};

void WriteQuestion(Writer& writer, const DocumentQuestion& q, int32_t number) {
    const std::string numberText = std::to_string(number);
    const m1::QuestionLineParts parts =
        q.questionSource ? m1::SplitQuestionLine(q.questionSource->bytes) : m1::QuestionLineParts{};
    if (parts.questionShape && m1::DecodeGameLine(parts.rest) == q.text) {
        // The line as the author laid it out, with its new number (and its text in UTF-8 when
        // the file is becoming UTF-8).
        const std::string& bytes = q.questionSource->bytes;
        const std::string_view rest = parts.rest;
        const size_t begin = parts.numberBegin;
        const size_t end = parts.numberEnd;
        const size_t textAt = bytes.size() - rest.size();
        const FileLine text{std::string(rest), ""};
        writer.Put(bytes.substr(0, begin) + numberText + bytes.substr(end, textAt - end) +
                   writer.LineBytes(text, q.text));
    } else {
        writer.Put(numberText + "." + EncodeLine(q.text, writer.ToUtf8()));
    }
    for (size_t place = 0; place < 4; ++place) {
        const DocumentAnswer& answer = q.answers[place];
        const std::optional<FileLine>& source = q.answerSources[place];
        const bool guarded = !answer.marked && (m1::ReadAnswerLine(answer.text).marked ||
                                                m1::HasQuestionShape(answer.text));
        if (source && !guarded) {
            const FileLine text{std::string(m1::ReadAnswerLine(source->bytes).text), ""};
            if (writer.Reuses(text, answer.text)) {
                writer.Put(m1::AnswerLineBytes(answer.marked, text.bytes));
                continue;
            }
        }
        std::string text = answer.text;
        if (guarded) {
            text.insert(0, kNoBreakSpace);
        }
        writer.Put(m1::AnswerLineBytes(answer.marked, EncodeLine(text, writer.ToUtf8())));
    }
    if (m1::HasQuestionShape(q.extra)) {
        writer.Put(EncodeLine(std::string(kNoBreakSpace) + q.extra, writer.ToUtf8()));
    } else {
        writer.Line(q.extraSource, q.extra);
    }
}

}  // namespace

int32_t DocumentQuestion::Right() const {
    for (size_t place = 4; place-- > 0;) {
        if (answers[place].marked) {
            return static_cast<int32_t>(place);
        }
    }
    return 0;
}

int32_t DocumentQuestion::MarkedCount() const {
    return static_cast<int32_t>(
        std::count_if(answers.begin(), answers.end(), [](const auto& a) { return a.marked; }));
}

TierDocument TierDocument::FromBytes(std::string bytes) {
    TierDocument doc;
    const authoring::TierScan scan = authoring::ScanTierBytes(bytes);
    const std::vector<FileLine> lines = SplitFileLines(bytes);
    doc.byteOrderMark_ = scan.byteOrderMark;
    // A byte order mark says UTF-8 even while every line is ASCII.
    doc.loadedInUtf8_ =
        (scan.utf8Lines > 0 || scan.byteOrderMark) && scan.utf8Lines >= scan.cp1251Lines;
    if (!lines.empty()) {
        doc.countSource_ = lines.front();
    }
    const auto lineAt = [&lines](int32_t number) { return lines[static_cast<size_t>(number) - 1]; };

    int32_t nextFree = 2;  // the first line not yet given to a question
    for (const authoring::ScannedQuestion& scanned : scan.questions) {
        DocumentQuestion q;
        QuestionLines where;
        where.first = nextFree < scanned.line ? nextFree : scanned.line;
        where.question = scanned.line;
        for (; nextFree < scanned.line; ++nextFree) {
            q.linesBefore.push_back(lineAt(nextFree));
        }
        q.questionSource = lineAt(scanned.line);
        std::string_view rest;
        int32_t number = 0;
        m1::ParseQuestionLine(q.questionSource->bytes, number, rest);
        q.text = m1::DecodeGameLine(rest);
        int32_t last = scanned.line;
        for (size_t place = 0; place < scanned.answers.size() && place < 4; ++place) {
            const FileLine& source = lineAt(scanned.answers[place].line);
            const m1::AnswerLine read = m1::ReadAnswerLine(source.bytes);
            q.answers[place] = {m1::DecodeGameLine(read.text), read.marked};
            q.answerSources[place] = source;
            last = scanned.answers[place].line;
        }
        if (scanned.spareLine != 0) {
            q.extraSource = lineAt(scanned.spareLine);
            q.extra = m1::DecodeGameLine(q.extraSource->bytes);
            last = scanned.spareLine;
        }
        where.last = last;
        nextFree = last + 1;
        doc.questions_.push_back(std::move(q));
        doc.loadedLayout_.push_back(where);
    }
    for (; nextFree <= static_cast<int32_t>(lines.size()); ++nextFree) {
        doc.linesAfter_.push_back(lineAt(nextFree));
    }
    doc.loadedBytes_ = std::move(bytes);
    doc.loadedQuestions_ = doc.questions_;
    doc.loadedLinesAfter_ = doc.linesAfter_;
    return doc;
}

DocumentQuestion TierDocument::NewQuestion() {
    DocumentQuestion q;
    q.answers[0].marked = true;
    return q;
}

void TierDocument::SetText(size_t index, std::string text) {
    Touch();
    questions_.at(index).text = SingleLine(std::move(text));
}

void TierDocument::SetAnswer(size_t index, size_t place, std::string text) {
    Touch();
    questions_.at(index).answers.at(place).text = SingleLine(std::move(text));
}

void TierDocument::SetRight(size_t index, size_t place) {
    Touch();
    std::array<DocumentAnswer, 4>& answers = questions_.at(index).answers;
    for (size_t i = 0; i < answers.size(); ++i) {
        answers[i].marked = i == place;
    }
}

void TierDocument::SetExtra(size_t index, std::string text) {
    Touch();
    questions_.at(index).extra = SingleLine(std::move(text));
}

DocumentQuestion TierDocument::SingleLines(DocumentQuestion question) {
    question.text = SingleLine(std::move(question.text));
    for (DocumentAnswer& answer : question.answers) {
        answer.text = SingleLine(std::move(answer.text));
    }
    question.extra = SingleLine(std::move(question.extra));
    return question;
}

void TierDocument::Insert(size_t at, DocumentQuestion question) {
    Touch();
    questions_.insert(questions_.begin() + static_cast<std::ptrdiff_t>(std::min(at, Size())),
                      SingleLines(std::move(question)));
}

DocumentQuestion TierDocument::Take(size_t index) {
    Touch();
    DocumentQuestion q = std::move(questions_.at(index));
    questions_.erase(questions_.begin() + static_cast<std::ptrdiff_t>(index));
    return q;
}

void TierDocument::Move(size_t from, size_t to) {
    if (from >= Size() || to >= Size() || from == to) {
        return;
    }
    DocumentQuestion q = Take(from);
    questions_.insert(questions_.begin() + static_cast<std::ptrdiff_t>(to), std::move(q));
}

void TierDocument::Replace(size_t first, size_t count, std::vector<DocumentQuestion> questions) {
    Touch();
    first = std::min(first, Size());
    const auto begin = questions_.begin() + static_cast<std::ptrdiff_t>(first);
    questions_.erase(begin, begin + static_cast<std::ptrdiff_t>(std::min(count, Size() - first)));
    questions_.insert(questions_.begin() + static_cast<std::ptrdiff_t>(first),
                      std::make_move_iterator(questions.begin()),
                      std::make_move_iterator(questions.end()));
}

bool TierDocument::DiffersInQuestionsOnly(const TierDocument& other) const {
    return linesAfter_ == other.linesAfter_ && countSource_ == other.countSource_ &&
           byteOrderMark_ == other.byteOrderMark_ && loadedInUtf8_ == other.loadedInUtf8_ &&
           loadedBytes_ == other.loadedBytes_;
}

bool TierDocument::Changed() const {
    return questions_ != loadedQuestions_ || linesAfter_ != loadedLinesAfter_;
}

bool TierDocument::NeedsUtf8() const {
    if (loadedInUtf8_) {
        return true;
    }
    for (const DocumentQuestion& q : questions_) {
        if (!KeepsInCp1251(q.text) || !KeepsInCp1251(q.extra)) {
            return true;
        }
        for (const DocumentAnswer& answer : q.answers) {
            if (!KeepsInCp1251(answer.text)) {
                return true;
            }
        }
    }
    return false;
}

bool TierDocument::InUtf8() const {
    return Changed() ? NeedsUtf8() : loadedInUtf8_;
}

TierDocument::Rendering TierDocument::Render() const {
    Rendering rendering;
    if (questions_.empty() && linesAfter_.empty() && !countSource_) {
        return rendering;  // a new file with nothing in it yet
    }
    Writer writer(NeedsUtf8(), loadedInUtf8_);
    if (byteOrderMark_) {
        writer.Out() += m1::kUtf8ByteOrderMark;
    }
    const auto count = static_cast<int32_t>(questions_.size());
    writer.Put(countSource_ ? WithCount(writer.KeptBytes(*countSource_), count)
                            : std::to_string(count));
    for (size_t i = 0; i < questions_.size(); ++i) {
        const DocumentQuestion& q = questions_[i];
        QuestionLines where;
        where.first = writer.Lines() + 1;
        for (const FileLine& line : q.linesBefore) {
            writer.Kept(line);
        }
        where.question = writer.Lines() + 1;
        WriteQuestion(writer, q, static_cast<int32_t>(i) + 1);
        where.last = writer.Lines();
        rendering.layout.push_back(where);
    }
    for (const FileLine& line : linesAfter_) {
        writer.Kept(line);
    }
    rendering.bytes = std::move(writer.Out());
    return rendering;
}

const TierDocument::Rendering& TierDocument::Rendered() const {
    if (!kept_.rendering) {
        kept_.rendering = std::make_shared<const Rendering>(Render());
    }
    return *kept_.rendering;
}

std::string TierDocument::Bytes() const {
    return Changed() ? Rendered().bytes : loadedBytes_;
}

std::vector<QuestionLines> TierDocument::Layout() const {
    return Changed() ? Rendered().layout : loadedLayout_;
}

std::optional<size_t> QuestionAt(const std::vector<QuestionLines>& layout, int32_t line) {
    for (size_t i = 0; i < layout.size(); ++i) {
        if (line >= layout[i].first && line <= layout[i].last) {
            return i;
        }
    }
    return std::nullopt;
}

std::optional<size_t> TierDocument::QuestionAtLine(int32_t line) const {
    return QuestionAt(Layout(), line);
}

}  // namespace bases
