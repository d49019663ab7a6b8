/*
 * Splits a tier file into editable questions and puts them together again as bytes. FromBytes
 * keeps the loaded state as a baseline, and while nothing differs from it, Bytes and Layout answer
 * from that baseline. After a change they answer from a cached rendering, built question by
 * question: edits through ChangeInPlace patch it where the question stands, while edits that shift
 * questions drop it through Touch. The rendering's bytes, layout, starts and line count must agree
 * at all times. Const methods fill this cache without a lock, so one document must not be used
 * from two threads at once.
 */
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

// Each break or tab becomes one blank, so the length stays the same and CR LF leaves two blanks.
// Going byte by byte is fine in UTF-8, where these values never occur inside a longer character.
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
    // ASCII lines are the same in both encodings and UTF-8 lines already fit, so only Windows-1251
    // bytes can be refused here. A file loaded as UTF-8 keeps its stray Windows-1251 lines as they
    // were.
    const bool cp1251Bytes = m1::HasByteAbove7F(source->bytes) && !m1::IsValidUtf8(source->bytes);
    return !(toUtf8 && !loadedInUtf8 && cp1251Bytes);
}

// Collects lines, ending each with CR LF whatever end it had before. The count starts from the
// lines already written elsewhere, so a piece of a file gets line numbers that hold for the whole
// file.
class Writer {
  public:
    Writer(bool toUtf8, bool loadedInUtf8, int32_t lines = 0)
        : toUtf8_(toUtf8), loadedInUtf8_(loadedInUtf8), lines_(lines) {}

    // The bytes of a line that reads as text: its source's when that still reads so.
    std::string LineBytes(const std::optional<FileLine>& source, std::string_view text) const {
        return Reuses(source, text) ? source->bytes : EncodeLine(text, toUtf8_);
    }
    void Line(const std::optional<FileLine>& source, std::string_view text) {
        Put(LineBytes(source, text));
    }
    // The bytes of a line the file had, in UTF-8 when the file is becoming UTF-8.
    std::string KeptBytes(const FileLine& line) const {
        // Compared with its own decoded text, a line can fail only the encoding test, so it is
        // either copied or converted, never altered in wording.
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
    int32_t lines_;
};

// Writes exactly six lines: the question, four answers and the extra line, empty ones included. A
// question read with fewer lines therefore grows to six once the file is put together anew.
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
        // Everything between the old number and the text is copied. For "12.Who" becoming number
        // 3, the number spans 0 to 2 and the text starts at 6 - 3 = 3, so "." is kept and the line
        // becomes "3.Who".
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
            // The source is compared without its mark, so moving the right answer changes only the
            // mark: ">Paris", once unmarked, is written from the same bytes "Paris".
            const FileLine text{std::string(m1::ReadAnswerLine(source->bytes).text), ""};
            if (writer.Reuses(text, answer.text)) {
                writer.Put(m1::AnswerLineBytes(answer.marked, text.bytes));
                continue;
            }
        }
        std::string text = answer.text;
        // Windows-1251 has the no-break space too, as byte A0, and a line that begins with A0
        // cannot be valid UTF-8. The guard thus never forces a file into UTF-8, and
        // QuestionNeedsUtf8 may test the texts without it.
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

// The lines above the question are not tested: in a file that stays Windows-1251 they keep their
// bytes whatever these hold.
bool QuestionNeedsUtf8(const DocumentQuestion& q) {
    if (!KeepsInCp1251(q.text) || !KeepsInCp1251(q.extra)) {
        return true;
    }
    return std::any_of(q.answers.begin(), q.answers.end(),
                       [](const DocumentAnswer& answer) { return !KeepsInCp1251(answer.text); });
}

// The lines of the question numbered number, the lines above it first, from the line after
// lines on; where says where they stand.
std::string QuestionBytes(const DocumentQuestion& q, int32_t number, int32_t lines, bool toUtf8,
                          bool loadedInUtf8, QuestionLines& where) {
    // With 1 line already written and two comment lines above the question, first is 2, question
    // is 4 and last is 9.
    Writer writer(toUtf8, loadedInUtf8, lines);
    where.first = writer.Lines() + 1;
    for (const FileLine& line : q.linesBefore) {
        writer.Kept(line);
    }
    where.question = writer.Lines() + 1;
    WriteQuestion(writer, q, number);
    where.last = writer.Lines();
    return std::move(writer.Out());
}

}  // namespace

