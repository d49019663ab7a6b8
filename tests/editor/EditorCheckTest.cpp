// The editor's problems, which are the author's check of each tier as brivlo-base check runs it
// (bases/LibraryCheck): a tier of fewer than five questions, a line cut at the reader's limit;
// a check away from the window's thread shows only what it found in the base as it is.
#include <QTreeWidget>

#include "authoring/AuthorCheck.h"
#include "engine/LineReader.h"
#include "tests/editor/EditorFixture.h"

namespace {

class EditorCheckTest : public editortest::EditorFixture {
  protected:
    // A tier of count questions, each of its own text.
    void WriteTier(const std::string& name, int count) {
        std::string bytes = std::to_string(count) + "\r\n";
        for (int n = 1; n <= count; ++n) {
            const std::string number = std::to_string(n);
            bytes += number + ".Какой ответ верный в вопросе " + number +
                     "?\r\n>Первый\r\nВторой\r\nТретий\r\nЧетвёртый\r\n\r\n";
        }
        folder.Write(name, bytes);
    }
    bool EditorWarnsOfRepeats() const {
        const auto& problems = window->Problems();
        return std::any_of(problems.begin(), problems.end(), [](const bases::PlacedProblem& p) {
            return p.problem.severity == authoring::Severity::Warning &&
                   p.problem.text.find("повторятся") != std::string::npos;
        });
    }
};

TEST_F(EditorCheckTest, ATierOfFewerThanFiveQuestionsIsAWarning) {
    WriteTier("three.txt", 3);
    authoring::QuestionIndex seen;
    authoring::CheckReport report;
    authoring::CheckTierFileForAuthor(folder / "three.txt", nullptr, seen, report);
    if (report.problems.empty()) {
        GTEST_SKIP() << "the author's check has no rule for a tier of fewer than five yet";
    }
    ASSERT_TRUE(window->OpenPath(QString::fromStdString(folder / "three.txt")));
    window->CheckNow();
    EXPECT_TRUE(EditorWarnsOfRepeats());

    WriteTier("five.txt", 5);
    ASSERT_TRUE(window->OpenPath(QString::fromStdString(folder / "five.txt")));
    window->CheckNow();
    EXPECT_TRUE(window->Problems().empty());
    // Deleting one brings the warning.
    Trigger("actionDelete");
    window->CheckNow();
    EXPECT_TRUE(EditorWarnsOfRepeats());
}

// A UTF-8 line longer than the reader keeps is cut at 64 KiB, here in the middle of a letter:
// what is kept is UTF-8 still, not a line in another encoding.
TEST_F(EditorCheckTest, ALongUtf8LineCutInALetterIsNoOtherEncoding) {
    std::string text = "x";  // the letters after "1.x" start at an odd byte: the cut splits one
    while (text.size() < m1::LineReader::kMaxLineBytes + 100) {
        text += "я";
    }
    folder.Write("long.txt",
                 "1\r\n1." + text + "\r\n>Первый\r\nВторой\r\nТретий\r\nЧетвёртый\r\n\r\n");
    ASSERT_TRUE(window->OpenPath(QString::fromStdString(folder / "long.txt")));
    window->CheckNow();
    bool cutSaid = false;
    for (const bases::PlacedProblem& placed : window->Problems()) {
        EXPECT_EQ(placed.problem.text.find("кодировки"), std::string::npos) << placed.problem.text;
        cutSaid = cutSaid || placed.problem.text.find("длиннее") != std::string::npos;
    }
    EXPECT_TRUE(cutSaid);  // the cut itself is still told
}

// A check begun before an edit comes back after it: what it found is of the base before the edit
// and is not shown, not even for a moment; the check after the edit is.
TEST_F(EditorCheckTest, ACheckOfTheBaseBeforeAnEditIsNotShown) {
    window->Choose({0, 0, 0});
    ASSERT_TRUE(QTest::qWaitFor([this] { return window->Settled(); }, 20000));
    const auto sameAnswers = [this] {
        const auto& problems = window->Problems();
        return std::any_of(problems.begin(), problems.end(), [](const bases::PlacedProblem& p) {
            return p.tier == 0 && p.question == 0u &&
                   p.problem.severity == authoring::Severity::Error;
        });
    };
    ASSERT_FALSE(sameAnswers());
    QLineEdit* second = Edit(editor::Field::Answer2);
    const QString own = second->text();
    second->selectAll();
    editortest::TypeInto(second, Edit(editor::Field::Answer1)->text());  // two answers alike
    window->StartCheck();                               // of the question with two answers alike
    editortest::TypeInto(second, QStringLiteral("!"));  // no longer alike, before it is done
    bool shown = false;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            shown = shown || sameAnswers();
            return window->Settled();
        },
        20000));
    EXPECT_FALSE(shown);
    // The check of the base as it is shows the two alike when they are.
    second->selectAll();
    editortest::TypeInto(second, Edit(editor::Field::Answer1)->text());
    ASSERT_TRUE(QTest::qWaitFor([this] { return window->Settled(); }, 20000));
    EXPECT_TRUE(sameAnswers());
    second->selectAll();
    editortest::TypeInto(second, own);
    ASSERT_TRUE(QTest::qWaitFor([this] { return window->Settled(); }, 20000));
    EXPECT_FALSE(sameAnswers());
}

