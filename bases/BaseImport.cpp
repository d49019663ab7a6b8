#include "bases/BaseImport.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string_view>

#include "authoring/AuthorCheck.h"
#include "authoring/BaseList.h"
#include "authoring/FileBytes.h"
#include "authoring/SourceLines.h"
#include "authoring/TextMending.h"
#include "authoring/TierScan.h"
#include "bases/AllOrNothingWrite.h"
#include "bases/BaseListText.h"
#include "bases/FileLines.h"
#include "engine/Cp1251.h"
#include "engine/LineReader.h"
#include "engine/QuestionLine.h"
#include "engine/SafeSave.h"
#include "engine/TextEncoding.h"

namespace bases {
namespace {

using namespace authoring;

// A question of the base given the answers of a question of the same text.
struct Replacement {
    size_t question;  // in the tier's scan
    Question with;
};

struct TierPlan {
    std::string path;
    std::string bytes;  // what is there now ("" for a new file)
    bool exists = false;
    TierScan scan;
    std::vector<Question> additions;
    std::vector<Replacement> replacements;
};

// A question text the base (or the import, further up) already has, with its answers as the
// game plays them: in any order, one of them right.
struct KnownQuestion {
    std::vector<std::string> answers;  // sorted
    std::string right;
    std::string where;  // "FILE:LINE"
    size_t tier = 0;
    std::optional<size_t> inScan;  // a question of the base's files that an update may change
};

using KnownQuestions = std::map<std::string, KnownQuestion>;

KnownQuestion Known(std::vector<std::string> answers, std::string right, std::string where,
                    size_t tier) {
    std::sort(answers.begin(), answers.end());
    return {std::move(answers), std::move(right), std::move(where), tier, std::nullopt};
}

KnownQuestion KnownOf(const Question& q, const std::string& where, size_t tier) {
    return Known({q.answers.begin(), q.answers.end()}, q.answers[static_cast<size_t>(q.right)],
                 where, tier);
}

// The answers of a question of a tier file as the game plays them (the last marked one is
// right, the first when none is); an update can change it only when it has all four.
KnownQuestion KnownOf(const ScannedQuestion& q, const std::string& path, size_t tier,
                      size_t index) {
    std::vector<std::string> answers;
    size_t right = 0;
    for (size_t i = 0; i < q.answers.size(); ++i) {
        answers.push_back(q.answers[i].text);
        right = q.answers[i].marked ? i : right;
    }
    const std::string rightText = answers.empty() ? std::string() : answers[right];
    KnownQuestion known =
        Known(std::move(answers), rightText, path + ":" + std::to_string(q.line), tier);
    if (q.answers.size() == 4) {
        known.inScan = index;
    }
    return known;
}

bool SameAnswers(const KnownQuestion& a, const KnownQuestion& b) {
    return a.answers == b.answers && a.right == b.right;
}

// The number the first added question gets: after the count and after every number in use, so
// that no question the file has is renumbered or shadowed.
int32_t FirstNewNumber(const TierPlan& plan) {
    if (IsBlankText(plan.bytes)) {
        return 1;
    }
    int32_t next = plan.scan.count + 1;
    for (const ScannedQuestion& q : plan.scan.questions) {
        if (q.number >= next && q.number <= m1::kMostQuestions) {
            next = q.number + 1;
        }
    }
    return next;
}

bool FitsCp1251(const Question& q) {
    bool fits = m1::FitsCp1251(q.text);
    for (const std::string& answer : q.answers) {
        fits = fits && m1::FitsCp1251(answer);
    }
    return fits;
}

// The line end the line has ("" for a last line without one).
std::string_view LineEnd(std::string_view line) {
    if (line.ends_with(kCrLf)) {
        return kCrLf;
    }
    return line.ends_with('\n') || line.ends_with('\r') ? line.substr(line.size() - 1) : "";
}

// The bytes with the four answer lines of each replaced question written anew; every other
// line, and every line end, as it was.
template <typename Encode>
std::string WithNewAnswers(const std::string& bytes, const TierPlan& plan, const Encode& encoded) {
    const std::vector<std::string_view> lines = LinesWithEnds(bytes);
    std::map<int32_t, std::string> newLines;  // by line number
    for (const Replacement& replacement : plan.replacements) {
        const ScannedQuestion& q = plan.scan.questions[replacement.question];
        for (size_t i = 0; i < 4; ++i) {
            const int32_t line = q.answers[i].line;
            if (line < 1 || static_cast<size_t>(line) > lines.size()) {
                continue;  // the scan and the split count lines alike; this is no such line
            }
            const std::string_view old = lines[static_cast<size_t>(line - 1)];
            std::string& written = newLines[line];
            written += m1::AnswerLineBytes(static_cast<int32_t>(i) == replacement.with.right,
                                           encoded(replacement.with.answers[i]));
            written += LineEnd(old);
        }
    }
    std::string out;
    out.reserve(bytes.size());
    for (size_t i = 0; i < lines.size(); ++i) {
        const auto found = newLines.find(static_cast<int32_t>(i + 1));
        out += found == newLines.end() ? std::string(lines[i]) : found->second;
    }
    return out;
}

// The file with the changed answers and the questions added after its own, in the file's
// encoding where the new texts allow.
std::string NewContents(const TierPlan& plan, bool& convertedToUtf8) {
    const bool blankFile = IsBlankText(plan.bytes);
    const int32_t next = FirstNewNumber(plan);
    const int32_t last = next + static_cast<int32_t>(plan.additions.size()) - 1;

    bool newTextsFit = true;
    for (const Question& q : plan.additions) {
        newTextsFit = newTextsFit && FitsCp1251(q);
    }
    for (const Replacement& replacement : plan.replacements) {
        newTextsFit = newTextsFit && FitsCp1251(replacement.with);
    }
    bool utf8 = !blankFile && plan.scan.utf8Lines > 0;
    const auto encoded = [&utf8](const std::string& text) {
        return utf8 ? text : m1::EncodeCp1251(text);
    };
    std::string out;
    if (blankFile) {
        out = std::to_string(last) + std::string(kCrLf);
        utf8 = !newTextsFit;
    } else {
        out = plan.additions.empty() ? plan.bytes : WithCount(plan.bytes, last);
        if (!newTextsFit && !utf8) {
            if (plan.scan.cp1251Lines > 0) {
                out = WithUtf8Lines(out);
                convertedToUtf8 = true;
            }
            utf8 = true;
        }
        if (!plan.replacements.empty()) {
            out = WithNewAnswers(out, plan, encoded);
        }
        if (plan.additions.empty()) {
            return out;
        }
        if (!out.ends_with('\n') && !out.ends_with('\r')) {
            out += kCrLf;
        }
        // The last block needs its spare line before a new question follows.
        const std::vector<std::string_view> lines = LinesWithEnds(out);
        if (!lines.empty() && !IsBlankText(lines.back())) {
            out += kCrLf;
        }
    }
    int32_t number = next;
    for (const Question& q : plan.additions) {
        out += std::to_string(number++);
        out += '.';
        out += encoded(q.text);
        out += kCrLf;
        for (int32_t i = 0; i < 4; ++i) {
            out += m1::AnswerLineBytes(i == q.right, encoded(q.answers[static_cast<size_t>(i)]));
            out += kCrLf;
        }
        out += kCrLf;
    }
    return out;
}

// The tier files of the base: those its list line names, or for a new base three names made
// from its own that neither the list nor the folder has yet.
m1::Result<> ChooseFiles(const BaseListFile& list, const std::string& folder,
                         const std::string& name, std::array<std::string, 3>& files,
                         ImportOutcome& outcome) {
    if (const auto entry = FindBase(list, name)) {
        const std::string where = outcome.listPath + ":" + std::to_string(entry->line) + ": ";
        if (entry->files.size() < 3) {
            return m1::Problem{where + "у базы " + Quoted(name) + " названо меньше трёх файлов"};
        }
        for (size_t t = 0; t < 3; ++t) {
            files[t] = entry->files[t];
            if (!IsPlainFileName(files[t])) {
                return m1::Problem{where + "файл " + Quoted(files[t]) + " лежит не в папке базы"};
            }
        }
        return {};
    }
    outcome.newBase = true;
    std::set<std::string> named;
    for (const BaseEntry& other : list.entries) {
        named.insert(other.files.begin(), other.files.end());
    }
    files = NewBaseFiles(folder, name, named);
    return {};
}

// What the tier files hold now; known gets their questions, by their texts made comparable.
m1::Result<> LoadTiers(std::array<TierPlan, 3>& plans, KnownQuestions& known) {
    for (size_t t = 0; t < 3; ++t) {
        TierPlan& plan = plans[t];
        m1::Result<std::optional<std::string>> bytes = ReadFileBytesIfAny(plan.path);
        if (!bytes) {
            return bytes.TakeProblem();
        }
        if (!*bytes) {
            continue;
        }
        plan.exists = true;
        plan.bytes = std::move(**bytes);
        plan.scan = ScanTierFile(plan.path);
        for (size_t i = 0; i < plan.scan.questions.size(); ++i) {
            const ScannedQuestion& q = plan.scan.questions[i];
            known.try_emplace(ComparableText(q.text), KnownOf(q, plan.path, t, i));
        }
        const bool goodCount = plan.scan.count >= 1 && plan.scan.count <= m1::kMostQuestions;
        if (!IsBlankText(plan.bytes) && !goodCount) {
            return m1::Problem{plan.path +
                               ":1: первая строка не число вопросов от 1 до 32767 — исправьте "
                               "её, прежде чем добавлять вопросы"};
        }
    }
    return {};
}

// A question whose text is known: skipped when its answers are the same, else given to the
// known question by an update or skipped with a note that says the answers differ. True when
// the question changes the base.
bool MeetKnown(Question& q, const std::string& source, KnownQuestion& known,
               std::array<TierPlan, 3>& plans, bool update, ImportOutcome& outcome) {
    const KnownQuestion given = KnownOf(q, source, known.tier);
    if (SameAnswers(known, given)) {
        outcome.messages.push_back(
            {source, q.line, "вопрос пропущен: такой уже есть в базе", q.column});
        return false;
    }
    if (!update || !known.inScan) {
        std::string text = "вопрос пропущен: вопрос с таким текстом уже есть (" + known.where +
                           "), но ответы у него другие";
        if (known.inScan) {
            text += "; --update даст ему ответы этого";
        }
        outcome.messages.push_back({source, q.line, std::move(text), q.column});
        return false;
    }
    outcome.messages.push_back(
        {source, q.line, "ответы вопроса " + known.where + " заменены ответами этого", q.column});
    known.answers = given.answers;
    known.right = given.right;
    known.where = source + ":" + std::to_string(q.line);
    plans[known.tier].replacements.push_back({*known.inScan, std::move(q)});
    known.inScan.reset();  // the first correction of a question is the one it gets
    ++outcome.updated[known.tier];
    return true;
}

// Each usable question, mended, to the additions of its tier (or, with update, to the question
// of the same text it corrects); the rest are told why not.
void SortIntoTiers(const std::vector<ImportedQuestion>& questions, KnownQuestions& known,
                   std::array<TierPlan, 3>& plans, bool update, ImportOutcome& outcome) {
    for (const ImportedQuestion& imported : questions) {
        Question q = imported.question;
        std::vector<std::string> changes;
        const bool usable = MendForTierFile(q, changes);
        for (std::string& change : changes) {
            outcome.messages.push_back({imported.source, q.line, std::move(change), q.column});
        }
        if (!usable) {
            ++outcome.skipped;
            continue;
        }
        if (q.tier < 1 || q.tier > 3) {
            outcome.messages.push_back({imported.source, q.line,
                                        "вопрос пропущен: не указан уровень 1, 2 или 3", q.column});
            ++outcome.skipped;
            continue;
        }
        const auto tier = static_cast<size_t>(q.tier - 1);
        const auto [found, isNew] =
            known.try_emplace(ComparableText(q.text),
                              KnownOf(q, imported.source + ":" + std::to_string(q.line), tier));
        if (!isNew) {
            if (!MeetKnown(q, imported.source, found->second, plans, update, outcome)) {
                ++outcome.skipped;
            }
            continue;
        }
        plans[tier].additions.push_back(std::move(q));
    }
}

// What the import would do, worked out from the folder as it is now; contents gets what each
// tier file is to hold.
m1::Result<> Plan(const std::string& folder, const std::string& name,
                  const std::vector<ImportedQuestion>& questions, bool update,
                  std::array<TierPlan, 3>& plans, std::array<std::string, 3>& files,
                  std::string& listBytes, bool& listExists, std::array<std::string, 3>& contents,
                  ImportOutcome& outcome) {
    outcome.listPath = Joined(folder, "list.txt");
    m1::Result<std::optional<std::string>> list = ReadFileBytesIfAny(outcome.listPath);
    if (!list) {
        return list.TakeProblem();
    }
    listExists = list->has_value();
    listBytes = list->value_or(std::string());
    if (m1::Result<> chosen =
            ChooseFiles(ReadBaseListBytes(listBytes), folder, name, files, outcome);
        !chosen) {
        return chosen;
    }
    for (size_t t = 0; t < 3; ++t) {
        plans[t].path = outcome.tierPaths[t] = Joined(folder, files[t]);
    }
    KnownQuestions known;
    if (m1::Result<> loaded = LoadTiers(plans, known); !loaded) {
        return loaded;
    }
    SortIntoTiers(questions, known, plans, update, outcome);

    for (size_t t = 0; t < 3; ++t) {
        const TierPlan& plan = plans[t];
        if (plan.additions.empty() && plan.replacements.empty()) {
            continue;
        }
        const int64_t last = FirstNewNumber(plan) + static_cast<int64_t>(plan.additions.size()) - 1;
        if (last > m1::kMostQuestions) {
            return m1::Problem{plan.path + ": в файле уровня не может быть больше 32767 вопросов"};
        }
        contents[t] = NewContents(plan, outcome.convertedToUtf8[t]);
        outcome.added[t] = static_cast<int32_t>(plan.additions.size());
    }
    const auto sum = [](const std::array<int32_t, 3>& counts) {
        return counts[0] + counts[1] + counts[2];
    };
    if (sum(outcome.added) + sum(outcome.updated) == 0) {
        return m1::Problem{"ни один вопрос не добавлен и не изменён: ничего не записано"};
    }
    return {};
}

}  // namespace

ImportOutcome ImportQuestions(const std::string& folder, const std::string& name,
                              const std::vector<ImportedQuestion>& questions,
                              const ImportOptions& options) {
    ImportOutcome outcome;
    if (!IsUsableBaseName(name)) {
        outcome.done = m1::Problem{
            "название базы не может быть пустым и не может содержать «|» или "
            "перевод строки"};
        return outcome;
    }
    std::array<TierPlan, 3> plans;
    std::array<std::string, 3> files;
    std::string listBytes;
    bool listExists = false;
    std::array<std::string, 3> contents;
    // Worked out once without the lock: a dry run, and an import that would write nothing or
    // cannot, end here without touching the folder.
    outcome.done = Plan(folder, name, questions, options.update, plans, files, listBytes,
                        listExists, contents, outcome);
    if (!outcome.done || options.dryRun) {
        return outcome;
    }

    const std::string lockFolder = folder.empty() ? "." : folder;
    std::error_code ignored;  // a folder that cannot be made fails the lock or the writes below
    std::filesystem::create_directories(lockFolder, ignored);
    const m1::FileLock lock = m1::LockBaseFolder(lockFolder, options.wait);
    if (!lock.Held()) {
        ImportOutcome refused;
        refused.busy = lock.Busy();
        refused.done = m1::Problem{
            lock.Busy() ? m1::BaseBusyText(lockFolder)
                        : m1::FileLock::LockFileOf(m1::BaseFolderLockTarget(lockFolder)) +
                              ": не удаётся создать файл блокировки"};
        return refused;
    }
    // Under the lock the folder is read again: another writer may have changed it meanwhile.
    outcome = ImportOutcome();
    plans = {};
    contents = {};
    outcome.done = Plan(folder, name, questions, options.update, plans, files, listBytes,
                        listExists, contents, outcome);
    if (!outcome.done) {
        return outcome;
    }

    std::vector<FileWrite> writes;
    for (size_t t = 0; t < 3; ++t) {
        const TierPlan& plan = plans[t];
        const bool create = outcome.newBase && !plan.exists;
        if (plan.additions.empty() && plan.replacements.empty() && !create) {
            continue;
        }
        writes.push_back({plan.path, contents[t],
                          plan.exists ? std::optional<std::string>(plan.bytes) : std::nullopt});
    }
    std::optional<FileWrite> list;
    if (outcome.newBase) {
        list = FileWrite{outcome.listPath, ListWithBase(listBytes, BaseLine(name, files)),
                         listExists ? std::optional<std::string>(listBytes) : std::nullopt};
    }
    outcome.done = WriteAllOrNothing(writes, list);
    return outcome;
}

ImportSources ReadImportSources(const authoring::ImportFormat& format,
                                const std::vector<std::string>& files, int32_t tier,
                                const authoring::ReadOptions& options) {
    ImportSources sources;
    for (const std::string& file : files) {
        m1::Result<std::string> bytes =
            file == kStandardInput ? ReadStandardInput(file) : ReadFileBytes(file);
        if (!bytes) {
            sources.read = bytes.TakeProblem();
            sources.questions.clear();
            return sources;
        }
        ImportResult result = format.parse(*bytes, options);
        for (SourceNote& note : result.notes) {
            sources.errors += note.error ? 1 : 0;
            sources.notes.push_back(
                {file, note.line, std::move(note.text), note.column, note.error});
        }
        for (Question& q : result.questions) {
            if (q.tier == 0) {
                q.tier = tier;
                sources.withoutTier += tier == 0 ? 1 : 0;
            }
            sources.questions.push_back({std::move(q), file});
        }
    }
    if (sources.errors > 0) {
        sources.questions.clear();
    }
    return sources;
}

std::string NoteLine(const ImportMessage& note) {
    std::string line = note.file + ':' + std::to_string(std::max(note.line, 1));
    if (note.column > 0) {
        line += ':' + std::to_string(note.column);
    }
    return line + (note.error ? ": error: " : ": warning: ") + note.text;
}

}  // namespace bases
