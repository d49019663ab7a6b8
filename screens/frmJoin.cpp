/*
 * Builds a window of labels, a QR code and a close button, and keeps its seat list in step with a
 * table of phones. The constructor only lays out the widgets; the address, the code and the QR
 * code get their content when Attach is given a table. Attach also ties the table's SeatsChanged
 * signal to ShowSeats, which rebuilds the whole list from the players in m1 and the table held in
 * phones_. Without a table, each listed seat reads as played at the computer.
 */
#include "screens/frmJoin.h"

#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include "engine/m1.h"
#include "platform/Fonts.h"
#include "platform/FormRegistry.h"
#include "platform/WindowDrag.h"
#include "platform/WindowHints.h"
#include "screens/IsolatedName.h"

BRIVLO_REGISTER_FORM(frmJoin);

namespace {

// The game screen's colours: its navy panels and their gold frames.
const QColor kNavy(9, 14, 42);
// The close button's style sheet spells this gold out again as rgb(201,156,61), so a change here
// has to be made there too.
const QColor kGold(201, 156, 61);
const QColor kPale(226, 230, 244);

constexpr int kQrSidePx = 212;

// The label belongs to its parent, which deletes it. Text wraps unless the caller turns that off,
// as is done for the code's title and the seat list.
QLabel* MakeText(const QString& name, QWidget* parent, const QFont& font, const QColor& color) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setFont(font);
    // Names are the players' own text: shown as typed, never read as markup.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    return label;
}

// Free leaves the switch for the shared return below, so a value outside the three cases would
// read as a seat at the computer too. As there is no default branch, compilers can warn when a new
// state is not handled here.
QString SeatState(network::PhoneTable::SeatPhone phone) {
    switch (phone) {
        case network::PhoneTable::SeatPhone::Joined:
            return QStringLiteral("с телефона");
        case network::PhoneTable::SeatPhone::Away:
            return QStringLiteral("нет связи с телефоном");
        case network::PhoneTable::SeatPhone::Free:
            break;
    }
    return QStringLiteral("свободно, за компьютером");
}

}  // namespace

