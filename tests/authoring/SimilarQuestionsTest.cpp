// Questions of different bases that ask the same thing: the pairs the shipped bases once had are
// found, with the reason, and the look-alikes that ask something else are left alone.
#include "authoring/SimilarQuestions.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

// A question as a case writes it. Questions with the same base number belong together, and the
// test derives the file name from that number.
struct Asked {
    size_t base;
    std::string question;
    std::string rightAnswer;
};

// A pair the search must report. Both numbers are positions in the list of questions of the case,
// counted from 0, and later is the larger one.
struct Found {
    size_t later;
    size_t earlier;
    std::string why;  // a part of the reason
};

// An empty found list means that the questions look alike but must not be paired.
struct SimilarCase {
    // Doubles as the test name, so only letters, digits and underscores will do.
    const char* what;
    std::vector<Asked> questions;
    std::vector<Found> found;
};

void PrintTo(const SimilarCase& c, std::ostream* out) {
    *out << c.what;
}

class SimilarQuestionsTest : public testing::TestWithParam<SimilarCase> {};

TEST_P(SimilarQuestionsTest, FindsThePairsThatAskTheSameThing) {
    std::vector<authoring::PlacedQuestion> questions;
    for (const Asked& asked : GetParam().questions) {
        std::string file = std::to_string(asked.base);
        file += ".txt";
        // The line is just the place in the list, counted from 1 across all bases, which gives
        // each question a position of its own.
        questions.push_back({file, static_cast<int32_t>(questions.size() + 1), asked.base,
                             asked.question, asked.rightAnswer});
    }
    const std::vector<authoring::SimilarQuestion> similar =
        authoring::FindSimilarAcrossBases(questions);
    // Has to be fatal: a surplus pair would make the loop read past the end of the expected list.
    ASSERT_EQ(similar.size(), GetParam().found.size());
    for (size_t i = 0; i < similar.size(); ++i) {
        EXPECT_EQ(similar[i].later, GetParam().found[i].later);
        // Pairs are compared by position, so a case with several of them must list them in the
        // order the search returns.
        EXPECT_EQ(similar[i].earlier, GetParam().found[i].earlier);
        EXPECT_NE(similar[i].why.find(GetParam().found[i].why), std::string::npos)
            << "expected «" << GetParam().found[i].why << "» in «" << similar[i].why << "»";
    }
}

const Asked kVasyukiNovel{0,
                          "В каком городке в «Двенадцати стульях» проходит знаменитый сеанс "
                          "одновременной игры в шахматы?",
                          "Васюки"};
const Asked kVasyukiChess{
    1, "В каком городе Остап Бендер давал сеанс одновременной игры в шахматы?", "Васюки"};
// These two have different answers. They pair up because the ocean question names the answer of
// this one and shares a further name with it.
const Asked kColumbusVoyage{0, "Кто в 1492 году достиг берегов Америки, ища западный путь в Индию?",
                            "Христофор Колумб"};
const Asked kColumbusOcean{1, "Какой океан пересёк Христофор Колумб, чтобы достичь Америки?",
                           "Атлантический"};
// The same answer and nearly the same wording, yet two different poems. Whether they pair depends
// on how many other questions use those words, so two cases below share them.
const Asked kBorodino{0, "Кто написал стихотворение «Бородино»?", "Михаил Лермонтов"};
const Asked kParus{1, "Какой поэт написал стихотворение «Парус»?", "Михаил Лермонтов"};

