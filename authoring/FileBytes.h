// Whole-file reads for the authors' tools: regular files only, and never more than a bound, so
// that a device, a FIFO or a runaway file cannot hang or exhaust the tool.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "engine/Result.h"

namespace authoring {

inline constexpr size_t kMostSourceBytes = 64 * 1024 * 1024;

// The file's bytes, or why not, after its path: "base/a.txt: нет такого файла".
m1::Result<std::string> ReadFileBytes(const std::string& nativePath,
                                      size_t mostBytes = kMostSourceBytes);

// The same, for a file that may well not be there (a list not made yet): nothing then.
m1::Result<std::optional<std::string>> ReadFileBytesIfAny(const std::string& nativePath,
                                                          size_t mostBytes = kMostSourceBytes);

// The problem of a file that is not there, in the same words, for a reader that found it so.
m1::Problem MissingFileProblem(const std::string& nativePath);

// The bytes of the standard input, to the same bound; a failure names it as shownAs ("-").
m1::Result<std::string> ReadStandardInput(const std::string& shownAs,
                                          size_t mostBytes = kMostSourceBytes);

}  // namespace authoring