int32_t DocumentQuestion::Right() const {
    // The test comes before the decrement, so the unsigned place runs 3, 2, 1, 0 and stops without
    // wrapping. Marks at 1 and 2 give 2.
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
    // The encoding follows the majority of the lines counted here, and a tie goes to UTF-8: 3
    // lines of each kind make a UTF-8 file, 2 against 3 a Windows-1251 one. A file with neither a
    // UTF-8 line nor a byte order mark counts as Windows-1251.
    const authoring::TierScan scan = authoring::ScanTierBytes(bytes);
    const std::vector<FileLine> lines = SplitFileLines(bytes);
    doc.byteOrderMark_ = scan.byteOrderMark;
    // A byte order mark says UTF-8 even while every line is ASCII.
    doc.loadedInUtf8_ =
        (scan.utf8Lines > 0 || scan.byteOrderMark) && scan.utf8Lines >= scan.cp1251Lines;
    if (!lines.empty()) {
        doc.countSource_ = lines.front();
    }
    // Line numbers start at 1, so 0 must not be passed, which is why spareLine is tested first.
    // The result is a copy, and the reference bound to it below keeps it alive while the answer is
    // read.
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
        // The number read here is not kept, since a question's place in the list gives its number
        // when it is written.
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
    // The baseline is copied once all lines are placed. Changed() compares against it, so an edit
    // that is undone by hand brings back the loaded bytes.
    doc.loadedQuestions_ = doc.questions_;
    doc.loadedLinesAfter_ = doc.linesAfter_;
    doc.kept_.changed = false;
    return doc;
}

DocumentQuestion TierDocument::NewQuestion() {
    DocumentQuestion q;
    q.answers[0].marked = true;
    return q;
}

// The shared path of edits that leave the number of questions alone. What the question was like
// must be noted before change runs, because ChangedInPlace sees only the result. A bad index
// throws before anything is touched.
template <typename Change>
void TierDocument::ChangeInPlace(size_t index, Change change) {
    DocumentQuestion& q = questions_.at(index);
    // An unknown state does not equal false, so it is handled like a changed document.
    const bool wasUnchanged = kept_.changed == false;
    // Counted only while a Windows-1251 file is put together in UTF-8.
    const bool neededUtf8 =
        kept_.rendering && kept_.rendering->toUtf8 && !loadedInUtf8_ && QuestionNeedsUtf8(q);
    change(q);
    ChangedInPlace(index, neededUtf8, wasUnchanged);
}

void TierDocument::SetText(size_t index, std::string text) {
    ChangeInPlace(index, [&text](DocumentQuestion& q) { q.text = SingleLine(std::move(text)); });
}

void TierDocument::SetAnswer(size_t index, size_t place, std::string text) {
    ChangeInPlace(index, [&](DocumentQuestion& q) {
        q.answers.at(place).text = SingleLine(std::move(text));
    });
}

void TierDocument::SetRight(size_t index, size_t place) {
    ChangeInPlace(index, [place](DocumentQuestion& q) {
        for (size_t i = 0; i < q.answers.size(); ++i) {
            q.answers[i].marked = i == place;
        }
    });
}

void TierDocument::SetExtra(size_t index, std::string text) {
    ChangeInPlace(index, [&text](DocumentQuestion& q) { q.extra = SingleLine(std::move(text)); });
}

