// The base document: a tier file read from its bytes, given back byte for byte while nothing
// changes, and written as the game wants it once something has.
#include "bases/TierDocument.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <initializer_list>
#include <set>

#include "authoring/AuthorCheck.h"
#include "authoring/BaseList.h"
#include "authoring/FileBytes.h"
#include "authoring/TierRead.h"
#include "engine/BaseCheck.h"
#include "engine/Cp1251.h"
#include "engine/QuestionLine.h"
#include "engine/TextEncoding.h"
#include "tests/common/TempFolder.h"

namespace {

using bases::DocumentQuestion;
using bases::QuestionLines;
using bases::TierDocument;
using testsupport::TempFolder;

// A file that cannot be read gives an empty string instead of an error. Callers that need
// questions check the document's size before they index into it.
std::string ReadAll(const std::filesystem::path& path) {
    return authoring::ReadFileBytes(path.string()).ValueOr(std::string());
}

// The literals of this source are UTF-8, so input and expected bytes meant as Windows-1251 pass
// through here. A literal left without it stands for UTF-8 file content.
std::string Cp(const std::string& utf8) {
    return m1::EncodeCp1251(utf8);
}

// The lines, each ended with CR LF.
std::string CrLf(std::initializer_list<std::string> lines) {
    std::string bytes;
    for (const std::string& line : lines) {
        bytes += line;
        bytes += "\r\n";
    }
    return bytes;
}

// The lines of bytes without their CR LF ends.
std::vector<std::string> SplitCrLf(const std::string& bytes) {
    // Only the pair CR LF ends a line; a lone CR or LF stays inside its line. "a\r\nb\r\n" gives
    // "a" and "b", with no empty line for the final end, while "a\r\n\r\n" gives "a" and an empty
    // line.
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < bytes.size()) {
        const size_t end = bytes.find("\r\n", start);
        // A tail without an end is still a line, so a comparison of two splits does not lose the
        // last bytes of a file.
        if (end == std::string::npos) {
            lines.push_back(bytes.substr(start));
            break;
        }
        lines.push_back(bytes.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

// What the document holds, a line per question: its text, the answers with ">" before the
// marked ones, the extra line in brackets.
std::vector<std::string> Summary(const TierDocument& doc) {
    // A first question reads as "Кто? | >Я | Ты | Он | Мы | []". Comment lines above a question
    // are left out, so a test that cares about them has to compare bytes or look at linesBefore.
    std::vector<std::string> out;
    for (const DocumentQuestion& q : doc.Questions()) {
        std::string line = q.text;
        for (const bases::DocumentAnswer& answer : q.answers) {
            // The ">" here comes from the mark, not from the text, and so shows how the reader
            // divided the line into the two.
            line += " | " + std::string(answer.marked ? ">" : "") + answer.text;
        }
        line += " | [" + q.extra + "]";
        out.push_back(line);
    }
    return out;
}

// Places are counted from 0, so right is 0 to 3. The strings are taken by value and moved into the
// question, which leaves the caller's literals out of it.
DocumentQuestion Filled(std::string text, std::array<std::string, 4> answers, size_t right,
                        std::string extra = "") {
    DocumentQuestion q = TierDocument::NewQuestion();
    q.text = std::move(text);
    for (size_t place = 0; place < 4; ++place) {
        // Each of the four answers is replaced together with its mark. That also clears the mark a
        // new question carries on its first answer; otherwise right = 2 would leave two answers
        // marked.
        q.answers[place] = {std::move(answers[place]), place == right};
    }
    q.extra = std::move(extra);
    return q;
}

// Every tier file of the shipped base; the folder holds the files its list names and the list.
TEST(TierDocumentTest, EveryShippedFileComesBackByteForByte) {
    const authoring::BaseListFile list =
        authoring::ReadBaseList(BRIVLO_SOURCE_DIR "/base/list.txt");
    ASSERT_TRUE(list.opened);
    // A set, because two bases may name the same file, and because its order then matches that of
    // the names gathered from the folder, whatever order the directory gives them in.
    std::set<std::string> listed;
    for (const authoring::BaseEntry& base : list.entries) {
        listed.insert(base.files.begin(), base.files.end());
    }
    // Without this, an empty list beside a folder with no tier files would pass with nothing
    // compared.
    ASSERT_FALSE(listed.empty());
    std::set<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(BRIVLO_SOURCE_DIR "/base")) {
        const std::string name = entry.path().filename().string();
        if (name == "list.txt") {
            continue;
        }
        const std::string bytes = ReadAll(entry.path());
        const bases::TierDocument doc = bases::TierDocument::FromBytes(bytes);
        // Reading alone must not count as a change, since an unchanged document is what gives back
        // the bytes it was read from.
        EXPECT_FALSE(doc.Changed()) << name;
        EXPECT_EQ(doc.Bytes(), bytes) << name;
        files.insert(name);
    }
    // Equality works in both directions: a tier file no base names fails here, and so does a
    // listed file that is not in the folder.
    EXPECT_EQ(files, listed);
}

// The shipped files are already as the game wants them, so one edited text changes one line of
// them and nothing else; set back, it gives the file again.
TEST(TierDocumentTest, OneEditedTextOfAShippedFileChangesThatLineOnly) {
    for (const auto& entry : std::filesystem::directory_iterator(BRIVLO_SOURCE_DIR "/base")) {
        const std::string name = entry.path().filename().string();
        if (name == "list.txt") {
            continue;
        }
        const std::string bytes = ReadAll(entry.path());
        TierDocument doc = TierDocument::FromBytes(bytes);
        // More than two questions leave at least one on each side of the middle one: with three, k
        // is 1. An edit that disturbed a neighbour would then show on either side.
        ASSERT_GT(doc.Size(), 2u) << name;
        const size_t k = doc.Size() / 2;
        const std::string old = doc.At(k).text;
        doc.SetText(k, old + " (правка)");
        ASSERT_TRUE(doc.Changed()) << name;

        std::vector<std::string> expected = SplitCrLf(bytes);
        // Layout() counts lines from 1 and is asked after the edit. The same number can index the
        // lines of the old bytes because changing a text adds and removes no lines.
        const auto line = static_cast<size_t>(doc.Layout()[k].question);
        // The subtraction is unsigned, so a line number of 0 would wrap to a huge value and fail
        // here too, before the vector is indexed.
        ASSERT_LT(line - 1, expected.size()) << name;
        // The edited line is written in the plain form of number, dot and text. For k = 1 it
        // starts with "2.", because questions are numbered from 1 in the file and from 0 in the
        // document.
        expected[line - 1] = Cp(std::to_string(k + 1) + "." + old + " (правка)");
        EXPECT_EQ(SplitCrLf(doc.Bytes()), expected) << name;
        EXPECT_FALSE(doc.InUtf8()) << name;

        // Changed() must follow the content and not merely remember that a setter was called:
        // putting the old text back makes the document unchanged again.
        doc.SetText(k, old);
        EXPECT_FALSE(doc.Changed()) << name;
        EXPECT_EQ(doc.Bytes(), bytes) << name;
    }
}

// Files as authors leave them: each is read into the questions the game's scan sees, comes back
// unchanged byte for byte, and once its first question's text is edited becomes the file the
// game wants; set back, it is the file again.
TEST(TierDocumentTest, FilesComeBackByteForByteAndEditedBecomeTheGamesFile) {
    // The summary of the first question in most of the cases, which vary what surrounds it or how
    // its lines end.
    const std::string q1 = "Кто? | >Я | Ты | Он | Мы | []";
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<std::string> questions;
        // Expected both before and after the edit: "Новый вопрос" fits either encoding, so setting
        // it is no reason to switch.
        bool utf8;
        std::string edited;  // the bytes once the first question reads "Новый вопрос"
    };
    // An edited file gets CR LF ends throughout, a count equal to its questions, and numbers in
    // order of position. Each block is filled to a question line, four answers and an extra line:
    // the cut block holding just "Тут" gains three empty answers and an empty extra line. Comments
    // and lines after the last question stay.
    const Case cases[] = {
        {"extra lines that are not blank",
         Cp(CrLf({"2", "1.Кто?", ">Я", "Ты", "Он", "Мы", "источник: журнал", "2.Где?", "Тут",
                  ">Там", "Здесь", "Везде", "  "})),
         {"Кто? | >Я | Ты | Он | Мы | [источник: журнал]",
          "Где? | Тут | >Там | Здесь | Везде | [  ]"},
         false,
         Cp(CrLf({"2", "1.Новый вопрос", ">Я", "Ты", "Он", "Мы", "источник: журнал", "2.Где?",
                  "Тут", ">Там", "Здесь", "Везде", "  "}))},
        {"comments before the first question and between",
         Cp(CrLf({"2", "; черновик", "", "1.Кто?", ">Я", "Ты", "Он", "Мы", "", "", "# второй",
                  "2.Где?", "Тут", ">Там", "Здесь", "Везде", ""})),
         {q1, "Где? | Тут | >Там | Здесь | Везде | []"},
         false,
         Cp(CrLf({"2", "; черновик", "", "1.Новый вопрос", ">Я", "Ты", "Он", "Мы", "", "",
                  "# второй", "2.Где?", "Тут", ">Там", "Здесь", "Везде", ""}))},
        {"lines after the last question",
         Cp(CrLf({"1", "1.Кто?", ">Я", "Ты", "Он", "Мы", "", "", "конец файла"})),
         {q1},
         false,
         Cp(CrLf({"1", "1.Новый вопрос", ">Я", "Ты", "Он", "Мы", "", "", "конец файла"}))},
        {"LF only",
         Cp("1\n1.Кто?\n>Я\nТы\nОн\nМы\n\n"),
         {q1},
         false,
         Cp(CrLf({"1", "1.Новый вопрос", ">Я", "Ты", "Он", "Мы", ""}))},
        {"lone CR",
         Cp("1\r1.Кто?\r>Я\rТы\rОн\rМы\r\r"),
         {q1},
         false,
         Cp(CrLf({"1", "1.Новый вопрос", ">Я", "Ты", "Он", "Мы", ""}))},
        {"line ends mixed",
         Cp("1\r\n1.Кто?\n>Я\rТы\r\nОн\nМы\r\r\n"),
         {q1},
         false,
         Cp(CrLf({"1", "1.Новый вопрос", ">Я", "Ты", "Он", "Мы", ""}))},
        {"no line end after the last line",
         Cp("1\r\n1.Кто?\r\n>Я\r\nТы\r\nОн\r\nМы\r\nзаметка"),
         {"Кто? | >Я | Ты | Он | Мы | [заметка]"},
         false,
         Cp(CrLf({"1", "1.Новый вопрос", ">Я", "Ты", "Он", "Мы", "заметка"}))},
        {"no extra line and no line end",
         Cp("1\r\n1.Кто?\r\n>Я\r\nТы\r\nОн\r\nМы"),
         {q1},
         false,
         Cp(CrLf({"1", "1.Новый вопрос", ">Я", "Ты", "Он", "Мы", ""}))},
        {"UTF-8",
         CrLf({"1", "1.Кто?", ">Я", "Ты", "Он", "Мы", ""}),
         {q1},
         true,
         CrLf({"1", "1.Новый вопрос", ">Я", "Ты", "Он", "Мы", ""})},
        {"UTF-8 with a byte order mark",
         "\xEF\xBB\xBF" + CrLf({"1", "1.Кто?", ">Я", "Ты", "Он", "Мы", ""}),
         {q1},
         true,
         "\xEF\xBB\xBF" + CrLf({"1", "1.Новый вопрос", ">Я", "Ты", "Он", "Мы", ""})},
        // Mostly Windows-1251: the UTF-8 lines of the second question keep their bytes.
        {"encodings mixed",
         Cp(CrLf({"2", "1.Кто?", ">Я", "Ты", "Он", "Мы", ""})) +
             CrLf({"2.Сколько?", "1", ">2", "3", "4", ""}),
         {q1, "Сколько? | 1 | >2 | 3 | 4 | []"},
         false,
         Cp(CrLf({"2", "1.Новый вопрос", ">Я", "Ты", "Он", "Мы", ""})) +
             CrLf({"2.Сколько?", "1", ">2", "3", "4", ""})},
        {"the last block cut short",
         Cp("2\r\n1.Кто?\r\n>Я\r\nТы\r\nОн\r\nМы\r\n\r\n2.Где?\r\nТут"),
         {q1, "Где? | Тут |  |  |  | []"},
         false,
         Cp(CrLf({"2", "1.Новый вопрос", ">Я", "Ты", "Он", "Мы", "", "2.Где?", "Тут", "", "", "",
                  ""}))},
        {"numbers repeated and out of order",
         Cp(CrLf({"3", "2.Где?", "Тут", ">Там", "Здесь", "Везде", "", "1.Кто?", ">Я", "Ты", "Он",
                  "Мы", "", "  2 .  Когда?", ">Сейчас", "Потом", "Вчера", "Завтра", ""})),
         {"Где? | Тут | >Там | Здесь | Везде | []", q1,
          "  Когда? | >Сейчас | Потом | Вчера | Завтра | []"},
         false,
         Cp(CrLf({"3", "1.Новый вопрос", "Тут", ">Там", "Здесь", "Везде", "", "2.Кто?", ">Я", "Ты",
                  "Он", "Мы", "", "  3 .  Когда?", ">Сейчас", "Потом", "Вчера", "Завтра", ""}))},
        {"a count line with text after the number",
         Cp(CrLf({" 5 вопросов (черновик)", "1.Кто?", ">Я", "Ты", "Он", "Мы", ""})),
         {q1},
         false,
         Cp(CrLf({" 1 вопросов (черновик)", "1.Новый вопрос", ">Я", "Ты", "Он", "Мы", ""}))},
    };
    // Every case goes through the same three states: as read, with the first text changed, and
    // with that text set back.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TierDocument doc = TierDocument::FromBytes(c.bytes);
        EXPECT_FALSE(doc.Changed());
        EXPECT_EQ(doc.Bytes(), c.bytes);
        // The bytes alone would match even if the questions were misread, as an unchanged document
        // returns what it was given. The summary shows that the lines were also divided correctly.
        EXPECT_EQ(Summary(doc), c.questions);
        EXPECT_EQ(doc.InUtf8(), c.utf8);

        // Taken before the edit, since it is the one value that makes the document equal to its
        // source again.
        const std::string old = doc.At(0).text;
        doc.SetText(0, "Новый вопрос");
        EXPECT_TRUE(doc.Changed());
        EXPECT_EQ(doc.Bytes(), c.edited);
        EXPECT_EQ(doc.InUtf8(), c.utf8);
        // The new bytes are read afresh and must hold the same questions. This catches a block
        // whose padding, number or line ends would make the reader divide it in another way.
        EXPECT_EQ(Summary(TierDocument::FromBytes(doc.Bytes())), Summary(doc));

        doc.SetText(0, old);
        EXPECT_FALSE(doc.Changed());
        // Setting the text back must undo the tidying as well: the LF file has its LF ends again
        // and the cut block is short again, so the source bytes have to outlive the edit.
        EXPECT_EQ(doc.Bytes(), c.bytes);
    }
}

