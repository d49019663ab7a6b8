/*
 * Adds imported questions to a base, which is one entry in list.txt plus three tier files in the
 * same folder. ImportQuestions finds the base's files or picks names for a new one, reads the
 * tiers into plans, and sends a copy of each question through MendForTierFile and a duplicate test
 * into the plan of its tier. Appended then builds the new contents in memory, so the checks on
 * names, counts and limits come before the first write. Tier files are written next and list.txt
 * last, so a new base is listed only once its files are there.
 */
#include "authoring/BaseImport.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <string_view>

#include "authoring/AuthorCheck.h"
#include "authoring/BaseList.h"
#include "authoring/FileBytes.h"
#include "authoring/TierScan.h"
#include "engine/Cp1251.h"
#include "engine/LineReader.h"
#include "engine/QuestionLine.h"
#include "engine/SafeSave.h"
#include "engine/TextEncoding.h"

namespace authoring {
namespace {

constexpr std::string_view kCrLf = "\r\n";
constexpr std::string_view kNoBreakSpace = "\xC2\xA0";
constexpr std::string_view kBrokenBar = "\xC2\xA6";

std::string Quoted(const std::string& text) {
    return "«" + text + "»";
}

bool IsBlankText(std::string_view text) {
    return text.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

// Line breaks and tabs inside a text become blanks; blanks at both ends go.
bool Flatten(std::string& text) {
    // Only a replaced break or tab counts as a change; trimmed blanks do not, so they bring no
    // message. A text of nothing but blanks ends up empty, and MendForTierFile drops the question
    // for it.
    bool changed = false;
    for (char& c : text) {
        if (c == '\r' || c == '\n' || c == '\t') {
            c = ' ';
            changed = true;
        }
    }
    const size_t first = text.find_first_not_of(' ');
    const size_t last = text.find_last_not_of(' ');
    text = first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
    return changed;
}

// The two bytes of the broken bar hold no "|", so the search can go on from the same place and
// still come to an end.
bool ReplaceBars(std::string& text) {
    bool changed = false;
    for (size_t at = text.find('|'); at != std::string::npos; at = text.find('|', at)) {
        text.replace(at, 1, kBrokenBar);
        changed = true;
    }
    return changed;
}

// Asks the game's own parser, so that this test and the game agree on what a question line is; the
// number and the rest it yields are not needed.
bool HasQuestionShape(std::string_view text) {
    int32_t number = 0;
    std::string_view rest;
    return m1::ParseQuestionLine(text, number, rest);
}

struct LatinOf {
    std::string_view cyrillic;
    std::string_view latin;
};

// Each key is one whole UTF-8 character, so no key is the start of another and the order of the
// rows does not matter. The hard and soft signs become nothing. Only small letters are listed, so
// FileStem must look up text already in small letters.
constexpr LatinOf kTransliteration[] = {
    {"а", "a"},  {"б", "b"},  {"в", "v"},  {"г", "g"},  {"д", "d"},  {"е", "e"},    {"ё", "yo"},
    {"ж", "zh"}, {"з", "z"},  {"и", "i"},  {"й", "y"},  {"к", "k"},  {"л", "l"},    {"м", "m"},
    {"н", "n"},  {"о", "o"},  {"п", "p"},  {"р", "r"},  {"с", "s"},  {"т", "t"},    {"у", "u"},
    {"ф", "f"},  {"х", "kh"}, {"ц", "ts"}, {"ч", "ch"}, {"ш", "sh"}, {"щ", "shch"}, {"ъ", ""},
    {"ы", "y"},  {"ь", ""},   {"э", "e"},  {"ю", "yu"}, {"я", "ya"},
};

// The existing bytes of a file split into lines that keep their line ends.
std::vector<std::string_view> LinesWithEnds(std::string_view bytes) {
    // The views point into the given bytes and last only as long as those do. "a\r\nb\rc" gives
    // "a\r\n", "b\r" and "c"; a line end at the very end adds no empty line after it, so joining
    // the pieces gives the input back.
    std::vector<std::string_view> lines;
    size_t start = 0;
    while (start < bytes.size()) {
        size_t end = bytes.find_first_of("\r\n", start);
        if (end == std::string_view::npos) {
            end = bytes.size();
        } else if (bytes[end] == '\r' && end + 1 < bytes.size() && bytes[end + 1] == '\n') {
            end += 2;
        } else {
            end += 1;
        }
        lines.push_back(bytes.substr(start, end - start));
        start = end;
    }
    return lines;
}

// Every Windows-1251 line of the file as UTF-8; the line ends and the UTF-8 lines unchanged.
std::string ToUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() * 2);
    for (std::string_view line : LinesWithEnds(bytes)) {
        const size_t content = line.find_first_of("\r\n");
        const std::string_view text = line.substr(0, content);
        out += m1::DecodeGameLine(text);
        out += line.substr(text.size());
    }
    return out;
}

// The count line's number replaced, whatever stands around it.
std::string WithCount(std::string_view bytes, int32_t count) {
    // A byte order mark and leading blanks are stepped over and kept. A plus sign is replaced
    // together with the old digits: "  +12 abc" with a count of 15 becomes "  15 abc".
    size_t pos = bytes.starts_with(m1::kUtf8ByteOrderMark) ? m1::kUtf8ByteOrderMark.size() : 0;
    while (pos < bytes.size() && m1::IsLineBlank(bytes[pos])) {
        ++pos;
    }
    size_t end = pos;
    if (end < bytes.size() && bytes[end] == '+') {
        ++end;
    }
    while (end < bytes.size() && bytes[end] >= '0' && bytes[end] <= '9') {
        ++end;
    }
    return std::string(bytes.substr(0, pos)) + std::to_string(count) +
           std::string(bytes.substr(end));
}

// What is known of one tier file and what will be added to it. It is filled while reading and
// sorting the questions, then used by Appended and the write loop; additions keep the order of the
// import.
struct TierPlan {
    std::string path;
    std::string bytes;  // what is there now ("" for a new file)
    bool exists = false;
    TierScan scan;
    std::vector<Question> additions;
};

// The questions added after the file's own, in the file's encoding where the new texts allow.
std::string Appended(TierPlan& plan, bool& convertedToUtf8) {
    // Numbering goes on after the larger of the count line and the highest question number up to
    // the game's limit. With a count of 10 and a question numbered 12, next is 13; two additions
    // then make last 14, which is also the new count. A blank file starts at 1.
    int32_t next = 1;
    bool blankFile = IsBlankText(plan.bytes);
    if (!blankFile) {
        next = plan.scan.count + 1;
        for (const ScannedQuestion& q : plan.scan.questions) {
            if (q.number >= next && q.number <= m1::kMostQuestions) {
                next = q.number + 1;
            }
        }
    }
    const int32_t last = next + static_cast<int32_t>(plan.additions.size()) - 1;

    // One text that Windows-1251 cannot hold decides for all additions, since they share one
    // encoding.
    bool newTextsFit = true;
    for (const Question& q : plan.additions) {
        newTextsFit = newTextsFit && m1::FitsCp1251(q.text);
        for (const std::string& answer : q.answers) {
            newTextsFit = newTextsFit && m1::FitsCp1251(answer);
        }
    }
    bool utf8 = !blankFile && plan.scan.utf8Lines > 0;
    std::string out;
    // Whatever blanks the file held are dropped and it starts afresh with its count line. With no
    // old lines to match, the new texts alone decide the encoding.
    if (blankFile) {
        out = std::to_string(last) + std::string(kCrLf);
        utf8 = !newTextsFit;
    } else {
        out = WithCount(plan.bytes, last);
        // Old lines are converted only when a new text needs UTF-8, the scan found no UTF-8 line
        // and there are Windows-1251 lines to convert. A file that already has UTF-8 lines keeps
        // its others as they are, and the additions simply join in UTF-8.
        if (!newTextsFit && !utf8) {
            if (plan.scan.cp1251Lines > 0) {
                out = ToUtf8(out);
                convertedToUtf8 = true;
            }
            utf8 = true;
        }
        if (!out.ends_with('\n') && !out.ends_with('\r')) {
            out += kCrLf;
        }
        // The last block needs its spare line before a new question follows.
        const std::vector<std::string_view> lines = LinesWithEnds(out);
        // A file ending in "x\r\n" gets one more line end here, and one ending in "x\r\n\r\n" gets
        // none. The views in lines must not be used after out has grown, as its buffer may have
        // moved.
        if (!lines.empty() && !IsBlankText(lines.back())) {
            out += kCrLf;
        }
    }
    // The flag is captured by value, so this has to stand after the last change to utf8.
    // EncodeCp1251 is reached only when every new text fits, because each branch above sets utf8
    // otherwise.
    const auto encoded = [utf8](const std::string& text) {
        return utf8 ? text : m1::EncodeCp1251(text);
    };
    int32_t number = next;
    for (const Question& q : plan.additions) {
        out += std::to_string(number++);
        out += '.';
        out += encoded(q.text);
        out += kCrLf;
        for (int32_t i = 0; i < 4; ++i) {
            // The mark is the only record of which answer is right, so q.right has to be 0 to 3.
            // The empty line after the four answers is the spare line the next block relies on.
            if (i == q.right) {
                out += '>';
            }
            out += encoded(q.answers[static_cast<size_t>(i)]);
            out += kCrLf;
        }
        out += kCrLf;
    }
    return out;
}

// Both kinds of slash are refused on every platform, so a name from list.txt cannot lead out of
// the base's folder.
bool IsPlainFileName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of("/\\") == std::string::npos;
}

