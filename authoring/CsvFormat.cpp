#include "authoring/CsvFormat.h"

#include <algorithm>
#include <array>
#include <optional>

#include "authoring/CsvColumns.h"
#include "authoring/SourceLines.h"
#include "authoring/TextDecoding.h"

namespace authoring {
namespace {

constexpr size_t kColumns = 6;

struct Record {
    int32_t line = 0;  // the line the record starts on
    std::vector<std::string> fields;
    // A quote was still open at the end of the file, or closed lines later in the middle of a
    // text (what a stray quote meets first is another stray one); the fields are then those of
    // the record's first line as it stands, and reading goes on with the next line.
    bool unterminated = false;
    size_t openField = 0;    // then the field the quote opens, 1-based
    int32_t closedLine = 0;  // and the line a quote closes it on, 0 for none
};

bool IsTrimmed(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

std::string Trimmed(std::string_view text) {
    size_t first = 0;
    size_t last = text.size();
    while (first < last && IsTrimmed(text[first])) {
        ++first;
    }
    while (last > first && IsTrimmed(text[last - 1])) {
        --last;
    }
    return std::string(text.substr(first, last - first));
}

// Splits a text into records, counting lines the way the game does: LF, CR LF and a lone CR
// each end one.
class Records {
  public:
    Records(std::string_view text, char separator, int32_t firstLine = 1)
        : text_(text), separator_(separator), line_(firstLine) {}

    bool Next(Record& record) {
        if (pos_ >= text_.size()) {
            return false;
        }
        record.line = line_;
        record.fields.clear();
        record.unterminated = false;
        const size_t start = pos_;
        while (true) {
            std::string field;
            if (!ReadField(field)) {
                // The rest of the file is not swallowed into this record: the rows after it are
                // read on their own, so the note stays at its row and the separator is still found.
                record.unterminated = true;
                record.openField = record.fields.size() + 1;
                record.closedLine = closedLine_;
                pos_ = start;
                line_ = record.line;
                ReadLineAsItStands(record.fields);
                return true;
            }
            record.fields.push_back(Trimmed(field));
            if (pos_ >= text_.size()) {
                return true;
            }
            const char c = text_[pos_];
            if (c == separator_) {
                ++pos_;
                continue;
            }
            SkipLineEnd();
            return true;
        }
    }

  private:
    bool AtLineEnd() const { return text_[pos_] == '\n' || text_[pos_] == '\r'; }

    void SkipLineEnd() {
        if (text_[pos_] == '\r' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '\n') {
            ++pos_;
        }
        ++pos_;
        ++line_;
    }

    // The fields of one line cut at every separator, quotes left as they are.
    void ReadLineAsItStands(std::vector<std::string>& fields) {
        fields.clear();
        size_t from = pos_;
        while (pos_ < text_.size() && !AtLineEnd()) {
            if (text_[pos_] == separator_) {
                fields.push_back(Trimmed(text_.substr(from, pos_ - from)));
                from = pos_ + 1;
            }
            ++pos_;
        }
        fields.push_back(Trimmed(text_.substr(from, pos_ - from)));
        if (pos_ < text_.size()) {
            SkipLineEnd();
        }
    }

    // Reads one field up to its separator or line end; false when a quote is not closed, or is
    // closed on a later line with text right after it.
    bool ReadField(std::string& field) {
        closedLine_ = 0;
        size_t start = pos_;
        while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t') &&
               text_[pos_] != separator_) {
            ++pos_;
        }
        if (pos_ < text_.size() && text_[pos_] == '"') {
            const int32_t openedOn = line_;
            ++pos_;
            while (true) {
                if (pos_ >= text_.size()) {
                    return false;
                }
                const char c = text_[pos_];
                if (c == '"') {
                    if (pos_ + 1 < text_.size() && text_[pos_ + 1] == '"') {
                        field += '"';
                        pos_ += 2;
                        continue;
                    }
                    ++pos_;
                    break;
                }
                if (c == '\n' ||
                    (c == '\r' && (pos_ + 1 >= text_.size() || text_[pos_ + 1] != '\n'))) {
                    ++line_;
                }
                field += c;
                ++pos_;
            }
            // Whatever stands between the closing quote and the separator belongs to the field,
            // as spreadsheets read it; but a field over several lines that goes on after its
            // quote is two stray quotes and the rows between them.
            size_t after = pos_;
            while (after < text_.size() && (text_[after] == ' ' || text_[after] == '\t') &&
                   text_[after] != separator_) {
                ++after;
            }
            if (line_ != openedOn && after < text_.size() && text_[after] != separator_ &&
                text_[after] != '\n' && text_[after] != '\r') {
                closedLine_ = line_;
                return false;
            }
            start = pos_;
        }
        while (pos_ < text_.size() && text_[pos_] != separator_ && !AtLineEnd()) {
            ++pos_;
        }
        field.append(text_.substr(start, pos_ - start));
        return true;
    }

    std::string_view text_;
    char separator_;
    size_t pos_ = 0;
    int32_t line_;
    int32_t closedLine_ = 0;
};

// Empty cells past the layout's last column are left out: spreadsheets write them for a column
// that was once formatted.
void DropEmptyTail(std::vector<std::string>& fields, size_t columns) {
    while (fields.size() > columns && fields.back().empty()) {
        fields.pop_back();
    }
}

bool IsBlank(const Record& record) {
    return std::all_of(record.fields.begin(), record.fields.end(),
                       [](const std::string& field) { return field.empty(); });
}

bool IsNumber(std::string_view text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool Fits(size_t count, const CsvLayout& layout) {
    return count >= layout.Needed() && count <= layout.columns.size();
}

// The layout the table is read by: the one named by --columns, else the one its first record
// names as a header, else the six columns.
CsvLayout LayoutFor(const std::optional<CsvLayout>& named, const Record* first) {
    if (named) {
        return *named;
    }
    if (first && !first->unterminated) {
        std::vector<std::string> cells = first->fields;
        DropEmptyTail(cells, 0);
        if (auto header = CsvLayoutOfHeader(cells)) {
            return *header;
        }
    }
    return SixColumnLayout();
}

// The separator whose layout fits the first record; when several do (or none), the one that
// fits more of the first records.
char FindSeparator(std::string_view text, const std::optional<CsvLayout>& named) {
    constexpr int32_t kRecordsLookedAt = 50;
    char best = ',';
    int32_t bestScore = -1;
    for (const char separator : {',', ';', '\t'}) {
        Records records(text, separator);
        Record record;
        int32_t seen = 0;
        int32_t score = 0;
        CsvLayout layout;
        while (seen < kRecordsLookedAt && records.Next(record)) {
            if (IsBlank(record)) {
                continue;
            }
            if (seen == 0) {
                layout = LayoutFor(named, &record);
            }
            DropEmptyTail(record.fields, layout.columns.size());
            if (Fits(record.fields.size(), layout)) {
                score += seen == 0 ? kRecordsLookedAt + 1 : 1;
            }
            ++seen;
        }
        if (score > bestScore) {
            best = separator;
            bestScore = score;
        }
    }
    return best;
}

std::string FieldsNote(size_t count, const CsvLayout& layout) {
    const size_t lastTwo = count % 100;
    const size_t last = count % 10;
    const char* word = "полей";
    if (lastTwo < 11 || lastTwo > 14) {
        if (last == 1) {
            word = "поле";
        } else if (last >= 2 && last <= 4) {
            word = "поля";
        }
    }
    const std::string has = "в записи " + std::to_string(count) + " " + word;
    if (!layout.numbered) {
        return has +
               ", а нужно шесть (уровень, вопрос, верный ответ и три неверных); запись пропущена";
    }
    const size_t needed = layout.Needed();
    const size_t most = layout.columns.size();
    return has + ", а по столбцам заголовка (или --columns) нужно " +
           (needed == most ? std::to_string(most)
                           : "от " + std::to_string(needed) + " до " + std::to_string(most)) +
           "; запись пропущена";
}

std::string EmptyNote(CsvColumn column, bool numbered) {
    switch (column) {
        case CsvColumn::kQuestion:
            return "пустой вопрос; запись пропущена";
        case CsvColumn::kRight:
            return "не указан верный ответ; запись пропущена";
        case CsvColumn::kAnswer1:
        case CsvColumn::kAnswer2:
        case CsvColumn::kAnswer3:
        case CsvColumn::kAnswer4: {
            const auto place = static_cast<size_t>(static_cast<int32_t>(column) -
                                                   static_cast<int32_t>(CsvColumn::kAnswer1));
            static constexpr std::array<const char*, 4> kSix = {
                "пустой верный ответ", "пустой первый неверный ответ",
                "пустой второй неверный ответ", "пустой третий неверный ответ"};
            return (numbered ? "пустой ответ " + std::to_string(place + 1)
                             : std::string(kSix[place])) +
                   "; запись пропущена";
        }
        default:
            return {};
    }
}

// The question of one record read by its layout, or the note that says why it is skipped.
void TakeRecord(Record& record, const CsvLayout& layout, ImportResult& result) {
    std::vector<std::string>& fields = record.fields;
    const auto note = [&](std::string noteText) {
        result.notes.push_back({record.line, std::move(noteText)});
    };
    DropEmptyTail(fields, layout.columns.size());
    if (!Fits(fields.size(), layout)) {
        note(FieldsNote(fields.size(), layout));
        return;
    }
    fields.resize(layout.columns.size());
    Question question;
    question.line = record.line;
    for (size_t i = 0; i < fields.size(); ++i) {
        if (layout.columns[i] != CsvColumn::kTier) {
            continue;
        }
        if (fields[i] == "1" || fields[i] == "2" || fields[i] == "3") {
            question.tier = fields[i][0] - '0';
        } else if (!fields[i].empty()) {
            note("уровень «" + ShortForNote(fields[i]) + "», а нужно 1, 2 или 3; запись пропущена");
            return;
        }
    }
    std::string right;
    for (size_t i = 0; i < fields.size(); ++i) {
        const CsvColumn column = layout.columns[i];
        if (column == CsvColumn::kIgnored || column == CsvColumn::kTier) {
            continue;
        }
        if (fields[i].empty()) {
            note(EmptyNote(column, layout.numbered));
            return;
        }
        if (column == CsvColumn::kQuestion) {
            question.text = fields[i];
        } else if (column == CsvColumn::kRight) {
            right = fields[i];
        } else {
            question.answers[static_cast<size_t>(static_cast<int32_t>(column) -
                                                 static_cast<int32_t>(CsvColumn::kAnswer1))] =
                fields[i];
        }
    }
    question.right = 0;
    if (layout.numbered) {
        const std::optional<int32_t> place = CsvRightAnswer(right);
        if (!place) {
            note("верный ответ «" + ShortForNote(right) +
                 "», а нужен его номер 1–4 или буква A–D (А–Г); запись пропущена");
            return;
        }
        question.right = *place;
    }
    result.questions.push_back(std::move(question));
}

constexpr std::array<const char*, kColumns> kHeader = {
    "Уровень", "Вопрос", "Верный ответ", "Неверный ответ 1", "Неверный ответ 2", "Неверный ответ 3",
};

void AppendField(std::string& out, std::string_view field) {
    const bool quoted = field.find_first_of(",;\"\r\n\t") != std::string_view::npos ||
                        (!field.empty() && (field.front() == ' ' || field.back() == ' '));
    if (!quoted) {
        out.append(field);
        return;
    }
    out += '"';
    for (const char c : field) {
        if (c == '"') {
            out += '"';
        }
        out += c;
    }
    out += '"';
}

}  // namespace

ImportResult ParseCsv(std::string_view bytes) {
    return ParseCsv(bytes, ReadOptions{});
}

ImportResult ParseCsv(std::string_view bytes, const ReadOptions& options) {
    ImportResult result;
    std::optional<CsvLayout> named;
    if (!options.columns.empty()) {
        m1::Result<CsvLayout> layout = CsvLayoutOfNames(options.columns);
        if (!layout) {
            result.notes.push_back({0, layout.ProblemText(), 0, true});
            return result;
        }
        named = *std::move(layout);
    }
    DecodedSource source = DecodeSource(bytes);
    const std::string& text = source.text;
    std::string_view body = text;
    int32_t firstLine = 1;
    char separator = 0;
    // Some spreadsheets name the separator on a line of its own before the table: "sep=;".
    if (body.size() >= 5 && body.starts_with("sep=") &&
        std::string_view(",;\t|").find(body[4]) != std::string_view::npos &&
        (body.size() == 5 || body[5] == '\r' || body[5] == '\n')) {
        separator = body[4];
        body.remove_prefix(body.size() > 6 && body[5] == '\r' && body[6] == '\n'
                               ? 7
                               : std::min<size_t>(body.size(), 6));
        firstLine = 2;
    } else {
        separator = FindSeparator(body, named);
    }
    Records records(body, separator, firstLine);
    Record record;
    bool first = true;
    CsvLayout layout = SixColumnLayout();
    while (records.Next(record)) {
        if (record.unterminated) {
            first = false;  // a row that cannot be read is no header
            const std::string opened =
                "кавычка, открытая в поле " + std::to_string(record.openField);
            result.notes.push_back(
                {record.line,
                 (record.closedLine == 0
                      ? opened + ", не закрыта до конца файла: все строки после неё стали бы "
                                 "одной записью"
                      : opened + ", закрывается только посреди текста в строке " +
                            std::to_string(record.closedLine) + ": строки " +
                            std::to_string(record.line) + "–" + std::to_string(record.closedLine) +
                            " стали бы одной записью") +
                     ". Закройте её или удвойте (\"\"), если это кавычка внутри текста",
                 0, true});
            continue;
        }
        if (IsBlank(record)) {
            continue;
        }
        if (first) {
            first = false;
            layout = LayoutFor(named, &record);
            if (named) {
                // A header row above the named columns: its right answer is no number or letter.
                const auto place =
                    std::find(layout.columns.begin(), layout.columns.end(), CsvColumn::kRight) -
                    layout.columns.begin();
                if (static_cast<size_t>(place) < record.fields.size() &&
                    !CsvRightAnswer(record.fields[static_cast<size_t>(place)])) {
                    continue;
                }
            } else if (layout.numbered) {
                continue;  // the header that named the layout
            } else if (!record.fields[0].empty() && !IsNumber(record.fields[0])) {
                continue;  // the header row of the six columns
            }
        }
        TakeRecord(record, layout, result);
    }
    return WithSourceNotes(std::move(result), std::move(source.notes));
}

std::string WriteCsv(const std::vector<Question>& questions) {
    return WriteCsv(questions, ',');
}

std::string WriteCsv(const std::vector<Question>& questions, char separator) {
    std::string out = "\xEF\xBB\xBF";
    const auto endRecord = [&] { out += "\r\n"; };
    for (size_t i = 0; i < kColumns; ++i) {
        if (i > 0) {
            out += separator;
        }
        out += kHeader[i];
    }
    endRecord();
    for (const Question& question : questions) {
        const size_t right =
            question.right >= 0 && question.right <= 3 ? static_cast<size_t>(question.right) : 0;
        if (question.tier >= 1 && question.tier <= 3) {
            out += static_cast<char>('0' + question.tier);
        }
        out += separator;
        AppendField(out, question.text);
        out += separator;
        AppendField(out, question.answers[right]);
        for (size_t i = 0; i < 4; ++i) {
            if (i != right) {
                out += separator;
                AppendField(out, question.answers[i]);
            }
        }
        endRecord();
    }
    return out;
}

}  // namespace authoring
