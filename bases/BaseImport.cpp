#include "bases/BaseImport.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <string_view>

#include "authoring/AuthorCheck.h"
#include "authoring/BaseList.h"
#include "authoring/FileBytes.h"
#include "authoring/SourceLines.h"
#include "authoring/TextMending.h"
#include "authoring/TierScan.h"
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

struct TierPlan {
    std::string path;
    std::string bytes;  // what is there now ("" for a new file)
    bool exists = false;
    TierScan scan;
    std::vector<Question> additions;
};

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

// The questions added after the file's own, in the file's encoding where the new texts allow.
std::string Appended(const TierPlan& plan, bool& convertedToUtf8) {
    const bool blankFile = IsBlankText(plan.bytes);
    const int32_t next = FirstNewNumber(plan);
    const int32_t last = next + static_cast<int32_t>(plan.additions.size()) - 1;

    bool newTextsFit = true;
    for (const Question& q : plan.additions) {
        newTextsFit = newTextsFit && m1::FitsCp1251(q.text);
        for (const std::string& answer : q.answers) {
            newTextsFit = newTextsFit && m1::FitsCp1251(answer);
        }
    }
    bool utf8 = !blankFile && plan.scan.utf8Lines > 0;
    std::string out;
    if (blankFile) {
        out = std::to_string(last) + std::string(kCrLf);
        utf8 = !newTextsFit;
    } else {
        out = WithCount(plan.bytes, last);
        if (!newTextsFit && !utf8) {
            if (plan.scan.cp1251Lines > 0) {
                out = WithUtf8Lines(out);
                convertedToUtf8 = true;
            }
            utf8 = true;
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

// The tier files of the base: those its list line names, or for a new base three names made
// from its own that neither the list nor the folder has yet.
bool ChooseFiles(const BaseListFile& list, const std::string& folder, const std::string& name,
                 std::array<std::string, 3>& files, ImportOutcome& outcome) {
    if (const auto entry = FindBase(list, name)) {
        const std::string where = outcome.listPath + ":" + std::to_string(entry->line) + ": ";
        if (entry->files.size() < 3) {
            outcome.failure = where + "у базы " + Quoted(name) + " названо меньше трёх файлов";
            return false;
        }
        for (size_t t = 0; t < 3; ++t) {
            files[t] = entry->files[t];
            if (!IsPlainFileName(files[t])) {
                outcome.failure = where + "файл " + Quoted(files[t]) + " лежит не в папке базы";
                return false;
            }
        }
        return true;
    }
    outcome.newBase = true;
    std::set<std::string> named;
    for (const BaseEntry& other : list.entries) {
        named.insert(other.files.begin(), other.files.end());
    }
    files = NewBaseFiles(folder, name, named);
    return true;
}

// What the tier files hold now; known gets their questions, made comparable.
bool LoadTiers(std::array<TierPlan, 3>& plans, std::set<std::string>& known,
               ImportOutcome& outcome) {
    for (TierPlan& plan : plans) {
        ReadFailure failure = ReadFailure::None;
        const auto bytes = ReadFileBytes(plan.path, failure);
        if (!bytes) {
            if (failure == ReadFailure::Missing) {
                continue;
            }
            outcome.failure = plan.path + ": " + FailureText(failure);
            return false;
        }
        plan.exists = true;
        plan.bytes = *bytes;
        plan.scan = ScanTierFile(plan.path);
        for (const ScannedQuestion& q : plan.scan.questions) {
            known.insert(ComparableText(q.text));
        }
        const bool goodCount = plan.scan.count >= 1 && plan.scan.count <= m1::kMostQuestions;
        if (!IsBlankText(plan.bytes) && !goodCount) {
            outcome.failure = plan.path +
                              ":1: первая строка не число вопросов от 1 до 32767 — исправьте её, "
                              "прежде чем добавлять вопросы";
            return false;
        }
    }
    return true;
}

// Each usable question, mended, to the additions of its tier; the rest are told why not.
void SortIntoTiers(const std::vector<ImportedQuestion>& questions, std::set<std::string>& known,
                   std::array<TierPlan, 3>& plans, ImportOutcome& outcome) {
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
        if (q.tier < 1 || q.tier > 3) {
            outcome.messages.push_back(
                {imported.source, q.line, "вопрос пропущен: не указан уровень 1, 2 или 3"});
            continue;
        }
        if (!known.insert(ComparableText(q.text)).second) {
            outcome.messages.push_back(
                {imported.source, q.line, "вопрос пропущен: такой уже есть в базе"});
            continue;
        }
        plans[static_cast<size_t>(q.tier - 1)].additions.push_back(std::move(q));
    }
}

}  // namespace

ImportOutcome ImportQuestions(const std::string& folder, const std::string& name,
                              const std::vector<ImportedQuestion>& questions) {
    ImportOutcome outcome;
    if (!IsUsableBaseName(name)) {
        outcome.failure =
            "название базы не может быть пустым и не может содержать «|» или перевод строки";
        return outcome;
    }
    outcome.listPath = Joined(folder, "list.txt");
    ReadFailure failure = ReadFailure::None;
    const std::string listBytes = ReadFileBytes(outcome.listPath, failure).value_or(std::string());
    if (failure != ReadFailure::None && failure != ReadFailure::Missing) {
        outcome.failure = outcome.listPath + ": " + FailureText(failure);
        return outcome;
    }
    const BaseListFile list = ReadBaseList(outcome.listPath);
    std::array<std::string, 3> files;
    if (!ChooseFiles(list, folder, name, files, outcome)) {
        return outcome;
    }
    std::array<TierPlan, 3> plans;
    for (size_t t = 0; t < 3; ++t) {
        plans[t].path = outcome.tierPaths[t] = Joined(folder, files[t]);
    }
    std::set<std::string> known;
    if (!LoadTiers(plans, known, outcome)) {
        return outcome;
    }
    SortIntoTiers(questions, known, plans, outcome);

    // Everything is made before anything is written.
    std::array<std::string, 3> contents;
    for (size_t t = 0; t < 3; ++t) {
        const TierPlan& plan = plans[t];
        if (plan.additions.empty()) {
            continue;
        }
        const int64_t last = FirstNewNumber(plan) + static_cast<int64_t>(plan.additions.size()) - 1;
        if (last > m1::kMostQuestions) {
            outcome.failure = plan.path + ": в файле уровня не может быть больше 32767 вопросов";
            return outcome;
        }
        contents[t] = Appended(plan, outcome.convertedToUtf8[t]);
    }

    if (!folder.empty()) {
        std::error_code ignored;  // a folder that cannot be made fails the first write below
        std::filesystem::create_directories(folder, ignored);
    }
    for (size_t t = 0; t < 3; ++t) {
        const TierPlan& plan = plans[t];
        const bool create = outcome.newBase && !plan.exists;
        if (plan.additions.empty() && !create) {
            continue;
        }
        if (!m1::ReplaceFileSafely(plan.path, contents[t])) {
            outcome.failure = plan.path + ": не удаётся записать файл";
            return outcome;
        }
        outcome.added[t] = static_cast<int32_t>(plan.additions.size());
    }
    if (outcome.newBase) {
        if (!m1::ReplaceFileSafely(outcome.listPath,
                                   ListWithBase(listBytes, BaseLine(name, files)))) {
            outcome.failure = outcome.listPath + ": не удаётся записать файл";
            return outcome;
        }
    }
    outcome.written = true;
    return outcome;
}

ImportSources ReadImportSources(const authoring::ImportFormat& format,
                                const std::vector<std::string>& files, int32_t tier,
                                const authoring::ImportOptions& options) {
    ImportSources sources;
    for (const std::string& file : files) {
        ReadFailure failure = ReadFailure::None;
        const auto bytes = ReadFileBytes(file, failure);
        if (!bytes) {
            sources.failure = file + ": " + FailureText(failure);
            sources.questions.clear();
            return sources;
        }
        ImportResult result = format.parse(*bytes, options);
        for (SourceNote& note : result.notes) {
            sources.errors += note.error ? 1 : 0;
            sources.notes.push_back({file, note.line, std::move(note.text), note.error});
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

}  // namespace bases
