// The title screen: the game's name, the logo, "Новая игра", "About" and the small quit " x".
#pragma once

#include <QLabel>
#include <QPushButton>

#include "platform/Form.h"
#include "platform/Label.h"

class frmLogo : public platform::Form {
    Q_OBJECT
  public:
    frmLogo();

    void Form_Load() override;
    void Label3_Click();
    void Command1_Click();
    void Command2_Click();

    platform::Label* Label1;
    platform::Label* Label2;
    QLabel* Image1;
    platform::Label* Label3;
    QPushButton* Command1;
    QPushButton* Command2;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    // The steps of building the window from its design.
    void BuildTitle();
    void BuildButtons();
};
