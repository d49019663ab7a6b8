// The check's problems as text: one compiler-style line each ("FILE:LINE: error: TEXT") with a
// summary, or a JSON array for other tools.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "authoring/AuthorCheck.h"
#include "bases/BaseImport.h"

namespace basetool {

void WriteProblemLines(const authoring::CheckReport& report, std::ostream& out);
// warningsHidden: the warnings were counted but not printed (check --errors-only).
void WriteSummary(const authoring::CheckReport& report, std::ostream& out,
                  bool warningsHidden = false);
void WriteProblemsJson(const authoring::CheckReport& report, std::ostream& out);

// The report without its warnings.
authoring::CheckReport OnlyErrors(const authoring::CheckReport& report);

// The import's notes by source file, in the order the files were given, and by line within
// each; notes on one line keep the order they were made in.
std::vector<bases::ImportMessage> InLineOrder(std::vector<bases::ImportMessage> notes,
                                              const std::vector<std::string>& files);

// A source file as the notes name it: the standard input is <stdin>.
std::string NoteFileName(const std::string& file);

// A text as a JSON string, quotes included.
std::string JsonString(const std::string& text);

}  // namespace basetool
