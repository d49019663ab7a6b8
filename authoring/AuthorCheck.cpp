/*
 * Joins what the engine's check finds in a question base with warnings and errors meant for its
 * author, all gathered in one CheckReport that the caller owns. A single tier, from disk or from
 * bytes, goes straight to CheckTier, which adds the engine's problems first and then those drawn
 * from a TierScan. A base list is checked line by line, then its tier files are scanned and
 * compared across bases, and only then does each go through CheckTier. A FileCheck holds one
 * file's problems until Finish sorts them into the report; a QuestionIndex carries question texts
 * from file to file.
 */
#include "authoring/AuthorCheck.h"

#include <algorithm>
#include <set>
#include <string_view>

#include "authoring/BaseList.h"
#include "authoring/Question.h"
#include "authoring/SimilarQuestions.h"
#include "authoring/SourceLines.h"
#include "authoring/TierScan.h"
#include "engine/BaseCheck.h"
#include "engine/LineReader.h"
#include "engine/QuestionLine.h"
#include "engine/SafeSave.h"

namespace authoring {
namespace {

std::string Number(size_t n) {
    return std::to_string(n);
}

// A game asks five questions of each tier (questions 1–5, 6–10, 11–15).
constexpr int32_t kQuestionsAskedPerTier = 5;

// Collects one file's problems, which may be found in any order, and hands them to the report
// sorted by line. Nothing reaches the report until Finish runs, so every user must call it, and
// just once: found_ is not emptied, and a second call would add the same problems again.
class FileCheck {
  public:
    FileCheck(const std::string& path, CheckReport& report) : path_(path), report_(report) {}

    void Error(int32_t line, std::string text) { Add(line, Severity::Error, std::move(text)); }
    void Warning(int32_t line, std::string text) { Add(line, Severity::Warning, std::move(text)); }

    // This file's problems in the order of its lines.
    void Finish() {
        // The sort must be stable: problems of one line keep the order they were added in, so in a
        // tier file the engine's error for a line stands before the author's warnings for it.
        std::stable_sort(
            found_.begin(), found_.end(),
            [](const AuthorProblem& a, const AuthorProblem& b) { return a.line < b.line; });
        report_.problems.insert(report_.problems.end(), found_.begin(), found_.end());
    }

  private:
    void Add(int32_t line, Severity severity, std::string text) {
        found_.push_back({path_, std::max(line, 1), severity, std::move(text)});
    }

