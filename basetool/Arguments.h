// The command line of brivlo-base: a command, its words and its options, each option given as
// "--name value", "--name=value" or, for the output file, "-o value". A lone "-" is a word (the
// standard input or output).
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/Result.h"

namespace basetool {

struct Arguments {
    std::string command;
    std::vector<std::string> words;              // everything that is not an option
    std::map<std::string, std::string> options;  // "--name" → its value ("" for a flag)
    // Fails when the line cannot be read; what came before the fault is kept (a --help there
    // is still answered).
    m1::Result<> understood;

    std::optional<std::string> Option(const std::string& name) const;
    bool Flag(const std::string& name) const { return options.contains(name); }
};

// The tier given with --tier: 0 when none is given, -1 when it is not 1, 2 or 3.
int32_t TierOption(const Arguments& args);

enum class OptionKind { Flag, Value };

// One option a command takes; a command lists its options one to a line.
struct CommandOption {
    const char* name;
    OptionKind kind;
};

// Anything not in options is an error; -h is --help.
Arguments ReadArguments(const std::vector<std::string>& args,
                        const std::vector<CommandOption>& options);

}  // namespace basetool
