// The rules screen: the scoring mode and the number of wrong-answer removals of every player.
// Closing it, by "Далее" or by the close button, applies both to the game state, and at set-up
// also the game type: the shared computer, or the computer as the host of the players' phones.
#pragma once

#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <array>
#include <cstdint>

#include "platform/Form.h"

class Form2 : public platform::Form {
    Q_OBJECT
  public:
    Form2();

    void Form_Unload(bool& cancel) override;

    // The server chosen: the address for the phones and the help about joining.
    void Option1_Click();
    void Command1_Click();
    void Option2_Click(int Index);
    void HScroll1_Change();
    void Command2_Click();
    void Command3_Click();
    void Command4_Click();

  private:
    // The steps of building the window from its design: the three frames.
    void BuildGameTypes();
    void BuildModes();
    void BuildRemovals();

    QGroupBox* Frame1;
    std::array<QRadioButton*, 3> Option1;
    QLabel* Label1;
    QLineEdit* Text1;
    QPushButton* Command1;

    QGroupBox* Frame2;
    std::array<QPushButton*, 4> Option2;
    QButtonGroup* Option2Group;
    QPushButton* Command4;

    QGroupBox* Frame3;
    QLabel* Label2;
    QScrollBar* HScroll1;
    QPushButton* Command3;

    QPushButton* Command2;

    int16_t Mode = 0;  // index of the pressed mode button
};
