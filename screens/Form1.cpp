#include "screens/Form1.h"

#include <QDir>
#include <QFileInfo>
#include <string>
#include <vector>

#include "engine/BaseCheck.h"
#include "engine/TextFile.h"
#include "engine/m1.h"
#include "platform/FormRegistry.h"
#include "platform/MessageBox.h"
#include "platform/ProgramEnd.h"
#include "platform/Twips.h"
#include "screens/CurrentEntry.h"
#include "screens/ToolWindow.h"

using platform::TwipsRect;

namespace {

// Blank means nothing but spaces, as the names list has always judged it.
bool IsBlank(const QString& text) {
    for (const QChar c : text) {
        if (c != QLatin1Char(' ')) {
            return false;
        }
    }
    return true;
}

QListWidget* MakeList(const QString& name, QWidget* parent, const QRect& place) {
    auto* list = new QListWidget(parent);
    list->setObjectName(name);
    list->setGeometry(place);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setSortingEnabled(false);
    return list;
}

void AddUntickedName(QListWidget* list, const QString& name) {
    // Made whole before it joins the list: every change to an item already in a list looks up
    // its row, one by one, which made filling a long list quadratic.
    auto* entry = new QListWidgetItem(name);
    entry->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
    entry->setCheckState(Qt::Unchecked);
    list->addItem(entry);
}

constexpr int kMinPlayers = 2;
constexpr int kMaxPlayers = 8;
constexpr size_t kTiers = 3;
constexpr size_t kNamesMeasuredOneByOne = 1000;

}  // namespace

Form1::Form1() : Form(QStringLiteral("Form1")) {
    setWindowTitle(QStringLiteral("Выберите игроков и базу"));
    MakeFixedToolWindow(this, 465, 297);

    List1 = MakeList(QStringLiteral("List1"), this, TwipsRect(120, 120, 2775, 3630));
    PressMakesEntryCurrent(List1);
    Command2 = MakeButton(QStringLiteral("Command2"), QStringLiteral("-"), this,
                          TwipsRect(120, 3960, 375, 375));
    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setGeometry(TwipsRect(840, 3960, 1695, 375));
    Text1->setMaxLength(10);
    Command1 = MakeButton(QStringLiteral("Command1"), QStringLiteral("+"), this,
                          TwipsRect(2520, 3960, 375, 375));
    List2 = MakeList(QStringLiteral("List2"), this, TwipsRect(3120, 120, 3735, 3540));
    List3 = MakeList(QStringLiteral("List3"), this, TwipsRect(3360, 2520, 2535, 450));
    List3->hide();
    Command4 = MakeButton(QStringLiteral("Command4"), QStringLiteral("Выход"), this,
                          TwipsRect(4440, 3960, 1095, 255));
    Command3 = MakeButton(QStringLiteral("Command3"), QStringLiteral("Далее"), this,
                          TwipsRect(5760, 3840, 1095, 495));

    connect(Command1, &QPushButton::clicked, this, &Form1::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &Form1::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &Form1::Command3_Click);
    connect(Command4, &QPushButton::clicked, this, &Form1::Command4_Click);
}

void Form1::Form_Load() {
    // Files that cannot be read simply add nothing.
    if (const auto names = m1::ReadTextLines("name.txt")) {
        // Measuring every entry of a huge list takes most of its filling time; past a few
        // screens of names one entry's size stands for all.
        List1->setUniformItemSizes(names->size() > kNamesMeasuredOneByOne);
        for (const std::string& line : *names) {
            const QString name = QString::fromStdString(line);
            if (!IsBlank(name)) {
                AddUntickedName(List1, name);
            }
        }
    }
    if (const auto bases = m1::ReadTextLines("base\\list.txt")) {
        std::vector<std::string> fields;
        for (const std::string& line : *bases) {
            if (IsBlank(QString::fromStdString(line))) {
                continue;
            }
            // Every entry keeps the file list of its own line; a line without "|" has none and
            // is refused when chosen.
            const int32_t lastField = m1::SplitFields(line, "|", fields);
            List2->addItem(QString::fromStdString(fields[0]));
            List3->addItem(lastField >= 1 ? QString::fromStdString(fields[1]) : QString());
        }
    }
    if (List2->count() > 0) {
        List2->setCurrentRow(0);
    }
}