TEST(TierDocumentTest, AnEmptyFileAndANewDocumentStartTheFileWithItsCount) {
    // A document read from no bytes and one made from nothing must behave alike, so both go
    // through the same steps.
    for (const bool fromBytes : {false, true}) {
        SCOPED_TRACE(fromBytes ? "empty file" : "new document");
        TierDocument doc = fromBytes ? TierDocument::FromBytes("") : TierDocument();
        EXPECT_EQ(doc.Size(), 0u);
        EXPECT_FALSE(doc.Changed());
        // With no questions and no source there is not even a count line; "0" would already be a
        // difference from the empty file.
        EXPECT_EQ(doc.Bytes(), "");
        EXPECT_TRUE(doc.Layout().empty());
        EXPECT_EQ(doc.QuestionAtLine(1), std::nullopt);

        doc.Insert(0, TierDocument::NewQuestion());
        EXPECT_TRUE(doc.Changed());
        // The count, the line "1." with an empty text, ">" for the marked empty first answer,
        // three more empty answers and an empty extra line: seven lines in all. Empty answers are
        // written too, because a block is divided by the place of its lines.
        EXPECT_EQ(doc.Bytes(), "1\r\n1.\r\n>\r\n\r\n\r\n\r\n\r\n");
        EXPECT_EQ(doc.At(0).Right(), 0);
        EXPECT_EQ(doc.At(0).MarkedCount(), 1);

        doc.SetText(0, "Сколько ног у паука?");
        doc.SetAnswer(0, 0, "Шесть");
        doc.SetAnswer(0, 1, "Восемь");
        doc.SetAnswer(0, 2, "Десять");
        doc.SetAnswer(0, 3, "Четыре");
        // Moves the mark from the first answer, where the new question had it, to the second.
        // "Шесть" is therefore written without a ">".
        doc.SetRight(0, 1);
        doc.Insert(1, Filled("Сколько лап у кошки?", {"Две", "Три", "Четыре", "Пять"}, 2));
        EXPECT_EQ(doc.Bytes(),
                  Cp(CrLf({"2", "1.Сколько ног у паука?", "Шесть", ">Восемь", "Десять", "Четыре",
                           "", "2.Сколько лап у кошки?", "Две", "Три", ">Четыре", "Пять", ""})));
        // A document without a source starts as Windows-1251 and stays so while its texts fit, as
        // these Cyrillic ones do.
        EXPECT_FALSE(doc.InUtf8());

        // The later question goes first, so that index 0 still names the other one. Taking 0 first
        // would shift the second question down to 0 and leave nothing at 1.
        doc.Take(1);
        doc.Take(0);
        EXPECT_FALSE(doc.Changed());
        EXPECT_EQ(doc.Bytes(), "");
    }
}

