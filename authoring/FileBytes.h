// Whole-file reads for the authors' tools: regular files only, and never more than a bound, so
// that a device, a FIFO or a runaway file cannot hang or exhaust the tool.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace authoring {

inline constexpr size_t kMostSourceBytes = 64 * 1024 * 1024;

enum class ReadFailure { None, Missing, NotRegularFile, Unreadable, TooLarge };

// The file's bytes, or nothing with the reason in failure.
std::optional<std::string> ReadFileBytes(const std::string& nativePath, ReadFailure& failure,
                                         size_t mostBytes = kMostSourceBytes);

// The reason in Russian, e.g. "нет такого файла".
const char* FailureText(ReadFailure failure);

}  // namespace authoring
