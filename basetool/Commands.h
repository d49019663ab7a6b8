// The three commands of brivlo-base. Each returns the program's exit status: 0 without errors,
// 1 with errors, 2 for a bad command line or a path that cannot be read.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "authoring/AuthorCheck.h"
#include "engine/Result.h"

namespace basetool {

inline constexpr int kExitClean = 0;
inline constexpr int kExitErrors = 1;
inline constexpr int kExitUsage = 2;

// Starts the measuring of texts on the game screen, which loads Qt: check and import call it once
// their command line is read and before they read or write a base, so that --help and a bad
// command line need none of it, and an import that cannot measure writes nothing.
using StartMeasuring = std::function<m1::Result<authoring::TextFit*>()>;

int RunCheck(const std::vector<std::string>& args, const StartMeasuring& startMeasuring);
int RunImport(const std::vector<std::string>& args, const StartMeasuring& startMeasuring);
int RunExport(const std::vector<std::string>& args);

}  // namespace basetool
