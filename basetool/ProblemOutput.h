// The check's problems as text: one compiler-style line each ("FILE:LINE: error: TEXT") with a
// summary, or a JSON array for other tools.
#pragma once

#include <ostream>

#include "authoring/AuthorCheck.h"

namespace basetool {

void WriteProblemLines(const authoring::CheckReport& report, std::ostream& out);
void WriteSummary(const authoring::CheckReport& report, std::ostream& out);
void WriteProblemsJson(const authoring::CheckReport& report, std::ostream& out);

// A text as a JSON string, quotes included.
std::string JsonString(const std::string& text);

}  // namespace basetool