frmJoin::frmJoin() : Form(QStringLiteral("frmJoin")) {
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("Подключение телефонов"));
    // Minimised, a window without a task bar button could not be brought back.
    platform::OfferCloseOnly(this);
    // It comes up beside the game screen, which keeps the keys and the start prompt.
    setAttribute(Qt::WA_ShowWithoutActivating);

    const QFont text = platform::DesignFont(QStringLiteral("Verdana"), 9);
    auto* heading = MakeText(QStringLiteral("LabelHeading"), this,
                             platform::DesignFont(QStringLiteral("Verdana"), 11, true), kGold);
    heading->setText(QStringLiteral("Игроки отвечают с телефонов"));
    auto* how = MakeText(QStringLiteral("LabelHow"), this, text, kPale);
    how->setText(
        QStringLiteral("Телефон в той же сети (Wi-Fi), что и компьютер. Откройте в браузере "
                       "телефона адрес или наведите камеру на QR-код:"));
    LabelAddress = MakeText(QStringLiteral("LabelAddress"), this,
                            platform::DesignFont(QStringLiteral("Verdana"), 12, true), kPale);
    // The host may copy the address and the code, to send them to a player.
    LabelAddress->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* codeTitle = MakeText(QStringLiteral("LabelCodeTitle"), this, text, kPale);
    codeTitle->setText(QStringLiteral("Код комнаты:"));
    codeTitle->setWordWrap(false);
    LabelCode = MakeText(QStringLiteral("LabelCode"), this,
                         platform::DesignFont(QStringLiteral("Verdana"), 26, true), kGold);
    LabelCode->setTextInteractionFlags(Qt::TextSelectableByMouse);
    Qr = new screens::QrCodeView(this);
    Qr->setObjectName(QStringLiteral("Qr"));
    Qr->setFixedSize(kQrSidePx, kQrSidePx);
    auto* seatsTitle = MakeText(QStringLiteral("LabelSeatsTitle"), this,
                                platform::DesignFont(QStringLiteral("Verdana"), 9, true), kGold);
    seatsTitle->setText(QStringLiteral("Места:"));
    LabelSeats = MakeText(QStringLiteral("LabelSeats"), this, text, kPale);
    // A long name widens the window instead of breaking its seat's line in two.
    LabelSeats->setWordWrap(false);

    CommandClose = new QPushButton(QStringLiteral("Закрыть"), this);
    CommandClose->setObjectName(QStringLiteral("CommandClose"));
    CommandClose->setFont(platform::DesignFont(QStringLiteral("Verdana"), 9, true));
    CommandClose->setStyleSheet(
        QStringLiteral("QPushButton { color: rgb(201,156,61); background: rgb(12,17,49); "
                       "border: 1px solid rgb(201,156,61); border-radius: 4px; "
                       "padding: 4px 18px; }"
                       "QPushButton:pressed { background: rgb(30,36,80); }"));
    // Neither a click nor the Tab key gives the button the focus, so it does not draw key presses
    // to itself.
    CommandClose->setFocusPolicy(Qt::NoFocus);
    connect(CommandClose, &QPushButton::clicked, this, [this] { platform::forms::Unload(this); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(18, 14, 18, 14);
    layout->setSpacing(6);
    layout->addWidget(heading);
    layout->addWidget(how);
    layout->addWidget(LabelAddress);
    auto* codeRow = new QHBoxLayout;
    codeRow->addWidget(codeTitle, 0, Qt::AlignVCenter);
    codeRow->addSpacing(8);
    codeRow->addWidget(LabelCode, 1, Qt::AlignVCenter);
    layout->addLayout(codeRow);
    layout->addWidget(Qr, 0, Qt::AlignHCenter);
    layout->addWidget(seatsTitle);
    layout->addWidget(LabelSeats);
    layout->addWidget(CommandClose, 0, Qt::AlignHCenter);
    // The window grows with the seats and the address; nothing is ever cut.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    setMinimumWidth(360);
}

// Attaching the table already held only redraws the seats and adds no second connection. phones_
// empties itself when its table is destroyed, so a new table that happens to get the old one's
// address is still taken for a new one and filled in.
void frmJoin::Attach(network::PhoneTable* phones) {
    if (phones_ == phones) {
        ShowSeats();
        return;
    }
    // Comes before the new connection is stored: otherwise the former table would go on calling
    // ShowSeats and its handle would be lost. On the first call the handle is empty and this does
    // nothing.
    disconnect(seatsChanged_);
    phones_ = phones;
    if (phones) {
        LabelAddress->setText(phones->JoinAddress());
        LabelCode->setText(phones->RoomCode());
        // The code in the title too: the task bar and the window list show it.
        setWindowTitle(QStringLiteral("Подключение телефонов — код ") + phones->RoomCode());
        Qr->setText(phones->JoinUrlWithCode());
        seatsChanged_ =
            connect(phones, &network::PhoneTable::SeatsChanged, this, &frmJoin::ShowSeats);
    }
    ShowSeats();
}

void frmJoin::ShowSeats() {
    QStringList lines;
    // Seats count from 1 and index Players directly, so entry 0 is never listed and the last
    // usable seat is size - 1. With PlayerCount 4 and three entries, seats 1 and 2 are shown. The
    // size is made signed before the subtraction: an empty list gives -1 and no lines, not a huge
    // unsigned number.
    const int32_t count = std::min<int32_t>(m1::PlayerCount, int32_t(m1::Players.size()) - 1);
    for (int32_t seat = 1; seat <= count; ++seat) {
        const auto phone = phones_ ? phones_->PhoneOf(seat) : network::PhoneTable::SeatPhone::Free;
        // The number is put in before the name is appended, so a name that contains "%1" stays as
        // it is.
        lines << QStringLiteral("%1. ").arg(seat) +
                     screens::IsolatedName(QString::fromStdString(m1::Players[seat].Name)) +
                     QStringLiteral(" — ") + SeatState(phone);
    }
    LabelSeats->setText(lines.join(QLatin1Char('\n')));
}

void frmJoin::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), kNavy);
    painter.setRenderHint(QPainter::Antialiasing);
    // The pen is centred on a rectangle 4 pixels inside the window, so the 2-pixel frame covers
    // the band from 3 to 5 pixels from the edge and is not clipped.
    painter.setPen(QPen(kGold, 2));
    painter.drawRoundedRect(QRectF(rect()).adjusted(4, 4, -4, -4), 8, 8);
}

void frmJoin::mousePressEvent(QMouseEvent* event) {
    // Movable by its background as well, also where no window manager draws a title bar.
    if (event->button() == Qt::LeftButton) {
        platform::DragWindow(this, *event);
    }
}
