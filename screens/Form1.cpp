#include "screens/Form1.h"

#include <QDir>
#include <QFileInfo>
#include <memory>
#include <string>
#include <vector>

#include "engine/BaseCheck.h"
#include "engine/BaseList.h"
#include "engine/BlankText.h"
#include "engine/TextFile.h"
#include "engine/m1.h"
#include "platform/FormRegistry.h"
#include "platform/MessageBox.h"
#include "platform/ProgramEnd.h"
#include "platform/Twips.h"
#include "screens/CurrentEntry.h"
#include "screens/NameListLoader.h"
#include "screens/ToolWindow.h"

using platform::TwipsRect;

namespace {

QListWidget* MakeList(const QString& name, QWidget* parent, const QRect& place) {
    auto* list = new QListWidget(parent);
    list->setObjectName(name);
    list->setGeometry(place);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setSortingEnabled(false);
    return list;
}

// An entry read from name.txt knows the number of its line there; a name added with "+" is a
// plain entry. A field of its own, not item data, keeps a list of a million names smaller.
class ReadName final : public QListWidgetItem {
  public:
    static constexpr int kType = QListWidgetItem::UserType;
    ReadName(const QString& name, uint64_t line)
        : QListWidgetItem(name, nullptr, kType), line_(line) {}
    uint64_t Line() const { return line_; }

  private:
    uint64_t line_;
};

const ReadName* AsReadName(const QListWidgetItem* entry) {
    return entry->type() == ReadName::kType ? static_cast<const ReadName*>(entry) : nullptr;
}

// Made whole before it joins the list: every change to an item already in a list looks up its
// row, one by one, which made filling a long list quadratic.
QListWidgetItem* Unticked(QListWidgetItem* entry) {
    entry->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
    entry->setCheckState(Qt::Unchecked);
    return entry;
}

const std::string kNameFile = m1::NativePath("name.txt");
constexpr int kMinPlayers = 2;
constexpr int kMaxPlayers = 8;
constexpr size_t kTiers = 3;
constexpr size_t kNamesMeasuredOneByOne = 1000;
// A names file up to this size is read before the window shows (at once, as ever); a longer
// one while the window is on screen.
constexpr uint64_t kNamesReadBeforeShowing = 256 * 1024;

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

    // Inside List1's frame, at its foot, so that the names read so far stay in sight.
    reading_ = new QLabel(List1);
    reading_->setObjectName(QStringLiteral("ReadingNames"));
    const int frame = List1->frameWidth();
    const int height = reading_->fontMetrics().height() + 6;
    reading_->setGeometry(frame, List1->height() - frame - height, List1->width() - 2 * frame,
                          height);
    reading_->setAlignment(Qt::AlignCenter);
    reading_->setAutoFillBackground(true);
    reading_->setBackgroundRole(QPalette::AlternateBase);
    reading_->hide();
}

void Form1::Form_Load() {
    // Saves killed half way are tidied up before the names are read.
    m1::RemoveLeftoverSaves(kNameFile);
    // Files that cannot be read simply add nothing.
    auto names = std::make_unique<m1::NameFileReader>(kNameFile);
    if (names->IsOpen() && names->FileSize() > kNamesReadBeforeShowing) {
        // Measuring every entry of a huge list takes most of its filling time; past a few
        // screens of names one entry's size stands for all.
        List1->setUniformItemSizes(true);
        ShowReading(0);
        namesLoader_ = new NameListLoader(
            std::move(names),
            {[this](std::vector<m1::NameLine>&& read) { AddReadNames(std::move(read)); },
             [this](int percent) { ShowReading(percent); }, [this] { NamesReadToTheEnd(); }},
            this);
    } else if (names->IsOpen()) {
        std::vector<m1::NameLine> read;
        m1::NameLine line;
        while (names->Next(line)) {
            read.push_back(std::move(line));
        }
        List1->setUniformItemSizes(read.size() > kNamesMeasuredOneByOne);
        AddReadNames(std::move(read));
    }
    // Every entry keeps the file list of its own line; a line without "|" has none and is
    // refused when chosen.
    for (const m1::BaseEntry& base : m1::ReadBaseList(m1::NativePath("base\\list.txt")).entries) {
        List2->addItem(QString::fromStdString(base.name));
        List3->addItem(QString::fromStdString(base.fileList));
    }
    if (List2->count() > 0) {
        List2->setCurrentRow(0);
    }
}

void Form1::AddReadNames(std::vector<m1::NameLine>&& names) {
    // Names typed while a long file is read stay at the end.
    int row = List1->count();
    while (row > 0 && !AsReadName(List1->item(row - 1))) {
        --row;
    }
    const bool atEnd = row == List1->count();
    for (m1::NameLine& name : names) {
        QListWidgetItem* entry =
            Unticked(new ReadName(QString::fromStdString(name.text), readNames_.size()));
        readNames_.push_back(std::move(name.key));
        if (atEnd) {
            List1->addItem(entry);
        } else {
            List1->insertItem(row++, entry);
        }
    }
    // Laid out now, not when the event loop comes to it: with the next batch close behind, the
    // list would otherwise be drawn empty until the last one.
    List1->doItemsLayout();
    emit NamesAdded();
}

void Form1::ShowReading(int percent) {
    reading_->setText(QStringLiteral("Читаю список имён… %1 %").arg(percent));
    reading_->show();
    reading_->raise();
}

void Form1::NamesReadToTheEnd() {
    reading_->hide();
    namesLoader_->deleteLater();
    namesLoader_ = nullptr;
    emit NamesRead();
}

void Form1::Command1_Click() {
    List1->addItem(Unticked(new QListWidgetItem(Text1->text())));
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
    for (int i = 0; i < List1->count(); ++i) {
        const QListWidgetItem* entry = List1->item(i);
        const QString name = entry->text();
        if (m1::LooksBlank(name.toStdString())) {  // no name: no player, not saved
            continue;
        }
        if (entry->checkState() == Qt::Checked) {
            ++m1::PlayerCount;
            m1::PlayerRec player;
            player.Name = name.toStdString();
            m1::Players.push_back(std::move(player));
        }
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
    SaveNames();
    platform::forms::Show(QStringLiteral("Form2"));
}

void Form1::SaveNames() {
    // The names not read yet stay in the file as they are: the save keeps every line of it
    // that the list did not read.
    if (namesLoader_) {
        namesLoader_->Stop();
    }
    std::vector<m1::ListedName> listed;
    listed.reserve(static_cast<size_t>(List1->count()));
    for (int i = 0; i < List1->count(); ++i) {
        const QListWidgetItem* entry = List1->item(i);
        if (const ReadName* read = AsReadName(entry)) {
            listed.push_back({read->Line(), {}});
        } else {
            listed.push_back({m1::ListedName::kAdded, entry->text().toStdString()});
        }
    }
    // A name list that cannot be saved is only not remembered; the game goes on.
    m1::SaveNameList(kNameFile, readNames_, listed);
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