std::string Joined(const std::string& folder, const std::string& name) {
    if (folder.empty()) {
        return name;
    }
    return folder.back() == '/' ? folder + name : folder + "/" + name;
}

}  // namespace

// Changes the question in place and adds a message for each change, or for the reason it is
// dropped. After a false return the question may be half mended and is not to be written;
// ImportQuestions still passes its messages on. Breaks must go before the test for empty text,
// since a text of line breaks only becomes empty through Flatten.
bool MendForTierFile(Question& question, std::vector<std::string>& changes) {
    if (Flatten(question.text)) {
        changes.push_back("перевод строки в тексте вопроса заменён пробелом");
    }
    if (ReplaceBars(question.text)) {
        changes.push_back("«|» в тексте вопроса заменён на «¦»");
    }
    if (question.text.empty()) {
        changes.push_back("вопрос пропущен: у него нет текста");
        return false;
    }
    for (int32_t i = 0; i < 4; ++i) {
        std::string& answer = question.answers[static_cast<size_t>(i)];
        const std::string place = "ответ " + std::to_string(i + 1);
        if (Flatten(answer)) {
            changes.push_back(place + ": перевод строки заменён пробелом");
        }
        if (ReplaceBars(answer)) {
            changes.push_back(place + ": «|» заменён на «¦»");
        }
        if (answer.empty()) {
            changes.push_back("вопрос пропущен: " + place + " пуст");
            return false;
        }
        // The right answer is written after its ">", which no question line starts with.
        const bool wrong = i != question.right;
        // front() needs the test for an empty answer above. Only wrong answers are looked at here,
        // as the right one gets its own mark when Appended writes it.
        const bool looksMarked = wrong && answer.front() == '>';
        if ((wrong && HasQuestionShape(answer)) || looksMarked) {
            changes.push_back(place + " " + Quoted(answer) + ": перед ним поставлен неразрывный " +
                              "пробел, иначе игра приняла бы его за " +
                              (looksMarked ? "верный ответ" : "строку вопроса"));
            answer = std::string(kNoBreakSpace) + answer;
        }
    }
    // Measured in UTF-8 bytes, with 8 bytes of the line limit held back. It comes last so that the
    // bytes added by the broken bars and the no-break space are counted too.
    const auto tooLong = [](const std::string& text) {
        return text.size() + 8 > m1::LineReader::kMaxLineBytes;
    };
    if (tooLong(question.text) ||
        std::any_of(question.answers.begin(), question.answers.end(), tooLong)) {
        changes.push_back("вопрос пропущен: текст длиннее строки, которую читает игра");
        return false;
    }
    return true;
}

