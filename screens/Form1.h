// The player and base selection: remembered names to tick, names to add and remove, and the
// question bases. Closing it builds the player table and the base files of the game state,
// saves the names and hands over to the rules screen.
#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QString>
#include <vector>

#include "engine/NameFile.h"
#include "platform/Form.h"

class NameListLoader;

class Form1 : public platform::Form {
    Q_OBJECT
  public:
    Form1();

    void Form_Load() override;
    void Form_Unload(bool& cancel) override;

    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Command4_Click();

    // Whether name.txt has been read to its end (or as far as the list holds names). A short
    // file is read before the window shows; a longer one while it is on screen.
    bool NamesAreRead() const { return !namesLoader_; }

  signals:
    // Names read from name.txt have joined the list (and it is laid out to show them).
    void NamesAdded();
    void NamesRead();

  private:
    // Names read from name.txt join the list unticked, before any name added with "+".
    void AddReadNames(std::vector<m1::NameLine>&& names);
    void ShowReading(int percent);
    void NamesReadToTheEnd();
    void SaveNames();

    // The player count and base checks; false (after telling why) when the window must stay.
    bool SetupIsPlayable() const;
    // Every tier file of the chosen base can be played to its last question; false (after
    // naming the base, the file, the line and the first problem) when one cannot.
    bool ChosenBaseIsPlayable() const;

    QListWidget* List1;
    QPushButton* Command2;
    QLineEdit* Text1;
    QPushButton* Command1;
    QListWidget* List2;
    QListWidget* List3;  // never shown: the tier file list of each entry of List2, by position
    QPushButton* Command4;
    QPushButton* Command3;

    QLabel* reading_;  // over the foot of List1 while name.txt is read
    NameListLoader* namesLoader_ = nullptr;
    // The lines of name.txt that joined List1, by the number each entry carries.
    std::vector<m1::NameLineKey> readNames_;
};