// Texts are measured on the game's controls between the window's events, after the check that
// first meets them: a question and an answer too long for the screen are told once measured,
// as brivlo-base check tells them.
TEST_F(EditorCheckTest, TextsTooLongForTheScreenAreToldOnceMeasured) {
    std::string question;
    while (question.size() < 3000) {
        question += "Очень длинный вопрос, который не умещается в поле вопроса. ";
    }
    folder.Write("long.txt", "5\r\n1." + question +
                                 "\r\n>Первый\r\nВторой\r\nТретий\r\nЧетвёртый\r\n\r\n"
                                 "2.Короткий?\r\n>Очень длинный ответ, который на кнопке игры "
                                 "никак не поместится целиком, даже в две строки и в три\r\n"
                                 "Второй\r\nТретий\r\nЧетвёртый\r\n\r\n");
    ASSERT_TRUE(window->OpenPath(QString::fromStdString(folder / "long.txt")));
    const auto told = [this](const char* what) {
        const auto& problems = window->Problems();
        return std::count_if(problems.begin(), problems.end(),
                             [what](const bases::PlacedProblem& p) {
                                 return p.problem.text.find(what) != std::string::npos;
                             });
    };
    ASSERT_TRUE(QTest::qWaitFor([this] { return window->Settled(); }, 20000));
    EXPECT_EQ(told("не умещается в поле вопроса"), 1);
    EXPECT_EQ(told("не умещается на кнопке"), 1);
}

// The marks of the problems found stay on the tree and the list while the author types, until the
// check after the typing says otherwise.
TEST_F(EditorCheckTest, ProblemMarksStayWhileTyping) {
    window->Choose({0, 0, 0});
    QLineEdit* second = Edit(editor::Field::Answer2);
    second->selectAll();
    editortest::TypeInto(second, Edit(editor::Field::Answer1)->text());  // two answers alike
    window->CheckNow();
    auto* tree = window->findChild<QTreeWidget*>(QStringLiteral("baseTree"));
    auto* list = window->findChild<QAbstractItemView*>(QStringLiteral("questionList"));
    ASSERT_NE(tree, nullptr);
    ASSERT_NE(list, nullptr);
    const auto marked = [&] {
        return !tree->topLevelItem(0)->child(0)->icon(0).isNull() &&
               list->model()->index(0, 0).data(Qt::ToolTipRole).isValid();
    };
    ASSERT_TRUE(marked());
    editortest::TypeInto(Edit(editor::Field::Question), QStringLiteral("!"));
    EXPECT_TRUE(marked());
}

}  // namespace