// Makes a file name stem of small Latin letters, digits and "_" from a display name: "моя база"
// gives "moya_baza". A name with nothing to keep, such as "!!!", gives "base".
std::string FileStem(const std::string& name) {
    const std::string lower = ComparableText(name);
    std::string stem;
    for (size_t i = 0; i < lower.size();) {
        const char c = lower[i];
        if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) {
            stem += c;
            ++i;
            continue;
        }
        bool known = false;
        for (const LatinOf& letter : kTransliteration) {
            if (std::string_view(lower).substr(i).starts_with(letter.cyrillic)) {
                stem += letter.latin;
                i += letter.cyrillic.size();
                known = true;
                break;
            }
        }
        // A run of other characters gives a single "_", and none at the start. The loop below
        // steps over the continuation bytes, so that a character of several bytes is skipped
        // whole.
        if (!known) {
            if (!stem.empty() && stem.back() != '_') {
                stem += '_';
            }
            ++i;
            while (i < lower.size() && (static_cast<unsigned char>(lower[i]) & 0xC0) == 0x80) {
                ++i;
            }
        }
        if (stem.size() >= 24) {
            break;
        }
    }
    while (!stem.empty() && stem.back() == '_') {
        stem.pop_back();
    }
    return stem.empty() ? std::string("base") : stem;
}

