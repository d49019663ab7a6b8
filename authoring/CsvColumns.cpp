/*
 * Works out which column of a quiz table holds what, as a list with one entry for each column. A
 * header row is read leniently: unknown cells are ignored, and a row that lacks a needed column is
 * simply no header. Names given on the command line are read strictly and end in a message. Both
 * ways use the same completeness test, while the fixed six columns go without it because they have
 * no column for the right answer's number.
 */
#include "authoring/CsvColumns.h"

#include <algorithm>
#include <array>

#include "authoring/SourceLines.h"

namespace authoring {
namespace {

// Tier and ignored columns may be missing at the end of a record; Needed counts up to the last
// column for which this is true.
bool IsRequired(CsvColumn column) {
    return column != CsvColumn::kIgnored && column != CsvColumn::kTier;
}

// A header cell as it is compared: small letters, «ё» as «е», "_" as a blank, one blank between
// words.
std::string Normal(std::string_view cell) {
    const std::string lower = LowerCase(TrimBlanks(cell));
    std::string out;
    for (size_t i = 0; i < lower.size(); ++i) {
        // Both bytes of the letter are replaced, and the extra step of i skips the second one. A
        // header then matches whichever of the two letters its author typed.
        if (lower.compare(i, 2, "\xD1\x91") == 0) {  // ё
            out += "\xD0\xB5";
            ++i;
            continue;
        }
        const char c = lower[i] == '_' || lower[i] == '\t' ? ' ' : lower[i];
        if (c == ' ' && (out.empty() || out.back() == ' ')) {
            continue;
        }
        out += c;
    }
    // An underscore at the end has become a blank by now, so "level_" still ends as "level".
    while (!out.empty() && out.back() == ' ') {
        out.pop_back();
    }
    return out;
}

bool StartsWithAny(std::string_view text, std::initializer_list<std::string_view> words) {
    return std::any_of(words.begin(), words.end(),
                       [&](std::string_view word) { return text.starts_with(word); });
}

// Any byte from 0x80 up counts as part of a word, because Cyrillic letters consist of such bytes.
// Capitals are left out, as the names come from Normal.
bool IsWordByte(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || byte >= 0x80;
}

// The answer a name such as «ответ 2», «вариант b», «answer 3 - max 75 characters» stands for.
std::optional<CsvColumn> NumberedAnswer(std::string_view name) {
    static constexpr std::array<std::string_view, 6> kWords = {
        "вариант ответа", "вариант", "ответ", "answer", "option", "choice"};
    for (const std::string_view word : kWords) {
        if (!name.starts_with(word)) {
            continue;
        }
        // For "answer 3 - max 75 characters" the rest is "3 - max 75 characters"; "3" gives place
        // 2, a blank follows, and the result is kAnswer3. A bare "answer" leaves nothing and fails
        // the length test below.
        std::string_view rest = name.substr(word.size());
        while (!rest.empty() && (rest[0] == ' ' || rest[0] == '#' || rest[0] == '-')) {
            rest.remove_prefix(1);
        }
        if (rest.starts_with("\xE2\x84\x96")) {  // №
            rest = TrimBlanks(rest.substr(3));
        }
        // A Cyrillic letter takes two bytes, a digit or Latin letter one.
        const size_t length = !rest.empty() && static_cast<unsigned char>(rest[0]) >= 0x80 ? 2 : 1;
        if (rest.size() < length) {
            continue;
        }
        const std::optional<int32_t> place = CsvRightAnswer(rest.substr(0, length));
        // The mark must stand alone: "option 12" is not option 1, and "ответ верный" is not answer
        // "в".
        if (!place || (rest.size() > length && IsWordByte(rest[length]))) {
            continue;
        }
        // Relies on kAnswer1 to kAnswer4 standing next to each other in the enum, as CsvFormat.cpp
        // does too.
        return static_cast<CsvColumn>(static_cast<int32_t>(CsvColumn::kAnswer1) + *place);
    }
    return std::nullopt;
}

std::optional<CsvColumn> ColumnOfHeaderCell(std::string_view cell) {
    const std::string name = Normal(cell);
    if (const auto answer = NumberedAnswer(name)) {
        return answer;
    }
    if (StartsWithAny(name, {"вопрос", "текст вопроса", "question"})) {
        return CsvColumn::kQuestion;
    }
    // A bare "ответ" or "answer" names no place, so NumberedAnswer passes it by and it is taken
    // for the column of the right answer.
    if (StartsWithAny(name, {"правильн", "верн", "correct", "right"}) || name == "ответ" ||
        name == "answer") {
        return CsvColumn::kRight;
    }
    if (StartsWithAny(name, {"уровень", "level", "tier"})) {
        return CsvColumn::kTier;
    }
    return std::nullopt;  // a time limit and anything else the game does not take
}

bool Complete(const CsvLayout& layout) {
    for (const CsvColumn column : {CsvColumn::kQuestion, CsvColumn::kAnswer1, CsvColumn::kAnswer2,
                                   CsvColumn::kAnswer3, CsvColumn::kAnswer4, CsvColumn::kRight}) {
        if (std::find(layout.columns.begin(), layout.columns.end(), column) ==
            layout.columns.end()) {
            return false;
        }
    }
    return true;
}

}  // namespace

// Position counts, not the number of required columns: question, four answers, right, time needs 6
// of 7, but with time in front it needs all 7.
size_t CsvLayout::Needed() const {
    size_t needed = 0;
    for (size_t i = 0; i < columns.size(); ++i) {
        if (IsRequired(columns[i])) {
            needed = i + 1;
        }
    }
    return needed;
}

// With numbered false the first answer is the right one, so kRight is absent on purpose.
CsvLayout SixColumnLayout() {
    return {{CsvColumn::kTier, CsvColumn::kQuestion, CsvColumn::kAnswer1, CsvColumn::kAnswer2,
             CsvColumn::kAnswer3, CsvColumn::kAnswer4},
            false};
}

std::optional<CsvLayout> CsvLayoutOfHeader(const std::vector<std::string>& cells) {
    CsvLayout layout{{}, true};
    for (const std::string& cell : cells) {
        std::optional<CsvColumn> column = ColumnOfHeaderCell(cell);
        // The first column of a name counts; a second one («Question type») is left out.
        if (!column || std::find(layout.columns.begin(), layout.columns.end(), *column) !=
                           layout.columns.end()) {
            column = CsvColumn::kIgnored;
        }
        // Ignored cells keep their entry, so that the index of a column stays the index of its
        // field in a record.
        layout.columns.push_back(*column);
    }
    // The header WriteCsv writes ends here too: its "Неверный ответ 1" matches no name, so
    // LayoutFor falls back to the six columns.
    if (!Complete(layout)) {
        return std::nullopt;
    }
    return layout;
}

m1::Result<CsvLayout> CsvLayoutOfNames(const std::vector<std::string>& names) {
    struct Name {
        std::string_view name;
        CsvColumn column;
    };
    static constexpr std::array<Name, 9> kNames = {{
        {"question", CsvColumn::kQuestion},
        {"a1", CsvColumn::kAnswer1},
        {"a2", CsvColumn::kAnswer2},
        {"a3", CsvColumn::kAnswer3},
        {"a4", CsvColumn::kAnswer4},
        {"right", CsvColumn::kRight},
        {"tier", CsvColumn::kTier},
        {"time", CsvColumn::kIgnored},
        {"-", CsvColumn::kIgnored},
    }};
    CsvLayout layout{{}, true};
    for (const std::string& given : names) {
        const std::string name = LowerCase(TrimBlanks(given));
        const auto found = std::find_if(kNames.begin(), kNames.end(),
                                        [&](const Name& known) { return known.name == name; });
        if (found == kNames.end()) {
            return m1::Problem{"неизвестный столбец «" + given +
                               "» в --columns: question, a1, a2, a3, a4, right, tier, time или -"};
        }
        // Only ignored columns may repeat, so a list can hold "-" several times; a second tier is
        // refused like a second question.
        if (found->column != CsvColumn::kIgnored &&
            std::find(layout.columns.begin(), layout.columns.end(), found->column) !=
                layout.columns.end()) {
            return m1::Problem{"столбец «" + name + "» назван в --columns дважды"};
        }
        layout.columns.push_back(found->column);
    }
    if (!Complete(layout)) {
        return m1::Problem{"в --columns нужны question, a1, a2, a3, a4 и right"};
    }
    return layout;
}

// The place depends on the alphabet, even for letters that look alike: Latin "B" gives 1, while
// Cyrillic "В", the bytes D0 92, gives 0x92 - 0x90 = 2. An empty cell or "10" gives no place.
std::optional<int32_t> CsvRightAnswer(std::string_view cell) {
    const std::string_view mark = TrimBlanks(cell);
    if (mark.size() == 1) {
        const char c = mark[0];
        if (c >= '1' && c <= '4') {
            return c - '1';
        }
        if (c >= 'A' && c <= 'D') {
            return c - 'A';
        }
        if (c >= 'a' && c <= 'd') {
            return c - 'a';
        }
        return std::nullopt;
    }
    if (mark.size() == 2 && static_cast<unsigned char>(mark[0]) == 0xD0) {
        const auto next = static_cast<unsigned char>(mark[1]);
        if (next >= 0x90 && next <= 0x93) {  // А Б В Г
            return next - 0x90;
        }
        if (next >= 0xB0 && next <= 0xB3) {  // а б в г
            return next - 0xB0;
        }
    }
    return std::nullopt;
}

}  // namespace authoring
