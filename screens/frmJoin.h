// The join window of a server game: the address the phones open, the room code, a QR code of
// both, and who holds which seat. Modeless and movable, in the game screen's navy and gold; the
// game screen shows it before its start prompt and again from «МЕНЮ».
#pragma once

#include <QLabel>
#include <QPointer>
#include <QPushButton>

#include "network/PhoneTable.h"
#include "platform/Form.h"
#include "screens/QrCode.h"

class frmJoin : public platform::Form {
    Q_OBJECT
  public:
    frmJoin();

    // Shows this table's address, code and seats, and follows its seats from now on.
    void Attach(network::PhoneTable* phones);
    // One line per seat: its number, its player and where it is answered from.
    void ShowSeats();

    QLabel* LabelAddress;
    QLabel* LabelCode;
    screens::QrCodeView* Qr;
    QLabel* LabelSeats;
    QPushButton* CommandClose;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

  private:
    QPointer<network::PhoneTable> phones_;
    QMetaObject::Connection seatsChanged_;
};