ImportOutcome ImportQuestions(const std::string& folder, const std::string& name,
                              const std::vector<ImportedQuestion>& questions) {
    ImportOutcome outcome;
    // In list.txt the bar parts the name from its files and a line end closes the entry, so a name
    // holding either would break the list.
    if (IsBlankText(name) || name.find_first_of("|\r\n") != std::string::npos) {
        outcome.failure =
            "название базы не может быть пустым и не может содержать «|» или "
            "перевод строки";
        return outcome;
    }
    outcome.listPath = Joined(folder, "list.txt");
    ReadFailure failure = ReadFailure::None;
    // A missing list counts as an empty one, and any other read failure stops the import. The raw
    // bytes are kept beside the parsed list because a new entry is appended to them, which leaves
    // the existing lines as the author wrote them.
    std::string listBytes = ReadFileBytes(outcome.listPath, failure).value_or(std::string());
    if (failure != ReadFailure::None && failure != ReadFailure::Missing) {
        outcome.failure = outcome.listPath + ": " + FailureText(failure);
        return outcome;
    }
    const BaseListFile list = ReadBaseList(outcome.listPath);

    std::array<std::string, 3> files;
    if (const auto entry = FindBase(list, name)) {
        if (entry->files.size() < 3) {
            outcome.failure = outcome.listPath + ":" + std::to_string(entry->line) + ": у базы " +
                              Quoted(name) + " названо меньше трёх файлов";
            return outcome;
        }
        for (size_t t = 0; t < 3; ++t) {
            files[t] = entry->files[t];
            if (!IsPlainFileName(files[t])) {
                outcome.failure = outcome.listPath + ":" + std::to_string(entry->line) + ": файл " +
                                  Quoted(files[t]) + " лежит не в папке базы";
                return outcome;
            }
        }
    } else {
        outcome.newBase = true;
        std::set<std::string> named;
        for (const BaseEntry& other : list.entries) {
            named.insert(other.files.begin(), other.files.end());
        }
        const std::string stem = FileStem(name);
        // The three names are taken only as a set. For the stem "moya_baza" the first try is
        // moya_baza1.txt to moya_baza3.txt, the second moya_baza_21.txt to moya_baza_23.txt. A
        // name is also taken when another base lists it without the file being there, or when it
        // is a link to nothing, which exists() reports as absent.
        for (int32_t attempt = 1;; ++attempt) {
            const std::string candidate =
                attempt == 1 ? stem : stem + "_" + std::to_string(attempt);
            bool free = true;
            for (size_t t = 0; t < 3; ++t) {
                files[t] = candidate + std::to_string(t + 1) + ".txt";
                const std::string path = Joined(folder, files[t]);
                free = free && !named.contains(files[t]) && !std::filesystem::exists(path) &&
                       !std::filesystem::is_symlink(path);
            }
            if (free) {
                break;
            }
        }
    }

    std::array<TierPlan, 3> plans;
    std::set<std::string> known;  // the base's questions, made comparable
    for (size_t t = 0; t < 3; ++t) {
        TierPlan& plan = plans[t];
        plan.path = Joined(folder, files[t]);
        outcome.tierPaths[t] = plan.path;
        const auto bytes = ReadFileBytes(plan.path, failure);
        if (bytes) {
            plan.exists = true;
            plan.bytes = *bytes;
            plan.scan = ScanTierFile(plan.path);
            // One set serves all three tiers, so a question already in tier 1 is a duplicate in
            // tier 3 as well.
            for (const ScannedQuestion& q : plan.scan.questions) {
                known.insert(ComparableText(q.text));
            }
            // Appended counts on from this number, so a file with text needs a good one. A blank
            // file is let through, because it gets a new count line.
            const bool goodCount = plan.scan.count >= 1 && plan.scan.count <= m1::kMostQuestions;
            if (!IsBlankText(plan.bytes) && !goodCount) {
                outcome.failure = plan.path + ":1: первая строка не число вопросов от 1 до " +
                                  "32767 — исправьте её, прежде чем добавлять вопросы";
                return outcome;
            }
        } else if (failure != ReadFailure::Missing) {
            outcome.failure = plan.path + ": " + FailureText(failure);
            return outcome;
        }
    }

    for (const ImportedQuestion& imported : questions) {
        Question q = imported.question;
        std::vector<std::string> changes;
        const bool usable = MendForTierFile(q, changes);
        for (std::string& change : changes) {
            outcome.messages.push_back({imported.source, q.line, std::move(change)});
        }
        if (!usable) {
            continue;
        }
        // This test stands before the duplicate test so that a question without a tier does not
        // enter known and shut out a later copy that has one.
        if (q.tier < 1 || q.tier > 3) {
            outcome.messages.push_back(
                {imported.source, q.line, "вопрос пропущен: не указан уровень 1, 2 или 3"});
            continue;
        }
        // The mended text is compared, as the files hold mended texts. A failed insert means the
        // question is in the base already or came earlier in this same import.
        if (!known.insert(ComparableText(q.text)).second) {
            outcome.messages.push_back(
                {imported.source, q.line, "вопрос пропущен: такой уже есть в базе"});
            continue;
        }
        plans[static_cast<size_t>(q.tier - 1)].additions.push_back(std::move(q));
    }

    std::array<std::string, 3> contents;
    for (size_t t = 0; t < 3; ++t) {
        TierPlan& plan = plans[t];
        if (plan.additions.empty()) {
            continue;
        }
        // All contents are built and checked before anything is written, so a tier over the limit
        // leaves the files as they were.
        contents[t] = Appended(plan, outcome.convertedToUtf8[t]);
        const int32_t before = IsBlankText(plan.bytes) ? 0 : plan.scan.count;
        if (before + static_cast<int64_t>(plan.additions.size()) > m1::kMostQuestions) {
            outcome.failure = plan.path + ": в файле уровня не может быть больше 32767 вопросов";
            return outcome;
        }
    }

    if (!folder.empty()) {
        std::error_code error;
        std::filesystem::create_directories(folder, error);
    }
    for (size_t t = 0; t < 3; ++t) {
        TierPlan& plan = plans[t];
        // A new base gets all three files, even with no questions for a tier: contents[t] is then
        // empty, and a later import treats that file as blank. In an existing base, tiers without
        // additions are not touched.
        const bool create = outcome.newBase && !plan.exists;
        if (plan.additions.empty() && !create) {
            continue;
        }
        if (!m1::ReplaceFileSafely(plan.path, contents[t])) {
            outcome.failure = plan.path + ": не удаётся записать файл";
            return outcome;
        }
        // Set only after the file is replaced, so when a later write fails the counts still tell
        // which additions reached the disk.
        outcome.added[t] = static_cast<int32_t>(plan.additions.size());
    }
    if (outcome.newBase) {
        const std::string line = name + "|" + files[0] + ":" + files[1] + ":" + files[2];
        const bool fits = m1::FitsCp1251(line);
        // A name outside Windows-1251 turns the old lines to UTF-8 first, so that the list does
        // not end up mixed. A name that fits follows the list: UTF-8 if it has such lines, else
        // Windows-1251.
        if (!fits && list.anyCp1251) {
            listBytes = ToUtf8(listBytes);
        }
        if (!listBytes.empty() && !listBytes.ends_with('\n') && !listBytes.ends_with('\r')) {
            listBytes += kCrLf;
        }
        const bool utf8 = !fits || list.anyUtf8;
        listBytes += (utf8 ? line : m1::EncodeCp1251(line)) + std::string(kCrLf);
        if (!m1::ReplaceFileSafely(outcome.listPath, listBytes)) {
            outcome.failure = outcome.listPath + ": не удаётся записать файл";
            return outcome;
        }
    }
    outcome.written = true;
    return outcome;
}

}  // namespace authoring
