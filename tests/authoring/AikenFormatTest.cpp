/*
 * Checks the reader ParseAiken and the writer WriteAiken, first apart and then against each other.
 * The reading tests compare both halves of a result: the questions that came through and the
 * notes, each with the line it names, for what was left out. Longer samples come from fixture
 * files, single pitfalls from a table of short sources. The last test sends awkward questions
 * through the writer and back through the reader, so a change to either side's rules can break it.
 */
#include "authoring/AikenFormat.h"

#include <gtest/gtest.h>

#include "tests/authoring/FormatTestSupport.h"

namespace {

using authoring::ParseAiken;
using authoring::Question;
using authoring::WriteAiken;
using authoring_test::Expected;
using authoring_test::ExpectQuestions;
using authoring_test::MakeQuestion;
using authoring_test::NoteLines;
using authoring_test::NoteTexts;

TEST(AikenReadTest, SampleQuizGivesItsGoodQuestionsAndNamesTheLinesOfTheBadOnes) {
    const auto result = ParseAiken(authoring_test::ReadFixture("aiken_sample.txt"));
    ExpectQuestions(
        result.questions,
        {
            {1, "Какая река самая длинная в России?", {"Волга", "Лена", "Обь", "Енисей"}, 1},
            {8, "Сколько планет в Солнечной системе?", {"Семь", "Восемь", "Девять", "Десять"}, 1},
            {15,
             "В каком году Юрий Гагарин совершил первый полёт в космос?",
             {"1957", "1961", "1963", "1965"},
             1},
            {23,
             "Кто написал роман «Война и мир»?",
             {"Фёдор Достоевский", "Антон Чехов", "Лев Толстой", "Иван Тургенев"},
             2},
            {30,
             "Какой газ преобладает в атмосфере Земли?",
             {"Кислород", "Азот", "Углекислый газ", "Аргон"},
             1},
            {38,
             "Как называется столица Австралии?",
             {"Сидней", "Мельбурн", "Канберра", "Перт"},
             2},
            {58, "Какой металл самый лёгкий?", {"Алюминий", "Литий", "Магний", "Натрий"}, 1},
            // A Russian В in the answer line stands for the Latin B it looks like.
            {82,
             "В. И. Ленин родился в каком городе?",
             {"Москва", "Симбирск", "Казань", "Самара"},
             1},
        });
    // Five options, no answer line before the next question, a letter with no option, options
    // without a question, three options.
    EXPECT_EQ(NoteLines(result), (std::vector<int32_t>{45, 53, 65, 72, 76})) << NoteTexts(result);
    // Stops the test here if a note is missing, since the lines below index the notes directly.
    ASSERT_EQ(result.notes.size(), 5u);
    // This note and the last are compared whole because the Russian noun changes with the number:
    // "5 ответов", but "3 ответа".
    EXPECT_EQ(result.notes[0].text, "вопрос пропущен: у него 5 ответов, а нужно ровно 4");
    EXPECT_NE(result.notes[1].text.find("ANSWER"), std::string::npos);
    EXPECT_NE(result.notes[2].text.find("«E»"), std::string::npos);
    EXPECT_EQ(result.notes[4].text, "вопрос пропущен: у него 3 ответа, а нужно ровно 4");
}

// The expected texts are UTF-8 and must match exactly, so bytes left in Windows-1251 or a CR left
// at the end of an answer would fail here.
TEST(AikenReadTest, Windows1251WithCrLfIsReadAsUtf8) {
    const auto result = ParseAiken(authoring_test::ReadFixture("aiken_cp1251_crlf.txt"));
    EXPECT_TRUE(result.notes.empty()) << NoteTexts(result);
    ExpectQuestions(result.questions,
                    {
                        {1, "Столица России?", {"Москва", "Тверь", "Тула", "Орёл"}, 0},
                        {8,
                         "Самое глубокое озеро мира?",
                         {"Ладожское", "Байкал", "Онежское", "Каспийское море"},
                         1},
                    });
}

// Small sources, each with one thing that is easy to get wrong: how many questions come out,
// the right answer of the first, and which lines the notes name.
struct ReadCase {
    // Printed with a failure, to tell which source it came from.
    const char* name;
    std::string source;
    size_t questions;
    // Left empty, and not looked at, when no question is expected.
    std::string firstRight;
    std::vector<int32_t> noteLines;
};

// A dot makes an option only with a blank after it, while a bracket needs none: "А.С. Пушкин?"
// stays question text, "A)а" is an option. A letter in the answer line is read in the alphabet of
// the options: after а, б, в, г the Latin B is taken for the Russian В and picks the third option,
// "в", not the second.
TEST(AikenReadTest, AwkwardSources) {
    const std::string good = "A. один\nB. два\nC. три\nD. четыре\nANSWER: C\n";
    const std::vector<ReadCase> cases = {
        {"lone CR line ends", "Вопрос?\rA. а\rB. б\rC. в\rD. г\rANSWER: D\r", 1, "г", {}},
        {"byte order mark and blanks around",
         "\xEF\xBB\xBF  Вопрос?  \n  A.  а \n B) б\nC. в\nD. г\n  ANSWER:  a ",
         1,
         "а",
         {}},
        {"no answer line at the end",
         "Вопрос?\n" + good.substr(0, good.find("ANSWER")),
         0,
         "",
         {1}},
        {"answer line without options", "Вопрос?\nANSWER: A\n\nВторой?\n" + good, 1, "три", {1}},
        {"text after a blank line before options",
         "Потерянный текст\n\nВопрос?\n" + good,
         1,
         "три",
         {1}},
        {"answer line outside a question", "ANSWER: A\nВопрос?\n" + good, 1, "три", {1}},
        {"options out of order", "Вопрос?\nA. а\nC. в\nB. б\nD. г\nANSWER: A\n", 0, "", {1}},
        {"option without text", "Вопрос?\nA. а\nB.\nC. в\nD. г\nANSWER: A\n", 0, "", {1}},
        {"two letters in the answer line",
         "Вопрос?\nA. а\nB. б\nC. в\nD. г\nANSWER: A, B\n",
         0,
         "",
         {1}},
        {"initials glued to a name are text, not an option",
         "Кто такой\nА.С. Пушкин?\nA. поэт\nB. химик\nC. врач\nD. судья\nANSWER: A\n",
         1,
         "поэт",
         {}},
        {"options without a blank after the bracket",
         "Вопрос?\nA)а\nB)б\nC)в\nD)г\nANSWER: B\n",
         1,
         "б",
         {}},
        {"Russian options with a Latin look-alike answer",
         "Вопрос?\nа) а\nб) б\nв) в\nг) г\nответ: B\n",
         1,
         "в",
         {}},
        {"garbage between questions is one skipped question",
         "Вопрос 1?\n" + good + "}{##\n\nВопрос 2?\n" + good,
         2,
         "три",
         {7}},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto result = ParseAiken(c.source);
        // Also guards front() below. A failure ends the whole test, so the cases after it are not
        // run.
        ASSERT_EQ(result.questions.size(), c.questions) << NoteTexts(result);
        if (c.questions != 0) {
            const Question& q = result.questions.front();
            EXPECT_EQ(q.answers[static_cast<size_t>(q.right)], c.firstRight);
        }
        EXPECT_EQ(NoteLines(result), c.noteLines) << NoteTexts(result);
    }
}

// A question text that reads as an option takes the question with it, and the note says so.
TEST(AikenReadTest, AQuestionTextThatReadsAsAnOptionIsToldAsALostQuestion) {
    const auto result = ParseAiken(
        "А. С. Пушкин родился в каком году?\nA. 1799\nB. 1812\nC. 1825\nD. 1837\n"
        "ANSWER: A\n\nВторой?\nA. а\nB. б\nC. в\nD. г\nANSWER: D\n");
    ASSERT_EQ(result.questions.size(), 1u);
    EXPECT_EQ(result.questions[0].text, "Второй?");
    ASSERT_EQ(NoteLines(result), (std::vector<int32_t>{1}));
    // Only the opening words are fixed here; the rest of the note may be reworded freely.
    EXPECT_TRUE(result.notes[0].text.starts_with("вопрос потерян: ")) << result.notes[0].text;
}

TEST(AikenWriteTest, WritesLettersAnswerLineAndBlankLineWithLineBreaksFlattened) {
    // Right answer 3 counts from 0 and is written as D. Each line break character becomes one
    // blank, so "\n" leaves one and "\r\n" leaves two, as in "б  в".
    const std::string written =
        WriteAiken({MakeQuestion("Первая\nстрока?", {"а", "б\r\nв", "г", "д"}, 3, 2)});
    EXPECT_EQ(written, "Первая строка?\nA. а\nB. б  в\nC. г\nD. д\nANSWER: D\n\n");
}

// Texts such as "А. С. Пушкин родился в каком году?" lose their question when they stand in a
// source as they are, so the writer has to keep them from being read as options or answer lines.
// Answers like "ANSWER: B" come after their own option letter on the line.
TEST(AikenWriteTest, WhatItWritesReadsBackTheSame) {
    const std::vector<Question> questions = {
        MakeQuestion("Знаки ~ = # { } : \\ и \"кавычки\" «ёлочки»?", {"~", "=#", "{}", ":\\"}, 0),
        MakeQuestion("В. И. Ленин — это кто?", {"A. не вариант", "ANSWER: B", "т.е.", "…"}, 2),
        MakeQuestion("Б) тоже начало вопроса", {"1", "2", "3", "4"}, 3),
        // What a question "ANSWER" with a next line ": B" joins into.
        MakeQuestion("ANSWER : B", {"1", "2", "3", "4"}, 1),
        // Texts that read as an option or an answer line when written as they are.
        MakeQuestion("А. С. Пушкин родился в каком году?", {"1799", "1812", "1825", "1837"}, 0),
        MakeQuestion("ANSWER: A", {"1", "2", "3", "4"}, 2),
        MakeQuestion("ответ: Б", {"1", "2", "3", "4"}, 2),
        MakeQuestion("A) Линкольн или B) Вашингтон?", {"1", "2", "3", "4"}, 1),
        MakeQuestion("d)", {"1", "2", "3", "4"}, 1),
        MakeQuestion("\xE2\x81\xA0"
                     "A. Знак впереди уже был",
                     {"1", "2", "3", "4"}, 1),
    };
    const auto result = ParseAiken(WriteAiken(questions));
    // A question the reader skipped would show up here as a note, which tells more than the bare
    // count below.
    EXPECT_TRUE(result.notes.empty()) << NoteTexts(result);
    // The loop indexes both lists by the same i, so their sizes have to agree first.
    ASSERT_EQ(result.questions.size(), questions.size());
    for (size_t i = 0; i < questions.size(); ++i) {
        // The question text is compared by SameQuestion, the answers and the right index by plain
        // equality.
        EXPECT_TRUE(authoring::SameQuestion(result.questions[i], questions[i])) << i;
        EXPECT_EQ(result.questions[i].answers, questions[i].answers) << i;
        EXPECT_EQ(result.questions[i].right, questions[i].right) << i;
    }
}

}  // namespace