// A small base as an author keeps it: a count line with words, a comment above the second
// question, whose question line the author laid out with blanks.
const std::vector<std::string> kBaseLines = {
    "3 вопроса",                  // 1
    "1.Столица Франции?",         // 2
    "Лион",                       // 3
    ">Париж",                     // 4
    "Ницца",                      // 5
    "Марсель",                    // 6
    "",                           // 7
    "# реки",                     // 8
    " 2 .  Самая длинная река?",  // 9
    ">Нил",                       // 10
    "Амазонка",                   // 11
    "Янцзы",                      // 12
    "Волга",                      // 13
    "",                           // 14
    "3.Сколько материков?",       // 15
    "Пять",                       // 16
    "Шесть",                      // 17
    ">Семь",                      // 18
    "Восемь",                     // 19
    "",                           // 20
};

// Joins without encoding: the result is UTF-8 as in the source, and a caller that wants a
// Windows-1251 file puts Cp around it.
std::string JoinCrLf(const std::vector<std::string>& lines) {
    std::string bytes;
    for (const std::string& line : lines) {
        bytes += line + "\r\n";
    }
    return bytes;
}

// Built at the first call and then shared. The tests read documents from it and never alter it, so
// each case starts from the same bytes.
const std::string& BaseBytes() {
    static const std::string bytes = Cp(JoinCrLf(kBaseLines));
    return bytes;
}

// kBaseLines from first to last (1-based), to build the expected files from.
std::vector<std::string> BaseLines(size_t first, size_t last) {
    // Both ends are included: BaseLines(1, 8) runs from begin + 0 up to but not including begin +
    // 8, which is eight lines. first must be at least 1 and last at most the number of lines;
    // nothing here checks that.
    return {kBaseLines.begin() + static_cast<std::ptrdiff_t>(first - 1),
            kBaseLines.begin() + static_cast<std::ptrdiff_t>(last)};
}

