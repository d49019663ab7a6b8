#include "authoring/CsvFormat.h"

#include <algorithm>
#include <array>

#include "authoring/SourceLines.h"
#include "authoring/TextDecoding.h"

namespace authoring {
namespace {

constexpr size_t kColumns = 6;

struct Record {
    int32_t line = 0;  // the line the record starts on
    std::vector<std::string> fields;
    bool unterminated = false;  // a quote was still open at the end of the file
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
        while (true) {
            std::string field;
            if (!ReadField(field)) {
                record.fields.push_back(std::move(field));
                record.unterminated = true;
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

    // Reads one field up to its separator or line end; false when a quote is not closed.
    bool ReadField(std::string& field) {
        size_t start = pos_;
        while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t') &&
               text_[pos_] != separator_) {
            ++pos_;
        }
        if (pos_ < text_.size() && text_[pos_] == '"') {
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
            // as spreadsheets read it.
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
};

// Empty cells past the sixth column are left out: spreadsheets write them for a column that
// was once formatted.
void DropEmptyTail(std::vector<std::string>& fields) {
    while (fields.size() > kColumns && fields.back().empty()) {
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

// The separator that splits the first record into six fields; when several do (or none), the
// one that splits more of the first records so.
char FindSeparator(std::string_view text) {
    constexpr int32_t kRecordsLookedAt = 50;
    char best = ',';
    int32_t bestScore = -1;
    for (const char separator : {',', ';', '\t'}) {
        Records records(text, separator);
        Record record;
        int32_t seen = 0;
        int32_t score = 0;
        while (seen < kRecordsLookedAt && records.Next(record)) {
            DropEmptyTail(record.fields);
            if (IsBlank(record)) {
                continue;
            }
            if (record.fields.size() == kColumns) {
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

std::string FieldsNote(size_t count) {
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
    return "в записи " + std::to_string(count) + " " + word +
           ", а нужно шесть (уровень, вопрос, верный ответ и три неверных); запись пропущена";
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
    ImportResult result;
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
        separator = FindSeparator(body);
    }
    Records records(body, separator, firstLine);
    Record record;
    bool first = true;
    while (records.Next(record)) {
        if (record.unterminated) {
            result.notes.push_back(
                {record.line, "кавычка в этой записи не закрыта до конца файла; запись пропущена"});
            break;
        }
        DropEmptyTail(record.fields);
        if (IsBlank(record)) {
            continue;
        }
        const std::vector<std::string>& fields = record.fields;
        if (first) {
            first = false;
            if (!fields[0].empty() && !IsNumber(fields[0])) {
                continue;  // the header row
            }
        }
        const auto note = [&](std::string noteText) {
            result.notes.push_back({record.line, std::move(noteText)});
        };
        if (fields.size() != kColumns) {
            note(FieldsNote(fields.size()));
            continue;
        }
        Question question;
        question.line = record.line;
        if (fields[0] == "1" || fields[0] == "2" || fields[0] == "3") {
            question.tier = fields[0][0] - '0';
        } else if (!fields[0].empty()) {
            note("уровень «" + ShortForNote(fields[0]) + "», а нужно 1, 2 или 3; запись пропущена");
            continue;
        }
        static constexpr std::array<const char*, kColumns> kMissing = {
            "",
            "пустой вопрос; запись пропущена",
            "пустой верный ответ; запись пропущена",
            "пустой первый неверный ответ; запись пропущена",
            "пустой второй неверный ответ; запись пропущена",
            "пустой третий неверный ответ; запись пропущена",
        };
        const auto empty = std::find_if(fields.begin() + 1, fields.end(),
                                        [](const std::string& field) { return field.empty(); });
        if (empty != fields.end()) {
            note(kMissing[static_cast<size_t>(empty - fields.begin())]);
            continue;
        }
        question.text = fields[1];
        for (size_t i = 0; i < 4; ++i) {
            question.answers[i] = fields[i + 2];
        }
        question.right = 0;
        result.questions.push_back(std::move(question));
    }
    return WithSourceNotes(std::move(result), std::move(source.notes));
}

std::string WriteCsv(const std::vector<Question>& questions) {
    std::string out = "\xEF\xBB\xBF";
    const auto endRecord = [&] { out += "\r\n"; };
    for (size_t i = 0; i < kColumns; ++i) {
        if (i > 0) {
            out += ',';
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
        out += ',';
        AppendField(out, question.text);
        out += ',';
        AppendField(out, question.answers[right]);
        for (size_t i = 0; i < 4; ++i) {
            if (i != right) {
                out += ',';
                AppendField(out, question.answers[i]);
            }
        }
        endRecord();
    }
    return out;
}

}  // namespace authoring
