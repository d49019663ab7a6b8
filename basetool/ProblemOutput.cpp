/*
 * Turns a check's report and an import's notes into output for the terminal or for other tools.
 * Problems go out either as plain lines with a separate summary or as one JSON array, whose
 * strings pass through JsonString. The functions share no state: the writers read the report and
 * append to the given stream, while the filter and the sort work on copies and return them.
 */
#include "basetool/ProblemOutput.h"

#include <algorithm>
#include <cstdio>

namespace basetool {

using authoring::Severity;

void WriteProblemLines(const authoring::CheckReport& report, std::ostream& out) {
    for (const authoring::AuthorProblem& problem : report.problems) {
        out << problem.file << ':' << problem.line << ": "
            << (problem.severity == Severity::Error ? "error" : "warning") << ": " << problem.text
            << '\n';
    }
}

// The flag adds a remark and changes no number: the warning count still comes from the report
// passed in.
void WriteSummary(const authoring::CheckReport& report, std::ostream& out, bool warningsHidden) {
    out << "Проверено файлов: " << report.files << ", вопросов: " << report.questions
        << ". Ошибок: " << report.Errors() << ", предупреждений: " << report.Warnings()
        << (warningsHidden ? " (не показаны)" : "") << ".\n";
}

// Filters a copy, so the caller's report keeps its warnings; the file and question totals carry
// over unchanged.
authoring::CheckReport OnlyErrors(const authoring::CheckReport& report) {
    authoring::CheckReport errors = report;
    std::erase_if(errors.problems, [](const authoring::AuthorProblem& problem) {
        return problem.severity != Severity::Error;
    });
    return errors;
}

std::vector<bases::ImportMessage> InLineOrder(std::vector<bases::ImportMessage> notes,
                                              const std::vector<std::string>& files) {
    // A note on a file not given (a tier file of the base) comes after the sources.
    const auto place = [&](const std::string& file) {
        // A file that isn't listed gets files.size(), one past the last index: with two files
        // given, places are 0 and 1, and others get 2.
        return std::find(files.begin(), files.end(), file) - files.begin();
    };
    std::stable_sort(notes.begin(), notes.end(),
                     [&](const bases::ImportMessage& a, const bases::ImportMessage& b) {
                         const auto placeA = place(a.file);
                         const auto placeB = place(b.file);
                         if (placeA != placeB) {
                             return placeA < placeB;
                         }
                         // Unlisted files all share one place, so the name keeps each one's notes
                         // together.
                         if (a.file != b.file) {
                             return a.file < b.file;
                         }
                         if (std::max(a.line, 1) != std::max(b.line, 1)) {
                             return std::max(a.line, 1) < std::max(b.line, 1);
                         }
                         return a.column < b.column;
                     });
    return notes;
}

std::string NoteFileName(const std::string& file) {
    return file == bases::kStandardInput ? "<stdin>" : file;
}

std::string JsonString(const std::string& text) {
    std::string out = "\"";
    for (const char c : text) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                // Without the cast, a signed char would make UTF-8 bytes from 0x80 up negative,
                // and they would be escaped as control characters.
                if (static_cast<unsigned char>(c) < 0x20) {
                    char escaped[8];
                    std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
                    out += escaped;
                } else {
                    out += c;
                }
        }
    }
    return out + "\"";
}

void WriteProblemsJson(const authoring::CheckReport& report, std::ostream& out) {
    out << '[';
    for (size_t i = 0; i < report.problems.size(); ++i) {
        const authoring::AuthorProblem& problem = report.problems[i];
        out << (i == 0 ? "\n  " : ",\n  ") << "{\"file\": " << JsonString(problem.file)
            << ", \"line\": " << problem.line << ", \"severity\": "
            << (problem.severity == Severity::Error ? "\"error\"" : "\"warning\"")
            << ", \"text\": " << JsonString(problem.text) << '}';
    }
    // An empty report gives [] on one line.
    out << (report.problems.empty() ? "]\n" : "\n]\n");
}

}  // namespace basetool
