/*
 * Holds the question files in the source tree to a strict layout and checks that the game reads
 * them the same way. The test copies the base folder, walks list.txt to the tier files, and reads
 * each one twice: ParseShipped parses the raw bytes, then clsInc loads every parsed question by
 * its number and must agree. Most checks are non-fatal, so one run can report several faults, each
 * with its file name.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "engine/BaseCheck.h"
#include "engine/Cp1251.h"
#include "engine/TextFile.h"
#include "tests/engine/EngineFixture.h"

namespace {

// The texts are UTF-8 and the answers are stored without their mark; marked runs from 1 to 4, and
// 0 means that no answer was marked.
struct ShippedQuestion {
    int number;
    std::string question;
    std::array<std::string, 4> answers;
    int marked;  // the answer that carries ">"
};

// Binary mode keeps CR LF as it is on disk. A file that cannot be opened gives an empty string,
// which ParseShipped reports as an empty file.
std::string Slurp(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    return content.str();
}

// Splits at CR LF, insisting that every line ends so, as a player's copy does.
std::vector<std::string> CrLfLines(const std::string& bytes, const std::string& file) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < bytes.size()) {
        const size_t end = bytes.find("\r\n", start);
        if (end == std::string::npos) {
            ADD_FAILURE() << file << ": the last line does not end with CR LF";
            break;
        }
        // The cut is at the first CR LF pair, so a bare CR or LF can still be inside: "a\nb\r\n"
        // gives "a\nb", which the next check reports.
        const std::string line = bytes.substr(start, end - start);
        EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos)
            << file << ": a bare CR or LF in line " << lines.size() + 1;
        lines.push_back(m1::DecodeCp1251(line));
        start = end + 2;
    }
    return lines;
}

// An independent reading of a shipped file, strict about its layout.
std::vector<ShippedQuestion> ParseShipped(const std::string& file) {
    const std::vector<std::string> lines = CrLfLines(Slurp(file), file);
    // Group 1 is the number, group 2 all that follows its dot, leading blanks included: "3 . Why?"
    // gives 3 and " Why?".
    const std::regex questionLine(R"(^\s*(\d+)\s*\.(.*)$)");
    std::vector<ShippedQuestion> questions;
    if (lines.empty()) {
        ADD_FAILURE() << file << " is empty";
        return questions;
    }
    const int count = std::stoi(lines[0]);
    size_t i = 1;
    std::smatch m;
    while (i < lines.size()) {
        if (lines[i].empty()) {
            ++i;
            continue;
        }
        if (!std::regex_match(lines[i], m, questionLine)) {
            ADD_FAILURE() << file << ":" << i + 1 << " is neither blank nor a question line";
            ++i;
            continue;
        }
        ShippedQuestion q{std::stoi(m[1]), m[2], {}, 0};
        // A question takes six lines, i to i + 5: its text, four answers and an empty line. With i
        // = 1 the file needs at least 7 lines, the count line included.
        if (i + 5 >= lines.size()) {
            ADD_FAILURE() << file << ": question " << q.number
                          << " lacks its answers or its trailing line";
            break;
        }
        for (int a = 0; a < 4; ++a) {
            std::string answer = lines[i + 1 + a];
            EXPECT_FALSE(std::regex_match(answer, questionLine))
                << file << ": an answer of question " << q.number << " looks like a question line";
            if (!answer.empty() && answer[0] == '>') {
                EXPECT_EQ(q.marked, 0) << file << ": question " << q.number << " marks two answers";
                q.marked = a + 1;
                answer.erase(0, 1);
            }
            // Checked after the mark is erased, so an answer that is only ">" counts as empty.
            EXPECT_FALSE(answer.empty())
                << file << ": question " << q.number << " has an empty answer";
            q.answers[a] = answer;
        }
        EXPECT_EQ(lines[i + 5], "")
            << file << ": question " << q.number << " lacks its trailing line";
        EXPECT_NE(q.marked, 0) << file << ": question " << q.number << " marks no answer";
        questions.push_back(q);
        i += 6;
    }
    // No number twice, each of 1 to count present, and as many questions as count: together these
    // leave exactly the numbers 1 to count.
    std::set<int> numbers;
    for (const auto& q : questions) {
        EXPECT_TRUE(numbers.insert(q.number).second)
            << file << ": question " << q.number << " twice";
    }
    for (int k = 1; k <= count; ++k) {
        EXPECT_TRUE(numbers.count(k)) << file << ": question " << k << " is missing";
    }
    EXPECT_EQ(static_cast<int>(questions.size()), count) << file << ": count line disagrees";
    return questions;
}

class ShippedBaseTest : public EngineTest {};

// Every file that base\list.txt names is well formed, passes the base check, holds at least 50
// questions (ten draws of a tier never repeat), and the game's reader finds each question with
// its marked answer. No question text appears twice in all the shipped files.
TEST_F(ShippedBaseTest, EveryListedFileIsWellFormedAndReadable) {
    // The base folder may already exist here; a recursive copy then merges into it, and
    // overwrite_existing lets the shipped files win.
    std::filesystem::copy(BRIVLO_SOURCE_DIR "/base", "base",
                          std::filesystem::copy_options::overwrite_existing |
                              std::filesystem::copy_options::recursive);
    const std::string listBytes = Slurp("base/list.txt");
    const std::vector<std::string> entries = CrLfLines(listBytes, "list.txt");
    ASSERT_GE(entries.size(), 6u) << "at least six bases ship";

    int total = 0;
    std::set<std::string> allQuestions;
    for (const std::string& entry : entries) {
        std::vector<std::string> fields;
        // SplitFields returns the highest index, so 1 means two fields, a title and a file list,
        // and the 2 below means three files. A blank line in list.txt gives 0 and ends the test.
        ASSERT_EQ(m1::SplitFields(entry, "|", fields), 1) << entry;
        EXPECT_FALSE(fields[0].empty());
        std::vector<std::string> files;
        ASSERT_EQ(m1::SplitFields(fields[1], ":", files), 2) << entry;
        for (const std::string& file : files) {
            SCOPED_TRACE(file);
            EXPECT_TRUE(m1::CheckTierFile("base\\" + file).empty());
            const std::vector<ShippedQuestion> questions = ParseShipped("base/" + file);
            EXPECT_GE(questions.size(), 50u);
            total += static_cast<int>(questions.size());
            for (const ShippedQuestion& q : questions) {
                EXPECT_TRUE(allQuestions.insert(q.question).second) << "repeated: " << q.question;
                const std::set<std::string> distinct(q.answers.begin(), q.answers.end());
                EXPECT_EQ(distinct.size(), 4u) << q.question;
                for (const std::string& text :
                     {q.question, q.answers[0], q.answers[1], q.answers[2], q.answers[3]}) {
                    // Replies separate their fields with "|", so a bar inside a text would shift
                    // every field after it.
                    EXPECT_EQ(text.find('|'), std::string::npos) << text;
                }

                // A fresh reader for each question carries nothing over from the one before. The
                // number has to be scripted before TakeQuest, which then must come up with that
                // very question.
                clsInc reader;
                Script({q.number});
                reader.TakeQuest("base\\" + file);
                EXPECT_EQ(reader.Question(), q.question);
                EXPECT_EQ(reader.WellAnswer(), q.marked);
                EXPECT_EQ(reader.Answer1(), q.answers[0]);
                EXPECT_EQ(reader.Answer4(), q.answers[3]);
            }
        }
    }
    // Six bases of three files with 50 questions each would make only 900, so the total asks for
    // more than the per-file minimum does.
    EXPECT_GE(total, 1000);
}

}  // namespace