// A shared answer is not enough; the questions must also share words that are rare in the whole
// list. The two poem questions pair when alone, but two more questions with the same wording make
// the words common and the pair disappears. Naming the other question's answer works through
// inflected forms, and for a year such as 1492, but not for a small count such as 7, for part of a
// longer name, or for a word not written as a name. A subject common to both questions, as in the
// last case, does not pair them either.
INSTANTIATE_TEST_SUITE_P(
    Cases, SimilarQuestionsTest,
    testing::Values(
        SimilarCase{"same_answer_and_shared_words",
                    {kVasyukiNovel, kVasyukiChess},
                    {{1, 0,
                      "тот же верный ответ «Васюки», общие слова: «сеанс», «одновременной», "
                      "«игры»…"}}},
        SimilarCase{"each_names_the_others_answer",
                    {{0, "В каком городе стоит Эйфелева башня?", "Париж"},
                     {1, "Какую постройку возвели в Париже к Всемирной выставке 1889 года?",
                      "Эйфелеву башню"}},
                    {{1, 0,
                      "вопросы называют верные ответы друг друга («Париже» здесь, "
                      "«Эйфелева башня» там)"}}},
        SimilarCase{"names_the_earlier_answer_and_shares_a_name",
                    {kColumbusVoyage, kColumbusOcean},
                    {{1, 0,
                      "здесь назван его верный ответ «Христофор Колумб», общие слова: "
                      "«Америки»"}}},
        SimilarCase{"the_earlier_names_the_later_answer",
                    {{0, "В какой стране находится мавзолей Тадж-Махал?", "Индия"},
                     {1, "Какой знаменитый мавзолей стоит в индийском городе Агра?", "Тадж-Махал"}},
                    {{1, 0,
                      "там назван верный ответ этого вопроса «Тадж-Махал», общие слова: "
                      "«мавзолей»"}}},
        SimilarCase{"a_year_names_an_answer",
                    {{0, "В каком году Колумб достиг берегов Америки?", "1492"},
                     {1, "Кто в 1492 году достиг берегов Америки?", "Христофор Колумб"}},
                    {{1, 0, "здесь назван его верный ответ «1492»"}}},
        SimilarCase{"a_count_names_nothing",
                    {{0, "Сколько чудес света насчитывали древние?", "7"},
                     {1, "Какое из 7 чудес света стояло в Египте?", "Пирамида Хеопса"}},
                    {}},
        // Within a base the check of repeated questions speaks.
        SimilarCase{
            "one_base", {kColumbusVoyage, {0, kColumbusOcean.question, "Атлантический"}}, {}},
        SimilarCase{"same_answer_alone",
                    {kBorodino,
                     {1, "Какой поэт погиб на дуэли у подножия горы Машук?", "Михаил Лермонтов"}},
                    {}},
        SimilarCase{"same_answer_and_words_many_questions_use",
                    {kBorodino,
                     kParus,
                     {2, "Кто написал стихотворение «Пророк»?", "Александр Пушкин"},
                     {2, "Кто написал стихотворение «Узник»?", "Александр Пушкин"}},
                    {}},
        SimilarCase{"the_same_two_alone_share_rare_words",
                    {kBorodino, kParus},
                    {{1, 0, "тот же верный ответ «Михаил Лермонтов», общие слова: «написал»"}}},
        SimilarCase{"the_answer_is_part_of_a_longer_name",
                    {{0, "Какое прозвище закрепилось за царём Иваном IV?", "Грозный"},
                     {1, "Кто сыграл Ивана Грозного в кинокомедии?", "Юрий Яковлев"}},
                    {}},
        SimilarCase{"the_answer_is_not_written_as_a_name",
                    {{0, "Какой цвет получится, если смешать синюю и жёлтую краски?", "Зелёный"},
                     {1, "Какой газ при обычных условиях имеет жёлто-зелёный цвет?", "Хлор"}},
                    {}},
        SimilarCase{"one_subject_two_facts",
                    {{0, "Кто написал картину «Мона Лиза»?", "Леонардо да Винчи"},
                     {1, "В каком музее хранится «Мона Лиза»?", "Лувр"}},
                    {}}),
    [](const testing::TestParamInfo<SimilarCase>& param) { return std::string(param.param.what); });

TEST(SimilarQuestionsTest, EachPairOnceInTheOrderOfTheLaterQuestion) {
    // Positions 0, 2 and 4 deal with one subject, 1 and 3 with another. Position 4 repeats the
    // question of 2 with a blank added, in another base, so it must pair with 2 as well as with 0.
    const std::vector<authoring::PlacedQuestion> questions = {
        {"a.txt", 2, 0, kColumbusVoyage.question, kColumbusVoyage.rightAnswer},
        {"b.txt", 2, 1, kVasyukiNovel.question, kVasyukiNovel.rightAnswer},
        {"c.txt", 2, 2, kColumbusOcean.question, kColumbusOcean.rightAnswer},
        {"c.txt", 8, 2, kVasyukiChess.question, kVasyukiChess.rightAnswer},
        {"d.txt", 2, 3, kColumbusOcean.question + " ", kColumbusOcean.rightAnswer}};
    const std::vector<authoring::SimilarQuestion> similar =
        authoring::FindSimilarAcrossBases(questions);
    // Only the positions are kept, so this test does not depend on the wording of the reasons.
    std::vector<std::pair<size_t, size_t>> pairs;
    for (const authoring::SimilarQuestion& found : similar) {
        pairs.emplace_back(found.later, found.earlier);
    }
    // Sorted by the later question and then by the earlier one, with no pair repeated the other
    // way round: position 4 comes last and gives 0 before 2.
    EXPECT_EQ(pairs, (std::vector<std::pair<size_t, size_t>>{{2, 0}, {3, 1}, {4, 0}, {4, 2}}));
}

}  // namespace