// Lets an expected file be put together from unchanged ranges of the base and the few lines an
// edit touches, so that each case shows its difference.
std::vector<std::string> Concat(std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> all;
    for (const auto& part : parts) {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

// Each edit runs on a fresh copy of the small base and is compared with a whole expected file, so
// a change that reaches a line it should not touch fails as well.
TEST(TierDocumentTest, EditsGiveTheFileWithItsCountAndNumbersRight) {
    struct Case {
        const char* name;
        std::function<void(TierDocument&)> edit;
        std::vector<std::string> lines;  // of the expected file, all in Windows-1251
    };
    // Question indexes count from 0 and BaseLines from 1. When only a number changes, the author's
    // blanks stay, as in " 3 .  Самая длинная река?"; when the text itself is set, the line is
    // written plainly as "2." and the text.
    const Case cases[] = {
        {"a question's text", [](TierDocument& d) { d.SetText(1, "Самая длинная река Африки?"); },
         Concat({BaseLines(1, 8), {"2.Самая длинная река Африки?"}, BaseLines(10, 20)})},
        {"an answer", [](TierDocument& d) { d.SetAnswer(2, 0, "Четыре"); },
         Concat({BaseLines(1, 15), {"Четыре"}, BaseLines(17, 20)})},
        {"a question added at the end",
         [](TierDocument& d) {
             // Index 3 equals the number of questions, which makes this an append. The count line
             // turns from "3 вопроса" to "4 вопроса", its word untouched.
             d.Insert(3, TierDocument::NewQuestion());
             d.SetText(3, "Сколько океанов?");
             for (size_t place = 0; place < 4; ++place) {
                 // Places 0 to 3 become "3", "4", "5" and "6", so marking place 2 below is what
                 // gives ">5".
                 d.SetAnswer(3, place, std::to_string(place + 3));
             }
             d.SetRight(3, 2);
         },
         Concat(
             {{"4 вопроса"}, BaseLines(2, 20), {"4.Сколько океанов?", "3", "4", ">5", "6", ""}})},
        {"a question added at the start",
         [](TierDocument& d) {
             // An insert at the front shifts all the others: 1, 2 and 3 become 2, 3 and 4, and the
             // comment "# реки" stays above the question it belongs to.
             d.Insert(0, Filled("Сколько океанов?", {"3", "4", "5", "6"}, 2, "по атласу"));
         },
         Concat({{"4 вопроса", "1.Сколько океанов?", "3", "4", ">5", "6", "по атласу",
                  "2.Столица Франции?"},
                 BaseLines(3, 8),
                 {" 3 .  Самая длинная река?"},
                 BaseLines(10, 14),
                 {"4.Сколько материков?"},
                 BaseLines(16, 20)})},
        {"the first question taken, its place closed",
         [](TierDocument& d) { EXPECT_EQ(d.Take(0).text, "Столица Франции?"); },
         Concat({{"2 вопроса", "# реки", " 1 .  Самая длинная река?"},
                 BaseLines(10, 14),
                 {"2.Сколько материков?"},
                 BaseLines(16, 20)})},
        {"the commented question taken with its comment",
         [](TierDocument& d) { EXPECT_EQ(d.Take(1).linesBefore.size(), 1u); },
         Concat({{"2 вопроса"}, BaseLines(2, 7), {"2.Сколько материков?"}, BaseLines(16, 20)})},
        {"a question copied below itself", [](TierDocument& d) { d.Insert(1, d.At(0)); },
         Concat({{"4 вопроса"},
                 BaseLines(2, 7),
                 {"2.Столица Франции?"},
                 BaseLines(3, 8),
                 {" 3 .  Самая длинная река?"},
                 BaseLines(10, 14),
                 {"4.Сколько материков?"},
                 BaseLines(16, 20)})},
        {"the last question moved up", [](TierDocument& d) { d.Move(2, 1); },
         Concat({BaseLines(1, 7),
                 {"2.Сколько материков?"},
                 BaseLines(16, 20),
                 {"# реки", " 3 .  Самая длинная река?"},
                 BaseLines(10, 14)})},
        {"the first question moved down to the end", [](TierDocument& d) { d.Move(0, 2); },
         Concat({{"3 вопроса", "# реки", " 1 .  Самая длинная река?"},
                 BaseLines(10, 14),
                 {"2.Сколько материков?"},
                 BaseLines(16, 20),
                 {"3.Столица Франции?"},
                 BaseLines(3, 7)})},
        {"the right answer changed",
         [](TierDocument& d) {
             // "Париж" must lose its mark as "Марсель" gains one. Two marks would still play the
             // last, so the count is checked beside Right().
             d.SetRight(0, 3);
             EXPECT_EQ(d.At(0).Right(), 3);
             EXPECT_EQ(d.At(0).MarkedCount(), 1);
         },
         Concat({BaseLines(1, 3), {"Париж", "Ницца", ">Марсель"}, BaseLines(7, 20)})},
        {"an extra line written", [](TierDocument& d) { d.SetExtra(2, "по школьному атласу"); },
         Concat({BaseLines(1, 19), {"по школьному атласу"}})},
        {"answers beginning with \">\"",
         [](TierDocument& d) {
             // A leading no-break space keeps the ">" from being the first character of the line.
             // The answer still looks the same to a player but is not read as marked.
             d.SetAnswer(0, 0, ">50 км");  // not the right one: the game must not mark it
             // Only the first ">" of a line is the mark, so the right answer ">Париж" is written
             // as ">>Париж" and needs no space in front.
             d.SetAnswer(0, 1, ">Париж");  // the right one: its ">" follows the mark
         },
         Concat({BaseLines(1, 2), {"\u00A0>50 км", ">>Париж"}, BaseLines(5, 20)})},
        {"line breaks and tabs in texts",
         [](TierDocument& d) {
             // A break inside a text would split the block and shift the answers after it, so CR,
             // LF and tab each become one space. "\r\n" is two characters and gives two spaces:
             // "Столица  Франции? Ну?".
             d.SetText(0, "Столица\r\nФранции?\tНу?");
             d.SetAnswer(0, 2, "Ни\nцца");
             d.SetExtra(0, "a\tb");
             // The same holds for a question that arrives whole and not through the setters: its
             // extra line "\n" is written as a single space, not as another line.
             d.Insert(3, Filled("Два\nслова", {"a\rb", "c", "d", "e"}, 0, "\n"));
         },
         Concat({{"4 вопроса", "1.Столица  Франции? Ну?"},
                 BaseLines(3, 4),
                 {"Ни цца"},
                 BaseLines(6, 6),
                 {"a b"},
                 BaseLines(8, 20),
                 {"4.Два слова", ">a b", "c", "d", "e", " "}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TierDocument doc = TierDocument::FromBytes(BaseBytes());
        c.edit(doc);
        EXPECT_TRUE(doc.Changed());
        // The no-break space written before ">50 км" has a place in Windows-1251 as well, so even
        // that case leaves the encoding alone.
        EXPECT_FALSE(doc.InUtf8());
        EXPECT_EQ(doc.Bytes(), Cp(JoinCrLf(c.lines)));
    }
}

TEST(TierDocumentTest, EditsUndoneGiveTheFileBack) {
    // Each entry makes a change and its reverse. Taking question 1 and inserting it again works
    // because the taken question carries its comment lines with it; with the text and answers
    // alone, "# реки" would be lost.
    const std::function<void(TierDocument&)> undone[] = {
        [](TierDocument& d) {
            d.SetText(1, "Другой текст");
            // The two leading blanks belong to the text: everything after the dot of " 2 .  Самая
            // длинная река?" is kept. Without them the document would still differ from its
            // source.
            d.SetText(1, "  Самая длинная река?");
        },
        [](TierDocument& d) {
            d.SetRight(2, 0);
            // The third question has its mark on "Семь", place 2, so this restores the original
            // choice.
            d.SetRight(2, 2);
        },
        [](TierDocument& d) {
            d.Move(0, 2);
            // The first move leaves the question at index 2, and the second takes it from there.
            // The two between return to their places and numbers.
            d.Move(2, 0);
        },
        [](TierDocument& d) { d.Insert(1, d.Take(1)); },
        [](TierDocument& d) {
            d.Insert(2, TierDocument::NewQuestion());
            // Insert puts the new question at index 2, before the old third one, and Take must
            // name the same index to remove it and not its neighbour.
            d.Take(2);
        },
        [](TierDocument& d) {
            d.SetExtra(0, "Число π");  // would make the file UTF-8
            // Once the text that does not fit is gone, the file is Windows-1251 again: the
            // encoding depends on the present texts, not on what the document once held.
            d.SetExtra(0, "");
        },
    };
    for (size_t i = 0; i < std::size(undone); ++i) {
        SCOPED_TRACE(i);
        TierDocument doc = TierDocument::FromBytes(BaseBytes());
        undone[i](doc);
        EXPECT_FALSE(doc.Changed());
        // Checked apart from the bytes, since the encoding is reported by its own method and has
        // to go back too.
        EXPECT_FALSE(doc.InUtf8());
        EXPECT_EQ(doc.Bytes(), BaseBytes());
    }
}

// The file stays in Windows-1251 while every text reads back from it as the same text, and
// turns UTF-8 as a whole, count line and comments too, once one does not.
TEST(TierDocumentTest, AWindows1251FileTurnsUtf8WholeOnlyForATextItCannotKeep) {
    // Fitting into the code page is not enough: the bytes must also read back as the same text.
    // "Рё" is D0 B8 in Windows-1251, which is also the UTF-8 form of "и", so that file has to
    // change its encoding.
    const struct {
        std::string text;
        bool utf8;
    } texts[] = {
        {"Ёж, №5 — «ёлка»…", false},
        {"Столица? (ответ: Paris)", false},
        {"Число π больше трёх?", true},  // π has no place in Windows-1251
        {"Сколько стоит 5 €?", false},   // € has
        {"Рё", true},                    // its Windows-1251 bytes would read as UTF-8 "и"
        {"Кто написал «Ｎ»?", true},     // a full-width letter
    };
    for (const auto& t : texts) {
        SCOPED_TRACE(t.text);
        TierDocument doc = TierDocument::FromBytes(BaseBytes());
        // One text is set, in the last question, while the expected result covers all lines. A
        // switch that reached only the edited line would leave the earlier ones in the wrong
        // encoding.
        doc.SetText(2, t.text);
        EXPECT_EQ(doc.InUtf8(), t.utf8);
        std::vector<std::string> lines = kBaseLines;
        lines[14] = "3." + t.text;
        // Unencoded lines are the UTF-8 file. No byte order mark is expected in front, because the
        // source had none.
        EXPECT_EQ(doc.Bytes(), t.utf8 ? JoinCrLf(lines) : Cp(JoinCrLf(lines)));
        // And the game reads back the text that was set.
        EXPECT_EQ(TierDocument::FromBytes(doc.Bytes()).At(2).text, t.text);
    }
}

TEST(TierDocumentTest, AUtf8FileStaysUtf8) {
    const std::string utf8 = JoinCrLf(kBaseLines);
    TierDocument doc = TierDocument::FromBytes(utf8);
    // There is no byte order mark here, so the encoding is recognised from the Cyrillic bytes
    // themselves.
    ASSERT_TRUE(doc.InUtf8());
    // "Лилль" would fit Windows-1251 as well. The file stays UTF-8 because it was so when read,
    // not because a text demands it.
    doc.SetAnswer(0, 0, "Лилль");
    EXPECT_TRUE(doc.InUtf8());
    std::vector<std::string> lines = kBaseLines;
    lines[2] = "Лилль";
    EXPECT_EQ(doc.Bytes(), JoinCrLf(lines));
}

// A file with a byte order mark and, so far, no letter outside ASCII: the mark says UTF-8, and
// what is written after it must be UTF-8 too.
TEST(TierDocumentTest, AFileWithAByteOrderMarkIsWrittenInUtf8) {
    const std::string bom = "\xEF\xBB\xBF";
    // The line "1.2+2?" is divided at its first dot: the number is 1 and the text "2+2?". Being
    // pure ASCII, the rest of the file gives no hint of its encoding.
    TierDocument doc =
        TierDocument::FromBytes(bom + CrLf({"1", "1.2+2?", "3", ">4", "5", "6", ""}));
    doc.SetText(0, "Сколько будет 2+2?");
    EXPECT_TRUE(doc.InUtf8());
    // The mark is written once, in front of the count line, and is not taken as part of the count
    // when the file is read.
    EXPECT_EQ(doc.Bytes(), bom + CrLf({"1", "1.Сколько будет 2+2?", "3", ">4", "5", "6", ""}));
}

// The game plays the last marked answer, the first when none is marked; Right() says the same.
TEST(TierDocumentTest, RightIsTheAnswerTheGamePlays) {
    // The four blocks have no mark, one, two and four, which covers both ends of the rule and the
    // case between them.
    const std::string bytes = Cp(JoinCrLf(Concat({{"4"},
                                                  {"1.Никто?", "a", "b", "c", "d", ""},
                                                  {"2.Один?", "a", ">b", "c", "d", ""},
                                                  {"3.Два?", ">a", "b", ">c", "d", ""},
                                                  {"4.Все?", ">a", ">b", ">c", ">d", ""}})));
    TempFolder folder;
    folder.Write("t.txt", bytes);
    // The game's own reader gives the expected places, so the document is compared with what is
    // really played and not with a second copy of the rule.
    const authoring::ImportResult played = authoring::ReadPlayableQuestions(folder / "t.txt", 1);
    // The loop below indexes up to 3 in this list.
    ASSERT_EQ(played.questions.size(), 4u);
    TierDocument doc = TierDocument::FromBytes(bytes);
    // MarkedCount() reports the marks as they stand in the file, so for the first question it is 0
    // even though Right() gives 0 as the answer to play.
    const int32_t marked[] = {0, 1, 2, 4};
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        // For the third question the marks stand at places 0 and 2 and both sides must say 2.
        EXPECT_EQ(doc.At(i).Right(), played.questions[i].right);
        EXPECT_EQ(doc.At(i).MarkedCount(), marked[i]);
    }
    // Fixed numbers for the two extremes, none marked and all marked, beside the comparison with
    // the game: they hold even if both readers were to change together.
    EXPECT_EQ(doc.At(0).Right(), 0);
    EXPECT_EQ(doc.At(3).Right(), 3);

    for (size_t i = 0; i < 4; ++i) {
        // From any of the four starts SetRight must leave exactly one mark: it adds one where
        // there was none and removes the other three where all were set. On the second question,
        // already right, it changes nothing.
        doc.SetRight(i, 1);
        EXPECT_EQ(doc.At(i).MarkedCount(), 1);
        EXPECT_EQ(doc.At(i).Right(), 1);
    }
    // After SetRight all four blocks have the same answers and mark, so one list serves for each.
    const std::vector<std::string> block = {"a", ">b", "c", "d", ""};
    EXPECT_EQ(doc.Bytes(), Cp(JoinCrLf(Concat({{"4", "1.Никто?"},
                                               block,
                                               {"2.Один?"},
                                               block,
                                               {"3.Два?"},
                                               block,
                                               {"4.Все?"},
                                               block}))));
}

// What a player would meet: the decoded texts and the place of the right answer, counted from 0.
// Extra lines and comments have no field, as they are not played.
struct Played {
    std::string text;
    std::array<std::string, 4> answers;
    int32_t right;
};

// Writes the bytes to a file and checks the game finds nothing wrong in it, plays exactly these
// questions from it, and the authors' check finds no error.
void ExpectTheGamePlays(const std::string& bytes, const std::vector<Played>& expected) {
    // The folder must last until both readers of the file are done with it.
    TempFolder folder;
    folder.Write("tier.txt", bytes);
    const std::string path = folder / "tier.txt";
    // Each problem becomes a failure of its own and the run goes on, so one broken block shows
    // everything the check says about it.
    for (const m1::BaseProblem& problem : m1::CheckTierFile(path)) {
        ADD_FAILURE() << "line " << problem.line << ": " << problem.text;
    }
    const authoring::ImportResult played = authoring::ReadPlayableQuestions(path, 1);
    // A note means the reader had something to say about the file, and here that already counts as
    // a failure even when the questions come out right.
    for (const authoring::SourceNote& note : played.notes) {
        ADD_FAILURE() << "line " << note.line << ": " << note.text;
    }
    // Guards the indexing below. It leaves only this helper, so after a failure here the author
    // check is skipped but the calling test goes on to its next case.
    ASSERT_EQ(played.questions.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(played.questions[i].text, expected[i].text);
        EXPECT_EQ(played.questions[i].answers, expected[i].answers);
        EXPECT_EQ(played.questions[i].right, expected[i].right);
    }
    // Both are new for each call, so nothing noted for an earlier case can affect this one.
    authoring::CheckReport report;
    authoring::QuestionIndex seen;
    authoring::CheckTierBytesForAuthor("tier.txt", bytes, nullptr, seen, report);
    for (const authoring::AuthorProblem& problem : report.problems) {
        // Other severities are let through: the cases include odd but playable texts, and only an
        // error would contradict what the game accepts.
        if (problem.severity == authoring::Severity::Error) {
            ADD_FAILURE() << "line " << problem.line << ": " << problem.text;
        }
    }
}

// Each case edits a document and hands its bytes to the game's checks and reader. Comparing bytes
// alone could agree on a form the game reads differently.
TEST(TierDocumentTest, TheGamePlaysWhatTheDocumentWrites) {
    const Played paris = {"Столица Франции?", {"Лион", "Париж", "Ницца", "Марсель"}, 1};
    // The two leading blanks are part of the text here as well, since the game also keeps what
    // follows the dot.
    const Played nile = {"  Самая длинная река?", {"Нил", "Амазонка", "Янцзы", "Волга"}, 0};
    const Played continents = {"Сколько материков?", {"Пять", "Шесть", "Семь", "Восемь"}, 2};
    struct Case {
        const char* name;
        std::string bytes;
        std::function<void(TierDocument&)> edit;
        std::vector<Played> played;
    };
    // For the file numbered 1, 1, 7 under a count of 2, writing an extra line is enough: any
    // change gives the whole file a count of 3 and the numbers 1, 2, 3, and the third block
    // becomes playable.
    const Case cases[] = {
        {"added, taken, moved and marked",
         BaseBytes(),
         [](TierDocument& d) {
             // After the insert the order is oceans, Paris, Nile, continents. Taking 1 removes
             // Paris, and moving 2 to 0 brings continents to the front: continents, oceans, Nile.
             // The copy goes in at index 3, the end.
             d.Insert(0, Filled("Сколько океанов?", {"3", "4", "5", "6"}, 0));
             d.SetRight(0, 2);
             d.Take(1);
             d.Move(2, 0);
             d.Insert(3, d.At(0));
             // Changes the copy alone. The first question must keep its own text, which the first
             // expected entry checks.
             d.SetText(3, "Сколько материков на Земле?");
         },
         {continents,
          {"Сколько океанов?", {"3", "4", "5", "6"}, 2},
          nile,
          {"Сколько материков на Земле?", continents.answers, 2}}},
        {"turned UTF-8",
         BaseBytes(),
         [](TierDocument& d) { d.SetAnswer(2, 3, "≈ 8"); },
         {paris, nile, {continents.text, {"Пять", "Шесть", "Семь", "≈ 8"}, 2}}},
        {"the cut block filled",
         Cp("2\r\n1.Столица Франции?\r\nЛион\r\n>Париж\r\nНицца\r\nМарсель\r\n\r\n"
            "2.Сколько материков?\r\nПять\r\nШесть"),
         [](TierDocument& d) {
             // The source ends after "Шесть", so places 2 and 3 were read as empty and unmarked.
             // They can be set like any others, and the block is written at full length.
             d.SetAnswer(1, 2, "Семь");
             d.SetAnswer(1, 3, "Восемь");
             d.SetRight(1, 2);
         },
         {paris, continents}},
        {"numbers repeated, every block now played",
         Cp(CrLf({"2", "1.Столица Франции?", "Лион", ">Париж", "Ницца", "Марсель", "",
                  "1.Сколько материков?", "Пять", "Шесть", ">Семь", "Восемь", "",
                  "7.  Самая длинная река?", ">Нил", "Амазонка", "Янцзы", "Волга", ""})),
         [](TierDocument& d) { d.SetExtra(0, "проверено"); },
         {paris, continents, nile}},
        {"a LF file with comments",
         Cp("1\n# проверить\n1.Столица Франции?\nЛион\n>Париж\n"
            "Ницца\nМарсель\n\nконец\n"),
         [&continents](TierDocument& d) {
             // Index 1 is the end of a document with one question. The count becomes 2, without
             // which the game would leave the new question out.
             d.Insert(1, Filled("Сколько материков?", continents.answers, 2));
         },
         {paris, continents}},
        // The game reads the count line as a number with a fraction, rounded: "2.5" is 2.
        {"a count line with a fraction",
         Cp(CrLf({"2.5 (черновик)", "1.Столица Франции?", "Лион", ">Париж", "Ницца", "Марсель", "",
                  "2.Сколько материков?", "Пять", "Шесть", ">Семь", "Восемь", ""})),
         [](TierDocument& d) {
             // The third question needs the whole of "2.5" replaced and not just its first digit:
             // 3.5 lies halfway between 3 and 4, so rounding could ask for a fourth question.
             d.Insert(2, Filled("Два?", {"1", "2", "3", "4"}, 1));
         },
         {paris, continents, {"Два?", {"1", "2", "3", "4"}, 1}}},
        // An answer once marked as ">>5" reads ">5"; unmarked, it must not become marked.
        {"a right answer beginning with \">\" unmarked",
         Cp(CrLf({"1", "1.Какой знак читают «больше»?", "<", "=", "+", ">>", ""})),
         [](TierDocument& d) { d.SetRight(0, 0); },
         {{"Какой знак читают «больше»?", {"<", "=", "+", "\u00A0>"}, 0}}},
        // "2.5 кг" has the shape of the line of question 2, and stands before it.
        {"answers and an extra line of question shape",
         BaseBytes(),
         [](TierDocument& d) {
             // The three lines have the shape of a question line with number 2 or 3, the numbers
             // of the questions still to come. A no-break space in front takes that shape away,
             // even before the blank of " 3. Ницца", and the answer keeps its own characters after
             // it.
             d.SetAnswer(0, 0, "2.5 кг");
             d.SetAnswer(0, 2, " 3. Ницца");
             d.SetExtra(0, "3. проверить");
         },
         {{paris.text, {"\u00A02.5 кг", "Париж", "\u00A0 3. Ницца", "Марсель"}, 1},
          nile,
          continents}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TierDocument doc = TierDocument::FromBytes(c.bytes);
        c.edit(doc);
        // An edit that changed nothing would hand back the source bytes and so test nothing about
        // writing.
        ASSERT_TRUE(doc.Changed());
        ExpectTheGamePlays(doc.Bytes(), c.played);
        // The document reads its own bytes back as the same questions.
        EXPECT_EQ(TierDocument::FromBytes(doc.Bytes()).Size(), doc.Size());
    }
}

// Where each question stands, and which question each line belongs to.
TEST(TierDocumentTest, LayoutFollowsTheBytesBeforeAndAfterAnEdit) {
    const std::string commented =
        Cp(CrLf({"2", "; черновик", "", "1.Кто?", ">Я", "Ты", "Он", "Мы", "", "# второй", "2.Где?",
                 "Тут", ">Там", "Здесь", "Везде", "", "", "конец"}));
    // The first question has no extra line: the second stands close after its answers.
    const std::string close = Cp(CrLf(
        {"2", "1.Кто?", ">Я", "Ты", "Он", "Мы", "2.Где?", "Тут", ">Там", "Здесь", "Везде", ""}));
    struct Case {
        const char* name;
        std::string bytes;
        std::function<void(TierDocument&)> edit;
        // Lines count from 1: first is the topmost comment line or the question line itself,
        // question the numbered line, last the extra line, or the fourth answer where the extra
        // line is absent.
        std::vector<QuestionLines> layout;
        int32_t lines;  // of Bytes()
    };
    const Case cases[] = {
        {"comments, unchanged", commented, [](TierDocument&) {}, {{2, 4, 9}, {10, 11, 16}}, 18},
        {"comments, moved",
         commented,
         [](TierDocument& d) { d.Move(1, 0); },
         {{2, 3, 8}, {9, 11, 16}},
         18},
        {"comments, the first taken",
         commented,
         [](TierDocument& d) { d.Take(0); },
         {{2, 3, 8}},
         10},
        {"no extra line, unchanged", close, [](TierDocument&) {}, {{2, 2, 6}, {7, 7, 12}}, 12},
        {"no extra line, edited",
         close,
         [](TierDocument& d) { d.SetExtra(1, "x"); },
         {{2, 2, 7}, {8, 8, 13}},
         13},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TierDocument doc = TierDocument::FromBytes(c.bytes);
        c.edit(doc);
        // Asked after the edit, so it has to describe the bytes that Bytes() would give now and
        // not those that were read.
        const std::vector<QuestionLines> layout = doc.Layout();
        ASSERT_EQ(layout.size(), c.layout.size());
        for (size_t i = 0; i < layout.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(layout[i].first, c.layout[i].first);
            EXPECT_EQ(layout[i].question, c.layout[i].question);
            EXPECT_EQ(layout[i].last, c.layout[i].last);
        }
        // Every line from before the count line to past the end maps by the layout, and the
        // question line it names is that question's.
        std::vector<std::string> lines;
        for (const bases::FileLine& line : bases::SplitFileLines(doc.Bytes())) {
            lines.push_back(line.bytes);
        }
        // Includes the count line and any lines after the last question, so in the unchanged
        // commented file it is 18 although the last question ends at 16.
        EXPECT_EQ(static_cast<int32_t>(lines.size()), c.lines);
        // Starts at 0 and ends one past the last line: both must give no question, as must the
        // count line and the lines at the end of the file.
        for (int32_t line = 0; line <= c.lines + 1; ++line) {
            // Stays empty unless some range holds the line. The ranges do not overlap, so at most
            // one question can set it.
            std::optional<size_t> expected;
            for (size_t i = 0; i < c.layout.size(); ++i) {
                if (line >= c.layout[i].first && line <= c.layout[i].last) {
                    expected = i;
                }
            }
            EXPECT_EQ(doc.QuestionAtLine(line), expected) << "line " << line;
        }
        for (size_t i = 0; i < layout.size(); ++i) {
            int32_t number = 0;
            std::string_view rest;
            // Layout lines count from 1 and the vector from 0. at() throws instead of reading past
            // the end if the layout names a line that is not there.
            const std::string& line = lines.at(static_cast<size_t>(layout[i].question) - 1);
            ASSERT_TRUE(m1::ParseQuestionLine(line, number, rest)) << line;
            // The rest of the line is still raw file bytes, here Windows-1251, and has to be
            // decoded before it can equal the document's UTF-8 text.
            EXPECT_EQ(m1::DecodeGameLine(rest), doc.At(i).text);
        }
    }
}

}  // namespace

namespace {

// The bytes kept after a look are never those of the document before a later change, and a copy
// made before the change keeps its own; Replace makes of a document the one it differs from.
TEST(TierDocumentTest, EveryChangeAfterALookAtTheBytesShowsInThem) {
    const TierDocument original = TierDocument::FromBytes(
        "2\r\n1.Один?\r\n>а\r\nб\r\nв\r\nг\r\n\r\n2.Два?\r\n>д\r\nе\r\nж\r\nз\r\n\r\n");
    // Every way of changing a document has an entry, because each has to discard or mend the bytes
    // kept from an earlier look. A new method that changes the document belongs here too.
    const std::vector<std::pair<const char*, std::function<void(TierDocument&)>>> changes = {
        {"text", [](TierDocument& d) { d.SetText(1, "Три?"); }},
        {"answer", [](TierDocument& d) { d.SetAnswer(0, 2, "ё"); }},
        {"right", [](TierDocument& d) { d.SetRight(0, 3); }},
        {"extra", [](TierDocument& d) { d.SetExtra(1, "заметка"); }},
        {"insert", [](TierDocument& d) { d.Insert(1, TierDocument::NewQuestion()); }},
        {"take", [](TierDocument& d) { d.Take(0); }},
        {"move", [](TierDocument& d) { d.Move(0, 1); }},
        {"replace", [](TierDocument& d) { d.Replace(0, 2, {TierDocument::NewQuestion()}); }},
    };
    for (const auto& [name, change] : changes) {
        SCOPED_TRACE(name);
        TierDocument once = original;
        // The document has to differ from its source first. Unchanged, it would just return the
        // bytes it was read from, and nothing put together would be kept.
        once.SetText(0, "Раз?");
        const std::string looked = once.Bytes();
        // Made after the look and before the change, so it starts with the same kept bytes. The
        // change to the other document must not reach them.
        const TierDocument copy = once;
        change(once);
        TierDocument fresh = original;
        fresh.SetText(0, "Раз?");
        change(fresh);  // never looked at before the change
        EXPECT_EQ(once.Bytes(), fresh.Bytes());
        // Matching fresh would also hold for a change that did nothing, so the bytes must differ
        // from those seen before.
        EXPECT_NE(once.Bytes(), looked);
        EXPECT_EQ(copy.Bytes(), looked);
        // Turns each question's three line numbers into an array, which can be compared as a whole
        // and printed when a test fails.
        const auto lines = [](const TierDocument& d) {
            std::vector<std::array<int32_t, 3>> all;
            for (const QuestionLines& q : d.Layout()) {
                all.push_back({q.first, q.question, q.last});
            }
            return all;
        };
        EXPECT_EQ(lines(once), lines(fresh));

        // The eight changes alter questions and their number but leave the rest of the file alone,
        // and that is the condition for Replace to turn one document into the other.
        ASSERT_TRUE(copy.DiffersInQuestionsOnly(once));
        TierDocument back = once;
        // The count to replace is that of the changed document: 3 after the insert, 1 after the
        // take. The questions put in are the copy's two, so the sizes need not match.
        back.Replace(0, once.Size(), copy.Questions());
        EXPECT_EQ(back.Bytes(), looked);
    }
    EXPECT_FALSE(original.DiffersInQuestionsOnly(TierDocument::FromBytes("1\r\n1.Х?\r\n")));
}

}  // namespace

namespace {

// A question changed in place is put into the bytes kept where it stands: the bytes and the
// layout are those of the document put together anew, whether all of it was put together
// before or only its first questions, when the question brings lines above it, and when it
// turns the file UTF-8 and back. Set back, the document is unchanged again.
TEST(TierDocumentTest, AQuestionChangedInPlaceGivesTheBytesOfTheWholeDocument) {
    const TierDocument original = TierDocument::FromBytes(
        "3\r\n1.Один?\r\n>а\r\nб\r\nв\r\nг\r\n\r\n2.Два?\r\n>д\r\nе\r\nж\r\nз\r\n\r\n"
        "3.Три?\r\n>и\r\nк\r\nл\r\nм\r\n\r\n# после\r\n");
    // The first question serves as a replacement for the second, now with two lines above it. Its
    // block grows by two lines, and everything after it has to shift.
    DocumentQuestion commented = original.At(0);
    // Each line is stored with its own line end, so the empty second line is still a line.
    commented.linesBefore = {{"# заметка", "\r\n"}, {"", "\r\n"}};
    DocumentQuestion foreign = original.At(1);
    foreign.answers[2].text = "日本";
    const std::vector<std::pair<const char*, std::function<void(TierDocument&)>>> changes = {
        {"text", [](TierDocument& d) { d.SetText(1, "Другой вопрос?"); }},
        {"lines above", [&](TierDocument& d) { d.Replace(1, 1, {commented}); }},
        {"to utf-8", [&](TierDocument& d) { d.Replace(1, 1, {foreign}); }},
        {"to utf-8 and back",
         [&](TierDocument& d) {
             // The look between the two replacements makes the kept bytes hold the first one. The
             // second then has to be put over it, not over the original question.
             d.Replace(1, 1, {foreign});
             (void)d.Bytes();
             d.Replace(1, 1, {original.At(1)});
         }},
        {"two",
         [&](TierDocument& d) {
             // Two questions replaced in one call, the first bringing lines above it, so the
             // second must be placed by the new position and not the old.
             d.Replace(0, 2, {commented, original.At(0)});
         }},
    };
    const auto lines = [](const TierDocument& d) {
        std::vector<std::array<int32_t, 3>> all;
        for (const QuestionLines& q : d.Layout()) {
            all.push_back({q.first, q.question, q.last});
        }
        return all;
    };
    // Most changes are at index 1. With 1 put together beforehand that question is not yet in the
    // kept bytes, with 2 it is the last one there, and with 3 it has another after it.
    for (const size_t ahead : {size_t{0}, size_t{1}, size_t{2}, size_t{3}}) {
        for (const auto& [name, change] : changes) {
            SCOPED_TRACE(std::string(name) +
                         ", questions put together before: " + std::to_string(ahead));
            TierDocument kept = original;
            kept.SetText(2, "Третий?");  // changed, so that its bytes are put together
            // Three is all the questions, and a look at the bytes puts them all together.
            if (ahead == 3) {
                (void)kept.Bytes();
            } else if (ahead > 0) {
                kept.RenderAhead(ahead);
            }
            change(kept);
            // Goes through the same edits without any rendering beforehand, just to obtain the
            // questions the document should end with.
            TierDocument fresh = original;
            fresh.SetText(2, "Третий?");
            change(fresh);
            // A third document takes those questions in a single step, so its bytes cannot carry
            // anything over from a change made in place.
            TierDocument anew = TierDocument::FromBytes(original.Bytes());
            anew.Replace(0, anew.Size(), fresh.Questions());  // never put together before
            EXPECT_EQ(kept.Bytes(), anew.Bytes());
            // Lines added above a question move the later ones, so the layout is compared as well
            // as the bytes.
            EXPECT_EQ(lines(kept), lines(anew));
            EXPECT_EQ(kept.InUtf8(), anew.InUtf8());
        }
    }
    // Here the rendering comes while the document is still unchanged. What it keeps must not
    // hinder either the edit or the way back.
    TierDocument back = original;
    (void)back.RenderAhead(2);
    back.SetText(1, "Другой вопрос?");
    EXPECT_TRUE(back.Changed());
    // The second argument is a count: one question, at index 1, is replaced by the original, with
    // its text, answers, mark and lines above all restored together.
    back.Replace(1, 1, {original.At(1)});
    EXPECT_FALSE(back.Changed());
    EXPECT_EQ(back.Bytes(), original.Bytes());
}

}  // namespace