void Form1::Command1_Click() {
    AddUntickedName(List1, Text1->text());
}

void Form1::Command2_Click() {
    RemoveCurrentEntry(List1);
}

void Form1::Command3_Click() {
    platform::forms::Unload(this);
}

void Form1::Command4_Click() {
    platform::EndProgram(0);
}

void Form1::Form_Unload(bool& cancel) {
    m1::Players.assign(1, m1::PlayerRec{});
    m1::PlayerCount = 0;
    QString nameList;
    for (int i = 0; i < List1->count(); ++i) {
        const QListWidgetItem* entry = List1->item(i);
        const QString name = entry->text();
        if (IsBlank(name)) {
            continue;
        }
        if (entry->checkState() == Qt::Checked) {
            ++m1::PlayerCount;
            m1::PlayerRec player;
            player.Name = name.toStdString();
            m1::Players.push_back(std::move(player));
        }
        nameList += name + QStringLiteral("\r\n");
    }

    const QList<QListWidgetItem*> chosen = List2->selectedItems();
    const int base = chosen.isEmpty() ? -1 : List2->row(chosen.first());
    const QString fileList =
        base >= 0 && base < List3->count() ? List3->item(base)->text() : QString();
    m1::SplitFields(fileList.toStdString(), ":", m1::BaseFiles);

    if (!SetupIsPlayable() || !ChosenBaseIsPlayable()) {
        cancel = true;
        return;
    }
    // A name list that cannot be saved is only not remembered; the game goes on.
    m1::WriteTextFile("name.txt", (nameList + QStringLiteral("\r\n")).toStdString());
    platform::forms::Show(QStringLiteral("Form2"));
}

bool Form1::SetupIsPlayable() const {
    QString refusal;
    if (m1::PlayerCount < kMinPlayers) {
        refusal = QStringLiteral("Не менее двух игроков!");
    } else if (m1::PlayerCount > kMaxPlayers) {
        refusal = QStringLiteral("Не более восьми игроков!");
    } else if (List2->count() == 0) {
        // Nothing to choose: the list is missing, a folder, or holds no base. Say where the game
        // looks, as a path the player can open, on a line of its own so that it is not broken.
        refusal = QStringLiteral("Нет ни одной базы вопросов: игра ищет список баз в файле\r\n%1")
                      .arg(QDir::toNativeSeparators(
                          QFileInfo(QStringLiteral("base/list.txt")).absoluteFilePath()));
    } else if (List2->selectedItems().isEmpty()) {
        // Without a base the engine would have no question files to read.
        refusal = QStringLiteral("Выберите базу вопросов!");
    } else if (m1::BaseFiles.size() < kTiers || m1::BaseFiles[0].empty() ||
               m1::BaseFiles[1].empty() || m1::BaseFiles[2].empty()) {
        // Every tier needs its own file, or the game would stop at the first question of it.
        refusal = QStringLiteral("В выбранной базе меньше трёх файлов вопросов!");
    }
    if (refusal.isEmpty()) {
        return true;
    }
    platform::MsgBox(refusal, platform::kMsgOkOnly, QStringLiteral(""));
    return false;
}

bool Form1::ChosenBaseIsPlayable() const {
    // A broken file is found now, while the players can still choose another base, and not at
    // the first question of its tier in the middle of a game.
    const QString baseName = List2->selectedItems().first()->text();
    for (size_t tier = 0; tier < kTiers; ++tier) {
        const std::string path = "base\\" + m1::BaseFiles[tier];
        const std::vector<m1::BaseProblem> problems = m1::CheckTierFile(path);
        if (problems.empty()) {
            continue;
        }
        const m1::BaseProblem& first = problems.front();
        QString where =
            QStringLiteral("База «%1»: файл «%2»").arg(baseName, QString::fromStdString(path));
        if (first.line > 0) {
            where += QStringLiteral(", строка %1").arg(first.line);
        }
        platform::MsgBox(where + QStringLiteral(": ") + QString::fromStdString(first.text),
                         platform::kMsgOkOnly, QStringLiteral(""));
        return false;
    }
    return true;
}

BRIVLO_REGISTER_FORM(Form1);