void TierDocument::ChangedInPlace(size_t index, bool neededUtf8, bool wasUnchanged) {
    // Unchanged before, it is unchanged now when this question is as it was read.
    if (wasUnchanged) {
        // An unchanged document has as many questions as the loaded one, so index is valid in both
        // lists and comparing this one question settles the matter. Otherwise another question may
        // differ, and Changed() has to compare them all again.
        kept_.changed = questions_[index] == loadedQuestions_[index] ? std::optional(false)
                                                                     : std::optional(true);
    } else {
        kept_.changed.reset();
    }
    if (!kept_.rendering) {
        return;
    }
    if (kept_.rendering.use_count() > 1) {  // a copy of the document shares it
        kept_.rendering = std::make_shared<Rendering>(*kept_.rendering);
    }
    Rendering& rendering = *kept_.rendering;
    const DocumentQuestion& q = questions_[index];
    if (!loadedInUtf8_) {
        const bool needsUtf8 = QuestionNeedsUtf8(q);
        if (rendering.toUtf8) {
            // The count covers all questions, also those not yet put together, so it is updated
            // before the layout is looked at. If the only question needing UTF-8 has "é" replaced
            // by "e", 1 - 1 + 0 leaves 0, and the file goes back to Windows-1251.
            rendering.utf8Questions =
                rendering.utf8Questions - (neededUtf8 ? 1 : 0) + (needsUtf8 ? 1 : 0);
        }
        if (rendering.toUtf8 ? rendering.utf8Questions == 0 : needsUtf8) {
            kept_.rendering.reset();  // every line changes its encoding
            return;
        }
    }
    if (index >= rendering.layout.size()) {
        return;  // not put together yet: it will be as it is now
    }
    QuestionLines& where = rendering.layout[index];
    // starts holds one entry more than layout, so index + 1 is valid for the last question too.
    const size_t begin = rendering.starts[index];
    const size_t end = rendering.starts[index + 1];
    QuestionLines now;
    const std::string bytes = QuestionBytes(q, static_cast<int32_t>(index) + 1, where.first - 1,
                                            rendering.toUtf8, loadedInUtf8_, now);
    rendering.bytes.replace(begin, end - begin, bytes);
    const int32_t lineShift = now.last - where.last;
    // The difference is taken signed, since a shorter text would wrap around in size_t.
    const auto byteShift =
        static_cast<std::ptrdiff_t>(bytes.size()) - static_cast<std::ptrdiff_t>(end - begin);
    where = now;
    // A text that grows from 40 to 46 bytes moves the later starts by 6 and no line number. Lines
    // shift only when Replace brings a question with a different number of lines above it.
    if (lineShift != 0 || byteShift != 0) {
        for (size_t later = index + 1; later < rendering.layout.size(); ++later) {
            rendering.layout[later].first += lineShift;
            rendering.layout[later].question += lineShift;
            rendering.layout[later].last += lineShift;
        }
        for (size_t later = index + 1; later < rendering.starts.size(); ++later) {
            rendering.starts[later] = static_cast<size_t>(
                static_cast<std::ptrdiff_t>(rendering.starts[later]) + byteShift);
        }
        rendering.lines += lineShift;
    }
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
    // Later questions get new numbers, so the rendering cannot be patched and is dropped. A place
    // past the end appends.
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
    // Once the question is taken out, to is at most the new size, so it is a valid place. Moving 0
    // to 2 in A B C D gives B C D, then B C A D.
    questions_.insert(questions_.begin() + static_cast<std::ptrdiff_t>(to), std::move(q));
}

void TierDocument::Replace(size_t first, size_t count, std::vector<DocumentQuestion> questions) {
    first = std::min(first, Size());
    // first is limited beforehand, so the subtraction cannot wrap. With 5 questions, first 3 and
    // count 10 become 3 and 2, and two new questions then go in place.
    count = std::min(count, Size() - first);
    if (count == questions.size()) {  // in place: the rest of the file stays as it is
        for (size_t i = 0; i < count; ++i) {
            ChangeInPlace(first + i,
                          [&questions, i](DocumentQuestion& q) { q = std::move(questions[i]); });
        }
        return;
    }
    Touch();
    const auto begin = questions_.begin() + static_cast<std::ptrdiff_t>(first);
    questions_.erase(begin, begin + static_cast<std::ptrdiff_t>(count));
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
    if (!kept_.changed) {
        kept_.changed = questions_ != loadedQuestions_ || linesAfter_ != loadedLinesAfter_;
    }
    return *kept_.changed;
}

bool TierDocument::NeedsUtf8() const {
    return loadedInUtf8_ || std::any_of(questions_.begin(), questions_.end(), QuestionNeedsUtf8);
}

bool TierDocument::InUtf8() const {
    // An unchanged file is written as it was loaded, so its texts are not tested. The test starts
    // to matter with the first change.
    return Changed() ? NeedsUtf8() : loadedInUtf8_;
}

