/*
 * Gives each screen test a question base on disk, scripted random draws and a fresh game state,
 * and takes them away afterwards. SetUp writes the base and installs a random source that reads
 * the fixture's own queue; a test then calls StartGame, queues draws with ScriptDraws and drives
 * the widgets through Click. TearDown fails the test if queued draws are left over.
 */
#include "tests/screens/GameScreenFixture.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QThread>
#include <QTimer>

#include "engine/Cp1251.h"
#include "engine/RandomDraw.h"
#include "engine/m1.h"
#include "platform/FormRegistry.h"
#include "tests/common/GameStateReset.h"
#include "tests/support/TestSeams.h"

namespace gamescreen {
namespace {

// Holds the fixture's queue by reference, so draws scripted after SetUp still reach the engine;
// TearDown has to uninstall it before the queue dies.
class ScriptedDraws final : public m1::RandomSource {
  public:
    explicit ScriptedDraws(std::deque<int32_t>& draws) : draws_(draws) {}
    int32_t DrawFromOneTo(int32_t n) override {
        // A range of one has a single outcome, so it uses up no scripted value.
        if (n == 1) {
            return 1;
        }
        if (draws_.empty()) {
            ADD_FAILURE() << "more random draws than scripted (range 1.." << n << ")";
            // The failure is recorded, and 1, valid in every range, lets the engine carry on.
            return 1;
        }
        const int32_t value = draws_.front();
        draws_.pop_front();
        return value;
    }

  private:
    std::deque<int32_t>& draws_;
};

}  // namespace

void Click(QWidget* widget, Qt::MouseButton button) {
    const QPointF at = QRectF(widget->rect()).center();
    const QPointF global = widget->mapToGlobal(at);
    QMouseEvent press(QEvent::MouseButtonPress, at, global, button, button, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    // On release the button is no longer held, hence NoButton as the held state.
    QMouseEvent release(QEvent::MouseButtonRelease, at, global, button, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(widget, &release);
}

bool WaitUntil(const std::function<bool()>& done) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < 5000) {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(10);
    }
    // Asked once more, since the condition may have come true in the last round before the time
    // ran out.
    return done();
}

QString TierQuestion(int tier) {
    return QStringLiteral("Вопрос уровня %1?").arg(tier);
}

QString TierAnswer(int tier, int answer) {
    return QStringLiteral("Ответ %1.%2").arg(tier).arg(answer);
}

void GameFolderTest::SetUp() {
    testsupport::ResetGameState();
    gameFolder_ = std::make_unique<setuptest::GameFolder>(false);
    folder_ = gameFolder_->Path();
    for (int tier = 1; tier <= 3; ++tier) {
        // Tier 2 becomes "1", "1.Вопрос уровня 2?", "Ответ 2.1", ">Ответ 2.2" and so on, with ">"
        // on the right answer.
        QString text = QStringLiteral("1\r\n1.") + TierQuestion(tier) + QStringLiteral("\r\n");
        for (int answer = 1; answer <= 4; ++answer) {
            text += (answer == 2 ? QStringLiteral(">") : QString()) + TierAnswer(tier, answer) +
                    QStringLiteral("\r\n");
        }
        text += QStringLiteral("\r\n");
        gameFolder_->WriteBytes(QStringLiteral("base/tier%1.txt").arg(tier).toStdString(),
                                m1::EncodeCp1251(text.toStdString()));
    }
    m1::SetRandomSource(std::make_unique<ScriptedDraws>(draws_));
    testsupport::ClearMessageBoxes();
}

void GameFolderTest::TearDown() {
    // Switched off before the windows close, so that closing the last one does not ask the program
    // to quit.
    platform::forms::SetQuitWhenLastWindowCloses(false);
    testsupport::CloseAllWindows();
    testsupport::ClearMessageBoxes();
    EXPECT_TRUE(draws_.empty()) << draws_.size() << " scripted draws were not used";
    m1::SetRandomSource(nullptr);
    testsupport::ResetGameState();
    gameFolder_.reset();
}

void GameFolderTest::StartGame(const std::vector<std::string>& names, std::array<int32_t, 4> rules,
                               int32_t helps) {
    // Slot 0 is a filler: players count from 1, so two names give three records but a PlayerCount
    // of 2.
    m1::Players.assign(1, m1::PlayerRec{});
    for (const std::string& name : names) {
        m1::Players.push_back(m1::PlayerRec{name, 0, helps, 0});
    }
    m1::PlayerCount = static_cast<int32_t>(names.size());
    m1::GameRules = rules;
    m1::BaseFiles = {"tier1.txt", "tier2.txt", "tier3.txt"};
    m1::CreateQuest();
    // Must follow CreateQuest, and keeps the right answer at 2.
    m1::Quest->setRandomAnswers(0);
}

void GameFolderTest::EndWhenLastWindowCloses() {
    platform::forms::SetQuitWhenLastWindowCloses(true);
}

bool GameFolderTest::ProgramGoesOn() {
    constexpr int kStillRunning = 77;
    QTimer::singleShot(300, [] { QCoreApplication::exit(kStillRunning); });
    // An earlier quit makes exec() return another code than 77.
    return QApplication::exec() == kStillRunning;
}

void GameFolderTest::ScriptDraws(std::initializer_list<int32_t> values) {
    draws_.insert(draws_.end(), values);
}

void GameFolderTest::WriteScript(const std::string& name, const std::string& text) {
    gameFolder_->WriteBytes(name, text);
    std::filesystem::permissions(folder_ / name, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add);
}

}  // namespace gamescreen
