// Arbitrary bytes as a tier file: the line reader must agree with a plain splitter of the same
// bytes, the base check must finish, and a file it finds clean must give every question it
// declares without a stop of the game's reader, each as written: no question line of one number
// among the answers of another, no blank answer, no blank question.
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/BaseCheck.h"
#include "engine/FatalStop.h"
#include "engine/LineReader.h"
#include "engine/NumberText.h"
#include "engine/QuestionLine.h"
#include "engine/RandomDraw.h"
#include "engine/TextEncoding.h"
#include "engine/m1.h"

namespace {

struct Stopped {};

class NextDraw final : public m1::RandomSource {
  public:
    int32_t DrawFromOneTo(int32_t n) override { return value <= n ? value : n; }
    int32_t value = 1;
};

NextDraw* draw = nullptr;

void SetUpOnce() {
    const auto folder = std::filesystem::temp_directory_path() /
                        ("brivlo-fuzz-check-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder / "base");
    std::filesystem::current_path(folder);
    auto owned = std::make_unique<NextDraw>();
    draw = owned.get();
    m1::SetRandomSource(std::move(owned));
    m1::SetFatalStopHandler([](const std::string&, int, const std::string&) { throw Stopped{}; });
}

// LF, CR LF and a lone CR end a line; a line keeps at most kMaxLineBytes; a UTF-8 byte order
// mark at the start is no part of the first line.
std::vector<std::string> ReferenceLines(const std::string& bytes) {
    std::vector<std::string> lines;
    std::string line;
    bool open = false;
    const size_t start =
        bytes.starts_with(m1::kUtf8ByteOrderMark) ? m1::kUtf8ByteOrderMark.size() : 0;
    for (size_t i = start; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c == '\n' || c == '\r') {
            lines.push_back(line);
            line.clear();
            open = false;
            if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') {
                ++i;
            }
            continue;
        }
        open = true;
        if (line.size() < m1::LineReader::kMaxLineBytes) {
            line += c;
        }
    }
    if (open) {
        lines.push_back(line);
    }
    return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = (SetUpOnce(), true);
    (void)ready;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    {
        std::ofstream out("base/fuzz.txt", std::ios::binary | std::ios::trunc);
        out << bytes;
    }

    std::vector<std::string> read;
    m1::LineReader reader("base/fuzz.txt");
    std::string_view line;
    while (reader.NextLine(line)) {
        read.emplace_back(line);
    }
    if (read != ReferenceLines(bytes)) {
        __builtin_trap();
    }

    if (!m1::CheckTierFile("base\\fuzz.txt").empty()) {
        return 0;
    }
    const std::vector<std::string> lines = ReferenceLines(bytes);
    const int32_t count = m1::LeadingWholeNumber(lines.front());
    // Where the game finds each question: the first line of question shape with its number.
    std::vector<size_t> questionAt(static_cast<size_t>(count) + 1, 0);
    std::vector<bool> isQuestionLine(lines.size(), false);
    for (size_t i = 1; i < lines.size(); ++i) {
        int32_t number = 0;
        std::string_view rest;
        if (m1::ParseQuestionLine(lines[i], number, rest) && number >= 1 && number <= count &&
            questionAt[static_cast<size_t>(number)] == 0) {
            questionAt[static_cast<size_t>(number)] = i;
            isQuestionLine[i] = true;
            if (m1::IsBlankLine(rest)) {
                __builtin_trap();  // a blank question passed
            }
        }
    }
    for (int32_t k = 1; k <= count; ++k) {
        const size_t at = questionAt[static_cast<size_t>(k)];
        for (size_t slot = 1; slot <= 4; ++slot) {
            const std::string_view answer = m1::ReadAnswerLine(lines[at + slot]).text;
            if (isQuestionLine[at + slot] || m1::IsBlankLine(answer)) {
                __builtin_trap();  // a question played other than written passed
            }
        }
    }
    clsInc quest;
    for (int32_t k = 1; k <= count && k <= 64; ++k) {
        draw->value = k;
        try {
            quest.TakeQuest("base\\fuzz.txt");
        } catch (const Stopped&) {
            __builtin_trap();  // the check passed a file the game cannot play
        }
    }
    return 0;
}
