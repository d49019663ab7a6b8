#include "basetool/ProblemOutput.h"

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

void WriteSummary(const authoring::CheckReport& report, std::ostream& out) {
    out << "Проверено файлов: " << report.files << ", вопросов: " << report.questions
        << ". Ошибок: " << report.Errors() << ", предупреждений: " << report.Warnings() << ".\n";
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
    out << (report.problems.empty() ? "]\n" : "\n]\n");
}

}  // namespace basetool