    // Both are references: the path string and the report must outlive this object.
    const std::string& path_;
    CheckReport& report_;
    std::vector<AuthorProblem> found_;
};

void CheckBytes(const TierScan& scan, FileCheck& check) {
    if (scan.byteOrderMark) {
        check.Warning(1,
                      "файл начинается с метки порядка байтов (BOM): игра её пропускает, но "
                      "другие программы могут показать её лишним символом");
    }
    if (scan.loneCarriageReturns > 0) {
        check.Warning(1, "строки оканчиваются одним CR (" + Number(scan.loneCarriageReturns) +
                             "); игра их понимает, но лучше CR LF");
    }
    if (scan.utf8Lines > 0 && scan.cp1251Lines > 0) {
        // The warning goes to the first line of the rarer encoding, where the author has to look.
        // A tie counts as UTF-8: with 3 lines of each, the first Windows-1251 line is named.
        const bool mostlyUtf8 = scan.utf8Lines >= scan.cp1251Lines;
        check.Warning(mostlyUtf8 ? scan.firstCp1251Line : scan.firstUtf8Line,
                      std::string("кодировки смешаны: эта строка в ") +
                          (mostlyUtf8 ? "Windows-1251, а большинство строк в UTF-8"
                                      : "UTF-8, а большинство строк в Windows-1251"));
    }
}

// Looks at each answer by itself, then at the four together. The first part also runs for a block
// with fewer than four answers; a null fit turns off the measuring and nothing else.
void CheckAnswers(const ScannedQuestion& q, const TierScan& scan, TextFit* fit, FileCheck& check) {
    std::vector<size_t> marked;
    for (size_t i = 0; i < q.answers.size(); ++i) {
        const ScannedAnswer& answer = q.answers[i];
        if (answer.marked) {
            // Places are kept 1-based because they go into the message as they are: marks on the
            // second and fourth answers are shown as "2, 4".
            marked.push_back(i + 1);
        }
        // A blank answer of a question the game draws is the engine's to report.
        if (!answer.text.empty() && fit && !fit->AnswerFits(answer.text)) {
            check.Warning(answer.line, "ответ " + Quoted(answer.text) +
                                           " не умещается на кнопке и будет обрезан");
        }
        if (answer.text.find('|') != std::string::npos) {
            check.Warning(answer.line, "символ «|» в ответе игра покажет как «¦»");
        }
        if (answer.questionShape) {
            const int32_t n = answer.shapeNumber;
            // The one the game takes for its question is an error of the engine's check.
            const bool taken = n >= 1 && static_cast<size_t>(n) < scan.firstShapeLine.size() &&
                               scan.firstShapeLine[static_cast<size_t>(n)] == answer.line;
            if (!taken) {
                check.Warning(answer.line,
                              "ответ начинается с «число.» и похож на строку "
                              "вопроса; лучше «число)» или слово перед ним");
            }
        }
    }
    // This return also guards the code below, which reads answers 0 to 3 without checking.
    if (q.answers.size() < 4) {
        return;  // the engine's check reports the cut block
    }
    // These are views into the strings of q, which outlives them; no text is copied.
    const std::vector<std::string_view> texts = {q.answers[0].text, q.answers[1].text,
                                                 q.answers[2].text, q.answers[3].text};
    if (const auto pair = IdenticalAnswers(texts)) {
        check.Error(q.line, "вопрос " + std::to_string(q.number) + ": " +
                                IdenticalAnswersText(texts, *pair) +
                                " — на экране игры их не отличить");
    }
    // No mark and several marks are both errors, since the game then settles on an answer by
    // place, the first or the last, which need not be the one the author meant.
    if (marked.empty()) {
        check.Error(q.line, "вопрос " + std::to_string(q.number) +
                                ": ни один ответ не отмечен «>» — верным будет первый");
    } else if (marked.size() > 1) {
        std::string places;
        for (size_t place : marked) {
            places += (places.empty() ? "" : ", ") + Number(place);
        }
        check.Error(q.line, "вопрос " + std::to_string(q.number) +
                                ": отмечено несколько ответов (" + places +
                                ") — верным будет последний");
    }
}

// Checks the line that parts a question from the next. A spareLine of 0 means there is no such
// line, which is fine for the last question of a file; a block with fewer than four answers is
// left alone, as it has no fourth answer to look behind.
void CheckSpareLine(const ScannedQuestion& q, bool last, FileCheck& check) {
    if (q.answers.size() < 4) {
        return;
    }
    if (q.spareLine == 0) {
        if (!last) {
            // With no spare line to point at, the warning is put on the last answer.
            check.Warning(q.answers.back().line,
                          "после четвёртого ответа нет пустой строки: следующий вопрос стоит "
                          "вплотную");
        }
        return;
    }
    if (q.spareIsBlank) {
        return;
    }
    check.Warning(q.spareLine, "строка после четвёртого ответа не пуста (" + Quoted(q.spareText) +
                                   "): игра её не показывает — ответов должно быть ровно четыре");
}

// Goes through the questions in file order, which both maps rely on: the first question to bring a
// number or a text is the one that later ones are compared with. The warnings about the file as a
// whole come after the loop.
void CheckQuestions(const std::string& path, const TierScan& scan, TextFit* fit,
                    QuestionIndex& seen, FileCheck& check) {
    std::map<int32_t, int32_t> numberLines;
    for (size_t i = 0; i < scan.questions.size(); ++i) {
        const ScannedQuestion& q = scan.questions[i];
        const auto [earlier, fresh] = numberLines.emplace(q.number, q.line);
        if (!fresh) {
            check.Warning(q.line, "номер " + std::to_string(q.number) + " уже есть в строке " +
                                      std::to_string(earlier->second) +
                                      " — этот вопрос в игру не попадёт");
        } else if (q.number < 1 || q.number > scan.count) {
            check.Warning(q.line, "номер " + std::to_string(q.number) +
                                      " вне числа вопросов из первой строки (" +
                                      std::to_string(scan.count) +
                                      ") — этот вопрос в игру не попадёт");
        }
        // A question whose number an answer line above has taken: the engine's check reports it
        // at that answer, naming this line.
        if (!q.text.empty()) {  // an empty one the engine's check reports
            if (fit && !fit->QuestionFits(q.text)) {
                check.Warning(q.line, "вопрос " + std::to_string(q.number) +
                                          " не умещается в поле вопроса на экране игры");
            }
            // The index outlives this call, so the first holder of a text may be in another file
            // of the base; the stored path decides whether the message names a file or only a
            // line. Questions that will not be played for their number are entered too.
            const auto [first, isNew] =
                seen.emplace(ComparableText(q.text), std::make_pair(path, q.line));
            if (!isNew) {
                const bool sameFile = first->second.first == path;
                check.Warning(q.line, "тот же вопрос уже есть " +
                                          (sameFile ? std::string("в строке ")
                                                    : "в файле " + Quoted(first->second.first) +
                                                          ", строка ") +
                                          std::to_string(first->second.second));
            }
        }
        if (q.text.find('|') != std::string::npos) {
            check.Warning(q.line, "символ «|» в вопросе игра покажет как «¦»");
        }
        CheckAnswers(q, scan, fit, check);
        // The last question is told apart by its place in the scan, since only it may end without
        // a spare line.
        CheckSpareLine(q, i + 1 == scan.questions.size(), check);
    }
    const auto declared = static_cast<size_t>(std::max(scan.count, 0));
    if (declared != scan.questions.size() && scan.count >= 1 && scan.count <= m1::kMostQuestions) {
        check.Warning(1, "вопросов в первой строке: " + std::to_string(scan.count) +
                             ", а в файле: " + Number(scan.questions.size()));
    }
    // Tests the declared count, not the number of questions found, so this can come together with
    // the warning above: 3 declared and 8 found gives both.
    if (scan.count >= 1 && scan.count < kQuestionsAskedPerTier) {
        // The game draws from the numbers the count line gives; once all are drawn it starts
        // over, so a question comes back in the same game.
        check.Warning(1, "вопросов в уровне: " + std::to_string(scan.count) +
                             ", а игра задаёт из уровня пять — вопросы в одной игре "
                             "повторятся");
    }
    for (const int32_t line : scan.strayLines) {
        check.Warning(line, "строка вне вопроса: игра её пропускает (нет номера с точкой?)");
    }
}

// A warning found by looking beyond the file, at the line it is about.
struct LineWarning {
    int32_t line;
    std::string text;
};

// The engine's problems, all errors, and the author's.
void CheckTier(const std::string& path, const std::vector<m1::BaseProblem>& gameProblems,
               const TierScan& scan, TextFit* fit, QuestionIndex& seen, CheckReport& report,
               const std::vector<LineWarning>& moreWarnings = {}) {
    // Counted before anything is known of the file, so one that cannot be opened is in the total
    // as well.
    ++report.files;
    FileCheck check(path, report);
    // The engine's problems are added before the test of the scan below, so that a file which is
    // missing or empty is still reported.
    for (const m1::BaseProblem& problem : gameProblems) {
        check.Error(problem.line, problem.text);
    }
    for (const LineWarning& warning : moreWarnings) {
        check.Warning(warning.line, warning.text);
    }
    if (scan.opened && !scan.empty) {
        CheckBytes(scan, check);
        // An empty firstShapeLine skips the question checks and leaves the file's questions out of
        // the total.
        if (!scan.firstShapeLine.empty()) {
            CheckQuestions(path, scan, fit, seen, check);
            report.questions += static_cast<int32_t>(scan.questions.size());
        }
    }
    check.Finish();
}

// The questions of a tier file as the game plays them: the line it takes for each number, with
// its four answers and the last one marked.
void AddPlayedQuestions(const std::string& path, size_t base, const TierScan& scan,
                        std::vector<PlacedQuestion>& questions) {
    for (const ScannedQuestion& q : scan.questions) {
        const bool played = q.number >= 1 && q.number <= scan.count &&
                            static_cast<size_t>(q.number) < scan.firstShapeLine.size() &&
                            scan.firstShapeLine[static_cast<size_t>(q.number)] == q.line;
        if (!played || q.answers.size() < 4 || q.text.empty()) {
            continue;
        }
        // Searching from the end finds the last marked answer, the one the game counts as right
        // when several are marked. A question without a mark is left out of the comparison between
        // bases.
        const auto right = std::find_if(q.answers.rbegin(), q.answers.rend(),
                                        [](const ScannedAnswer& a) { return a.marked; });
        if (right != q.answers.rend()) {
            questions.push_back({path, q.line, base, q.text, right->text});
        }
    }
}

}  // namespace

int32_t CheckReport::Errors() const {
    return static_cast<int32_t>(std::count_if(problems.begin(), problems.end(), [](const auto& p) {
        return p.severity == Severity::Error;
    }));
}

int32_t CheckReport::Warnings() const {
    // Severity has just two values, so whatever is not an error is a warning and the two counts
    // add up to the size of problems.
    return static_cast<int32_t>(problems.size()) - Errors();
}

// Pass the same seen for all tiers of one base and a new one for the next base; the file checked
// first is the one that later repeats are said to repeat.
void CheckTierFileForAuthor(const std::string& path, TextFit* fit, QuestionIndex& seen,
                            CheckReport& report) {
    CheckTier(path, m1::CheckTierFile(path), ScanTierFile(path), fit, seen, report);
}

// Here path is only a name for the messages and for the index: the content comes from bytes, so an
// edit can be checked before it is saved.
void CheckTierBytesForAuthor(const std::string& path, const std::string& bytes, TextFit* fit,
                             QuestionIndex& seen, CheckReport& report) {
    CheckTier(path, m1::CheckTierBytes(bytes), ScanTierBytes(bytes), fit, seen, report);
}

// Works in three passes: the list's own lines, then a scan of every file that opens, then the full
// check of each. The scans come before the checks because a file's warnings may depend on a base
// further along.
void CheckBaseListForAuthor(const std::string& listPath, TextFit* fit, CheckReport& report) {
    // The list itself counts as a checked file, next to the tier files it names.
    ++report.files;
    const BaseListFile list = ReadBaseList(listPath);
    const std::string folder = m1::FolderPrefixOf(listPath);
    // The tier files of each base that no base before it named: each file is checked once.
    std::vector<std::vector<std::string>> baseFiles;
    {
        // The block ends this FileCheck before the tier files are looked at, so the list's
        // problems come before theirs in the report.
        FileCheck check(listPath, report);
        if (list.byteOrderMark) {
            check.Warning(1, "файл начинается с метки порядка байтов (BOM): игра её пропускает");
        }
        if (list.anyUtf8 && list.anyCp1251) {
            check.Warning(1, "кодировки смешаны: одни строки в UTF-8, другие в Windows-1251");
        }
        if (list.entries.empty()) {
            check.Error(1, "в списке нет ни одной базы");
        }
        for (const int32_t line : list.blankLines) {
            check.Warning(line, "пустая строка: игра её пропускает");
        }
        // Both sets span the whole list: names catches a base listed twice, checkedFiles a tier
        // file named twice, by one base or by several.
        std::set<std::string> names;
        std::set<std::string> checkedFiles;
        for (const BaseEntry& entry : list.entries) {
            if (!entry.hasBar) {
                check.Error(entry.line, "нет «|»: строка должна быть «Название|файл1:файл2:файл3»");
                // An entry without a bar gets no place in baseFiles, so the base indexes used
                // below count only entries with a bar and are not positions in list.entries.
                continue;
            }
            if (entry.bars > 1) {
                check.Warning(entry.line, "больше одного «|»: всё после второго игра не читает");
            }
            if (entry.name.empty()) {
                check.Warning(entry.line, "у базы нет названия: в списке игры будет пустая строка");
            } else if (!names.insert(entry.name).second) {
                check.Warning(entry.line, "база " + Quoted(entry.name) + " уже есть в списке выше");
            }
            // A wrong number of files does not stop the entry: with two named, both are checked;
            // with five, the first three.
            if (entry.files.size() < 3) {
                check.Error(entry.line, "названо файлов: " + Number(entry.files.size()) +
                                            ", а нужно три, по одному на уровень");
            } else if (entry.files.size() > 3) {
                check.Warning(entry.line, "названо файлов: " + Number(entry.files.size()) +
                                              "; игра читает только первые три");
            }
            // Added even if none of the files turns out usable; the loop below always writes to
            // back(), which must be this entry's own list.
            baseFiles.emplace_back();
            for (size_t tier = 0; tier < std::min<size_t>(entry.files.size(), 3); ++tier) {
                const std::string& name = entry.files[tier];
                if (name.empty()) {
                    check.Error(entry.line, "не названо имя файла уровня " + Number(tier + 1));
                    continue;
                }
                const std::string path = folder + name;
                // The reader is a temporary made only to see whether the file opens. One that does
                // not is reported at the line of the list and never reaches CheckTier, so it is
                // not counted in report.files.
                if (!m1::LineReader(path).IsOpen()) {
                    check.Error(entry.line, "файл " + Quoted(name) + " не удаётся открыть");
                    continue;
                }
                // A file shared by two bases stays with the first that names it. This keeps its
                // questions from being checked twice, or compared with themselves as if they
                // belonged to different bases.
                if (checkedFiles.insert(path).second) {
                    baseFiles.back().push_back(path);
                }
            }
        }
        check.Finish();
    }
    // Every file is scanned first, so that each can be told of the questions of other bases that
    // look like its own.
    std::vector<std::vector<TierScan>> scans(baseFiles.size());
    std::vector<PlacedQuestion> questions;
    for (size_t base = 0; base < baseFiles.size(); ++base) {
        for (const std::string& path : baseFiles[base]) {
            // scans[base] grows in step with baseFiles[base]; the last loop relies on the same
            // index naming the file and its scan.
            scans[base].push_back(ScanTierFile(path));
            AddPlayedQuestions(path, base, scans[base].back(), questions);
        }
    }
    // Grouped by file, because CheckTier takes one file at a time and sorts these warnings in with
    // the file's other problems.
    std::map<std::string, std::vector<LineWarning>> similarWarnings;
    for (const SimilarQuestion& found : FindSimilarAcrossBases(questions)) {
        // later and earlier are indexes into questions, so the vector must keep its order and
        // content between the search and this loop. Only the later question gets a warning, which
        // names the place of the earlier one.
        const PlacedQuestion& later = questions[found.later];
        const PlacedQuestion& earlier = questions[found.earlier];
        similarWarnings[later.file].push_back({later.line, "похоже на вопрос " + earlier.file +
                                                               ":" + std::to_string(earlier.line) +
                                                               " — " + found.why});
    }
    for (size_t base = 0; base < baseFiles.size(); ++base) {
        // One index for the files of a base, so that a question repeated across tiers shows.
        QuestionIndex seen;
        for (size_t i = 0; i < baseFiles[base].size(); ++i) {
            const std::string& path = baseFiles[base][i];
            // The scan is used again here, while the engine's check runs for the first time.
            // Indexing similarWarnings gives an empty list to a file without similar questions.
            CheckTier(path, m1::CheckTierFile(path), scans[base][i], fit, seen, report,
                      similarWarnings[path]);
        }
    }
}

// "Ёлка  и Сосна " and "елка и сосна" both become "елка и сосна". Punctuation is kept, so the same
// words with and without a question mark stay different texts.
std::string ComparableText(const std::string& utf8) {
    const std::string lower = LowerCase(utf8);
    constexpr std::string_view kYo = "ё";
    constexpr std::string_view kYe = "е";
    std::string out;
    out.reserve(lower.size());
    // A blank is remembered, not written, until the next visible character: a run gives one space,
    // blanks at the start are dropped because out is still empty, and those at the end are never
    // written.
    bool blank = false;
    for (size_t i = 0; i < lower.size(); ++i) {
        const char c = lower[i];
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            blank = !out.empty();
            continue;
        }
        if (blank) {
            out += ' ';
            blank = false;
        }
        // The test is made at byte offsets, yet cannot match inside another letter, as a UTF-8
        // lead byte never occurs as a continuation byte.
        if (std::string_view(lower).substr(i).starts_with(kYo)) {
            out += kYe;
            // The letter takes two bytes: this skips one and the loop's own step the other.
            i += kYo.size() - 1;
            continue;
        }
        // Copies one byte at a time; the bytes of a longer character follow each other unchanged,
        // so it comes through whole.
        out += c;
    }
    return out;
}

}  // namespace authoring
