// The three commands of brivlo-base. Each returns the program's exit status: 0 without errors,
// 1 with errors, 2 for a bad command line or a path that cannot be read.
#pragma once

#include <string>
#include <vector>

#include "authoring/AuthorCheck.h"

namespace basetool {

inline constexpr int kExitClean = 0;
inline constexpr int kExitErrors = 1;
inline constexpr int kExitUsage = 2;

int RunCheck(const std::vector<std::string>& args, authoring::TextFit* fit);
int RunImport(const std::vector<std::string>& args, authoring::TextFit* fit);
int RunExport(const std::vector<std::string>& args);

}  // namespace basetool
