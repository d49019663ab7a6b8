/*
 * Runs ParseGift on whole fixtures and on one-question sources, then WriteGift on questions built
 * by hand, and finally one on the output of the other. A question that fits comes back with its
 * answers in source order, the index of the right one and the tier set by the category above it;
 * one that does not fit is left out and explained by a note carrying its first line. With the four
 * option a note can also accompany a question that was taken, so notes and questions are checked
 * separately throughout.
 */
#include "authoring/GiftFormat.h"

#include <gtest/gtest.h>

#include "tests/authoring/FormatTestSupport.h"

namespace {

using authoring::ParseGift;
using authoring::Question;
using authoring::WriteGift;
using authoring_test::Expected;
using authoring_test::ExpectQuestions;
using authoring_test::MakeQuestion;
using authoring_test::NoteLines;
using authoring_test::NoteTexts;

TEST(GiftReadTest, SampleQuizGivesItsMultipleChoiceQuestionsWithTheirTiers) {
    const auto result = ParseGift(authoring_test::ReadFixture("gift_sample.gift"));
    // A size mismatch returns from ExpectQuestions but does not end this test, so the notes are
    // still compared and help to show what went wrong.
    ExpectQuestions(
        result.questions,
        {
            {5,
             "Какой город — столица России?",
             {"Москва", "Санкт-Петербург", "Казань", "Новосибирск"},
             0,
             1},
            {12, "Сколько континентов на Земле?", {"Пять", "Шесть", "Семь", "Восемь"}, 2, 1},
            {16,
             "Александр Сергеевич Пушкин родился в … году.",
             {"1789", "1799", "1812", "1825"},
             1,
             2},
            {18,
             "Какой химический элемент обозначают «Fe»?",
             {"Железо", "Фтор", "Фосфор", "Фермий"},
             0,
             2},
            {25,
             "Что означает знак = в записи 2 + 2 = 4?",
             {"Равенство", "Неравенство", "Сложение", "Деление"},
             0,
             2},
            {35,
             "Какой океан самый глубокий? Выберите один ответ.",
             {"Тихий", "Атлантический", "Индийский", "Северный Ледовитый"},
             0,
             3},
            {42,
             "Река Амазонка течёт по территории какого материка?",
             {"Африка", "Южная Америка", "Азия", "Австралия"},
             1,
             3},
            {52, "Сколько дней в високосном году?", {"366", "365", "364", "367"}, 0, 0},
        });
    // True/false, short answer, numeric, matching, essay, weights, five answers, no right one.
    EXPECT_EQ(NoteLines(result), (std::vector<int32_t>{54, 56, 58, 60, 66, 68, 75, 83}))
        << NoteTexts(result);
    // Fatal, because the lines below index into the notes. Notes 2 and 7 are checked by their line
    // alone.
    ASSERT_EQ(result.notes.size(), 8u);
    EXPECT_NE(result.notes[0].text.find("верно или неверно"), std::string::npos);
    EXPECT_NE(result.notes[1].text.find("кратким ответом"), std::string::npos);
    EXPECT_NE(result.notes[3].text.find("соответствие"), std::string::npos);
    EXPECT_TRUE(result.notes[4].text.find("эссе") != std::string::npos) << result.notes[4].text;
    // The weights are listed in source order and as written, so the author can find them in the
    // file.
    EXPECT_EQ(result.notes[5].text,
              "вопрос пропущен: у ответов есть веса в процентах (%50%, %50%, %-100%, %-100%), а "
              "верным берётся только %100%, неверным — %0%");
    // The count is that of the source, and the text points to the option that would let the
    // question in.
    EXPECT_EQ(result.notes[6].text,
              "вопрос пропущен: у него 5 ответов, а нужно ровно 4 (с --four "
              "берутся верный и первые три неверных)");
}

// A bank exported with weights: %100% is the right answer, %0% a wrong one, whichever sign
// stands before them; a question of other weights, an essay and a true/false one stay out.
TEST(GiftReadTest, WeightsOfAHundredAndNoughtMarkTheRightAndTheWrongAnswers) {
    // The expected questions leave out the tier, which therefore has to be 0.
    const auto result = ParseGift(authoring_test::ReadFixture("gift_moodle_weights.gift"));
    ExpectQuestions(
        result.questions,
        {
            {6,
             "Высшим законом Российской Федерации является",
             {"Конституция", "Гражданский кодекс", "Указ Президента", "Федеральный закон"},
             0},
            {15,
             "Сколько субъектов насчитывалось в РФ по Конституции 1993 года?",
             {"85", "89", "83", "79"},
             1},
            {24,
             "Государственная Дума избирается на срок",
             {"4 года", "6 лет", "5 лет", "3 года"},
             2},
            {42,
             "Главой государства в РФ является",
             {"Председатель Правительства", "Председатель Совета Федерации",
              "Председатель Государственной Думы", "Президент"},
             3},
        });
    ASSERT_EQ(NoteLines(result), (std::vector<int32_t>{33, 51, 55})) << NoteTexts(result);
    // One question with partial weights is enough to tell a multiple-answer bank apart, so the
    // note shows the weights it met.
    EXPECT_NE(result.notes[0].text.find("(%50%, %50%, %-100%, %-100%)"), std::string::npos)
        << result.notes[0].text;
    EXPECT_EQ(result.notes[1].text,
              "вопрос пропущен: это вопрос-эссе (пустые скобки { }), а нужны 4 варианта ответа");

    // Pairs a source with the number of questions it should yield. Weights are compared as
    // numbers, so 100.0 and 0.00 count as 100 and 0. In the second source the weights overrule the
    // signs and unweighted wrong answers may stand beside them. The rest fail for having two right
    // answers, none, or a weight of 33.3 next to a proper 100.
    const std::vector<std::pair<std::string, size_t>> weights = {
        {"Вопрос? {~%100.0%а ~%0.00%б ~%0%в ~%0%г}", 1},
        {"Вопрос? {=%0%а ~%100%б ~в ~г}", 1},  // the weight says more than the sign
        {"Вопрос? {~%100%а ~%100%б ~%0%в ~%0%г}", 0},
        {"Вопрос? {~%0%а ~%0%б ~%0%в ~%0%г}", 0},
        {"Вопрос? {~%100%а ~%33.3%б ~%0%в ~%0%г}", 0},
    };
    for (const auto& [source, taken] : weights) {
        EXPECT_EQ(ParseGift(source).questions.size(), taken) << source;
    }
}

// A bank of five answers a question: without --four each is skipped and the note names the
// option; with it the right answer and the first three wrong ones stay, and each says so.
TEST(GiftReadTest, MoreThanFourAnswersKeepTheRightOneAndTheFirstThreeWrongOnesWithFour) {
    // Read once and parsed twice, so the two runs differ in nothing but the option.
    const std::string bank = authoring_test::ReadFixture("gift_moodle_five.gift");
    const auto plain = ParseGift(bank);
    EXPECT_TRUE(plain.questions.empty());
    ASSERT_EQ(NoteLines(plain), (std::vector<int32_t>{6, 16, 26, 36, 47})) << NoteTexts(plain);
    for (const authoring::SourceNote& note : plain.notes) {
        EXPECT_NE(note.text.find("--four"), std::string::npos) << note.text;
    }

    authoring::ReadOptions four;
    four.four = true;
    const auto kept = ParseGift(bank, four);
    // The right index counts within the four answers kept, not within the source: a right answer
    // standing fifth or later there has to come back with an index no higher than 3.
    ExpectQuestions(
        kept.questions,
        {
            {6, "В каком году произошло крещение Руси?", {"988", "862", "1054", "1147"}, 0},
            {16,
             "Какое прозвище носил князь Ярослав?",
             {"Красное Солнышко", "Вещий", "Мудрый", "Святой"},
             2},
            {26,
             "Как называется древнейшая из дошедших до нас летописей?",
             {"Слово о полку Игореве", "Русская правда", "Поучение детям", "Повесть временных лет"},
             3},
            {36,
             "В каком году Москва впервые упомянута в летописи?",
             {"1108", "1147", "1156", "1237"},
             1},
            {47,
             "С кем сражался Александр Невский в 1240 году?",
             {"С монголами", "Со шведами", "С поляками", "С литовцами"},
             1},
        });
    // The same lines as in the plain run, though these questions were taken: here the notes report
    // that answers were dropped.
    ASSERT_EQ(NoteLines(kept), (std::vector<int32_t>{6, 16, 26, 36, 47})) << NoteTexts(kept);
    EXPECT_EQ(kept.notes[3].text, "из 6 ответов взяты верный и первые три неверных (--four)");
    // Four is not too many, and two right answers stay too many.
    EXPECT_TRUE(ParseGift("Вопрос? {=а ~б ~в ~г}", four).notes.empty());
    // The option trims surplus wrong answers but does not choose between two right ones.
    EXPECT_TRUE(ParseGift("Вопрос? {=а =б ~в ~г ~д}", four).questions.empty());
}

// One question in a small source and what it should become: its text and answers with the right
// one first, or the start of the note that skips it.
struct ReadCase {
    // Goes to SCOPED_TRACE, so it can be a free phrase.
    const char* name;
    std::string source;
    std::string text;
    std::array<std::string, 4> answers;  // the right one first, as in the sources below
    // Decides which way the case is checked. Empty means the question must be taken with no notes
    // at all; otherwise this is how the single note must begin, and the text, answers and tier are
    // not looked at.
    std::string note;
    int32_t tier = 0;
};

// Each source holds one question, so a case ends in exactly one question or exactly one note.
TEST(GiftReadTest, AwkwardSources) {
    // The usual answer block, appended where the case is about the text around it; its answers are
    // the ones in plain below.
    const std::string block = " {=а ~б ~в ~г}";
    const std::array<std::string, 4> plain = {"а", "б", "в", "г"};
    // In the first case the four numeric references, decimal and hexadecimal, spell Коло, which
    // joins бок to give Колобок; the non-breaking space survives as U+00A0 and a br tag turns into
    // a blank. In the second, D800 is a surrogate and so no character, while &amp without its
    // semicolon stays as typed. Text after the answer block makes a missing-word question: the
    // block is replaced by an ellipsis, without a blank before a full stop. A category named
    // уровень 4 gives tier 0, since tiers end at 3.
    const std::vector<ReadCase> cases = {
        {"html entities and tags",
         "[html]<p>Кто написал &quot;Муму&quot;&nbsp;&amp; &#1050;&#x43E;&#x43B;&#1086;бок?</p> "
         "{=<i>Тургенев</i> ~Пушкин&hellip; ~&lt;Гоголь&gt; ~Чехов<br/>А.П.}",
         "Кто написал \"Муму\"\u00A0& Колобок?",
         {"Тургенев", "Пушкин…", "<Гоголь>", "Чехов А.П."},
         ""},
        {"an unknown entity stays, a number that is no character is U+FFFD",
         "[html]Смесь &foo; и &#xD800; и &amp {=а ~б ~в ~г}", "Смесь &foo; и \uFFFD и &amp", plain,
         ""},
        {"escapes",
         "Что такое \\{ \\} \\~ \\= \\# \\: и \\\\?\\nЭто знаки. {=знаки\\~ ~б ~в ~г}",
         "Что такое { } ~ = # : и \\? Это знаки.",
         {"знаки~", "б", "в", "г"},
         ""},
        {"comment lines inside a question", "// начало\nВопрос\n// про реку\nо реке?" + block,
         "Вопрос о реке?", plain, ""},
        {"format sign after the title", "::Название \\:: с двоеточиями::[markdown]Вопрос?" + block,
         "Вопрос?", plain, ""},
        {"missing word at the start",
         "{=Москва ~Тверь ~Тула ~Орёл} — столица России.",
         "… — столица России.",
         {"Москва", "Тверь", "Тула", "Орёл"},
         ""},
        {"missing word before a full stop", "Столица России —" + block + ".", "Столица России — ….",
         plain, ""},
        {"feedback with signs dropped", "Вопрос? {=а#верно: да ~б#нет ~в ~г#####общий отзыв}",
         "Вопрос?", plain, ""},
        {"CR LF and lone CR", "Вопрос\r\nв две строки?\r{\r=а\r\n~б\r~в\r~г\r}\r\n",
         "Вопрос в две строки?", plain, ""},
        {"Windows-1251", "\xC2\xEE\xEF\xF0\xEE\xF1? {=\xE0 ~\xE1 ~\xE2 ~\xE3}", "Вопрос?", plain,
         ""},
        {"tier from a category with blanks", "$CATEGORY: база/  Уровень 2 \n\nВопрос?" + block,
         "Вопрос?", plain, "", 2},
        {"level four is no tier", "$CATEGORY: уровень 4\nВопрос?" + block, "Вопрос?", plain, "", 0},
        {"true/false word form",
         "Земля круглая? {TRUE#Да}",
         "",
         {},
         "вопрос пропущен: это вопрос «верно"},
        {"two right answers",
         "Вопрос? {=а =б ~в ~г}",
         "",
         {},
         "вопрос пропущен: у него 2 правильных"},
        {"no answer block",
         "Просто текст без скобок.",
         "",
         {},
         "вопрос пропущен: у него нет ответов"},
        {"unclosed block", "Вопрос? {=а ~б ~в ~г", "", {}, "вопрос пропущен: скобка ответов"},
        {"two blocks",
         "Вопрос {=а ~б ~в ~г} и ещё {=а ~б ~в ~г}",
         "",
         {},
         "вопрос пропущен: в нём больше"},
        {"unclosed title", "::Название Вопрос?" + block, "", {}, "вопрос пропущен: название"},
        {"text before the first answer",
         "Вопрос? {ответ =а ~б ~в ~г}",
         "",
         {},
         "вопрос пропущен: в скобках"},
        {"an empty answer", "Вопрос? {=а ~ ~в ~г}", "", {}, "вопрос пропущен: у одного из ответов"},
        {"only a title", "::Название::" + block, "", {}, "вопрос пропущен: у него нет текста"},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto result = ParseGift(c.source);
        // Skipped questions are handled here and leave the loop early, as there is no question to
        // index below.
        if (!c.note.empty()) {
            EXPECT_TRUE(result.questions.empty());
            ASSERT_EQ(result.notes.size(), 1u) << NoteTexts(result);
            // Only the start is compared, so the tail of a note can be reworded freely. Both
            // lengths are in bytes, which is consistent because the expected text is a prefix of
            // the same encoding.
            EXPECT_EQ(result.notes[0].text.substr(0, c.note.size()), c.note) << NoteTexts(result);
            continue;
        }
        EXPECT_TRUE(result.notes.empty()) << NoteTexts(result);
        ASSERT_EQ(result.questions.size(), 1u);
        const Question& q = result.questions[0];
        EXPECT_EQ(q.text, c.text);
        EXPECT_EQ(q.answers, c.answers);
        // The sources put the right answer first, and the reader keeps their order.
        EXPECT_EQ(q.right, 0);
        EXPECT_EQ(q.tier, c.tier);
    }
}

TEST(GiftReadTest, NoteNamesTheFirstLineOfTheQuestionItSkips) {
    const auto result = ParseGift(
        "// вопросы\n\nПервый? {=а ~б ~в ~г}\n\n::Пять::\nВторой\nвопрос? {\n=а\n~б\n~в\n~г\n~д\n}"
        "\n\nТретий? {=а ~б ~в ~г}\n");
    ASSERT_EQ(result.questions.size(), 2u);
    EXPECT_EQ(result.questions[0].line, 3);
    EXPECT_EQ(result.questions[1].line, 15);
    EXPECT_EQ(NoteLines(result), std::vector<int32_t>{5}) << NoteTexts(result);
}

TEST(GiftWriteTest, WritesACategoryWhereTheTierChanges) {
    // The tiers run 0, 1, 1, 0. Nothing is written before the first question, as no category
    // already means no tier, and the two questions of tier 1 share one line. Going back to 0 needs
    // a category of its own, or the last question would be read as tier 1. Answers stay in place
    // and the equals sign moves, unlike in CSV, where the right answer is written first.
    const std::string written = WriteGift({
        MakeQuestion("Без уровня?", {"а", "б", "в", "г"}, 0, 0),
        MakeQuestion("Первый?", {"а", "б", "в", "г"}, 1, 1),
        MakeQuestion("Тоже первый?", {"а", "б", "в", "г"}, 2, 1),
        MakeQuestion("Снова без?", {"а", "б", "в", "г"}, 3, 0),
    });
    EXPECT_EQ(written,
              "Без уровня? {\n=а\n~б\n~в\n~г\n}\n\n"
              "$CATEGORY: уровень 1\n\n"
              "Первый? {\n~а\n=б\n~в\n~г\n}\n\n"
              "Тоже первый? {\n~а\n~б\n=в\n~г\n}\n\n"
              "$CATEGORY: без уровня\n\n"
              "Снова без? {\n~а\n~б\n~в\n=г\n}\n\n");
}

TEST(GiftWriteTest, WhatItWritesReadsBackTheSame) {
    // Each text or answer imitates some piece of GIFT syntax: signs, a title, a comment, a weight,
    // an entity, a format mark, a category, a true/false word. The writer has to escape them so
    // that they return as plain text. The tiers run 3, 1, 1, 0, 2, 2, which also takes the
    // category line through a fall, a return to none and a rise.
    const std::vector<Question> questions = {
        MakeQuestion("Знаки ~ = # { } : и \\ в тексте, \"кавычки\" и «ёлочки»?",
                     {"=", "~", "#отзыв", "{}"}, 1, 3),
        MakeQuestion("::не название:: \\n не перевод строки", {"a -> b", ":", "\\", "T"}, 0, 1),
        MakeQuestion("// не комментарий", {"%50% не вес", "%", "&amp;", "<b>"}, 3, 1),
        MakeQuestion("[html]<b>не разметка</b>", {"[plain]", "$CATEGORY: уровень 3", "…", "а"}, 2),
        MakeQuestion("$CATEGORY: уровень 2", {"TRUE", "#4", "", "x"}, 0, 2),
        MakeQuestion("Пушкин родился в … году", {"1799", "1800", "1801", "1802"}, 0, 2),
    };
    // The empty answer above cannot come back; the others must.
    std::vector<Question> readable = questions;
    // The reader skips a question with an empty answer, which would shift all later comparisons,
    // so the copy gets a filler in that slot.
    readable[4].answers[2] = "y";
    const auto result = ParseGift(WriteGift(readable));
    EXPECT_TRUE(result.notes.empty()) << NoteTexts(result);
    ASSERT_EQ(result.questions.size(), readable.size());
    // Answers and the right index can be compared directly here, because the GIFT writer does not
    // reorder them. Lines are left out, since the built questions have no source position.
    for (size_t i = 0; i < readable.size(); ++i) {
        SCOPED_TRACE(readable[i].text);
        EXPECT_EQ(result.questions[i].text, readable[i].text);
        EXPECT_EQ(result.questions[i].answers, readable[i].answers);
        EXPECT_EQ(result.questions[i].right, readable[i].right);
        EXPECT_EQ(result.questions[i].tier, readable[i].tier);
    }
    // A text with a line break in it still writes one question.
    EXPECT_EQ(ParseGift(WriteGift({MakeQuestion("Две\nстроки", {"а", "б", "в", "г"}, 0)}))
                  .questions.at(0)
                  .text,
              "Две строки");
}

}  // namespace