TierDocument::Rendering& TierDocument::BeganRendering(bool toUtf8) const {
    // An existing rendering is returned whatever toUtf8 says, so a caller that wants to start
    // again in UTF-8 must drop the old one first.
    if (kept_.rendering) {
        return *kept_.rendering;
    }
    kept_.rendering = std::make_shared<Rendering>();
    Rendering& rendering = *kept_.rendering;
    if (questions_.empty() && linesAfter_.empty() && !countSource_) {
        rendering.complete = true;  // a new file with nothing in it yet
        return rendering;
    }
    // A Windows-1251 file is put together in Windows-1251 until a question needs UTF-8, and
    // then again from the start; the questions are looked at on the way, not all at once.
    rendering.toUtf8 = loadedInUtf8_ || toUtf8;
    if (rendering.toUtf8 && !loadedInUtf8_) {
        rendering.utf8Questions = static_cast<size_t>(
            std::count_if(questions_.begin(), questions_.end(), QuestionNeedsUtf8));
    }
    Writer writer(rendering.toUtf8, loadedInUtf8_);
    // The mark goes straight into the buffer, because Put would end it with CR LF and count it as
    // a line.
    if (byteOrderMark_) {
        writer.Out() += m1::kUtf8ByteOrderMark;
    }
    const auto count = static_cast<int32_t>(questions_.size());
    writer.Put(countSource_ ? WithCount(writer.KeptBytes(*countSource_), count)
                            : std::to_string(count));
    rendering.lines = writer.Lines();
    rendering.bytes = std::move(writer.Out());
    // This first entry is where question 1 will begin: a count line "2" without a mark gives 3,
    // the digit and CR LF.
    rendering.starts.push_back(rendering.bytes.size());
    rendering.layout.reserve(questions_.size());
    rendering.starts.reserve(questions_.size() + 1);
    return rendering;
}

void TierDocument::RenderUpTo(Rendering& rendering, size_t count) const {
    if (rendering.complete) {
        return;
    }
    const size_t upTo = std::min(count, questions_.size());
    // Work resumes after the questions already done. Copies that share a rendering still hold the
    // same questions, so extending it suits them all.
    for (size_t i = rendering.layout.size(); i < upTo; ++i) {
        if (!rendering.toUtf8 && QuestionNeedsUtf8(questions_[i])) {
            // After the reset the rendering reference may be dangling, so nothing may use it
            // before the return. The new rendering is in UTF-8 and cannot come here again.
            kept_.rendering.reset();
            RenderUpTo(BeganRendering(true), upTo);
            return;
        }
        QuestionLines where;
        rendering.bytes += QuestionBytes(questions_[i], static_cast<int32_t>(i) + 1,
                                         rendering.lines, rendering.toUtf8, loadedInUtf8_, where);
        rendering.lines = where.last;
        rendering.layout.push_back(where);
        rendering.starts.push_back(rendering.bytes.size());
    }
    // The closing lines are added only behind the last question, and complete keeps a later call
    // from adding them twice.
    if (rendering.layout.size() == questions_.size()) {
        Writer writer(rendering.toUtf8, loadedInUtf8_, rendering.lines);
        for (const FileLine& line : linesAfter_) {
            writer.Kept(line);
        }
        rendering.bytes += writer.Out();
        rendering.lines = writer.Lines();
        rendering.complete = true;
    }
}

bool TierDocument::RenderAhead(size_t count) const {
    // This also works on an unchanged document: Bytes() goes on giving the loaded bytes, while the
    // rendering waits to be patched by the first change in place.
    Rendering& rendering = BeganRendering();
    RenderUpTo(rendering, rendering.layout.size() + count);
    return kept_.rendering->complete;  // begun again in UTF-8, it is another rendering
}

const TierDocument::Rendering& TierDocument::Rendered() const {
    RenderUpTo(BeganRendering(), questions_.size());
    return *kept_.rendering;
}

// The reference may point into the rendering, which the next edit can patch or free, so copy the
// bytes to keep them longer.
const std::string& TierDocument::Bytes() const {
    return Changed() ? Rendered().bytes : loadedBytes_;
}

const std::vector<QuestionLines>& TierDocument::Layout() const {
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
