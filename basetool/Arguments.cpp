/*
 * Sorts a command's arguments into plain words and options, using the table of options the command
 * passes in, and reads single options back out. ReadArguments goes once from left to right and
 * stops at the first argument it cannot accept, returning what it has read so far together with
 * the problem. Callers therefore ask for the help flag first, then look at understood, and only
 * then use the rest.
 */
#include "basetool/Arguments.h"

#include <algorithm>

namespace basetool {

std::optional<std::string> Arguments::Option(const std::string& name) const {
    const auto found = options.find(name);
    if (found == options.end()) {
        return std::nullopt;
    }
    return found->second;
}

int32_t TierOption(const Arguments& args) {
    const std::optional<std::string> given = args.Option("--tier");
    if (!given) {
        return 0;
    }
    // The whole string is compared, so "12", "03" and "" give -1 as well, and the subtraction
    // below meets one digit at most: '3' - '0' is 3.
    if (*given != "1" && *given != "2" && *given != "3") {
        return -1;
    }
    return (*given)[0] - '0';
}

Arguments ReadArguments(const std::vector<std::string>& args,
                        const std::vector<CommandOption>& options) {
    Arguments read;
    const auto kindOf = [&](const std::string& name) -> std::optional<OptionKind> {
        const auto found =
            std::find_if(options.begin(), options.end(),
                         [&](const CommandOption& option) { return name == option.name; });
        if (found == options.end()) {
            return std::nullopt;
        }
        return found->kind;
    };
    bool onlyWords = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (onlyWords || arg == "-" || arg.empty() || arg[0] != '-') {
            read.words.push_back(arg);
            continue;
        }
        if (arg == "--") {
            onlyWords = true;
            continue;
        }
        std::string name = arg;
        std::optional<std::string> value;
        // The split is at the first equals sign: "--name=a=b" gives the value "a=b", and "--name="
        // gives an empty value that still counts as given.
        if (const size_t equals = arg.find('='); equals != std::string::npos) {
            name = arg.substr(0, equals);
            value = arg.substr(equals + 1);
        }
        if (name == "-h") {
            name = "--help";
        }
        const std::optional<OptionKind> kind = kindOf(name);
        // A flag written with a value, as "--help=1", matches neither branch and is reported as
        // unknown, as is a name missing from the table.
        if (kind == OptionKind::Flag && !value) {
            read.options[name] = "";
        } else if (kind == OptionKind::Value) {
            if (!value) {
                if (i + 1 >= args.size()) {
                    read.understood = m1::Problem{"после " + name + " нужно значение"};
                    return read;
                }
                // The next argument is taken whatever it looks like, so a value may begin with a
                // dash.
                value = args[++i];
            }
            read.options[name] = *value;
        } else {
            read.understood = m1::Problem{"неизвестный параметр " + arg};
            return read;
        }
    }
    return read;
}

}  // namespace basetool
