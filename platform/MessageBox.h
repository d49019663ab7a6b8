// The modal message box of the game: a text, a style and a title. The style's buttons are OK
// alone (0) or «Да» and «Нет» (4); its icon none, stop (16), question (32) or information (64).
#pragma once

#include <QString>
#include <functional>

namespace platform {

inline constexpr int kMsgOkOnly = 0;
inline constexpr int kMsgYesNo = 4;
inline constexpr int kMsgCritical = 16;
inline constexpr int kMsgQuestion = 32;
inline constexpr int kMsgInformation = 64;
inline constexpr int kMsgResultOk = 1;
inline constexpr int kMsgResultYes = 6;
inline constexpr int kMsgResultNo = 7;

struct MessageBoxRequest {
    QString text;
    int style;
    QString title;
    int closeAfterMs = 0;
};

// Shows the box and waits until it is closed; returns the button pressed: kMsgResultOk, or
// kMsgResultYes / kMsgResultNo. Closing a «Да» / «Нет» box otherwise (Esc, the window manager)
// answers «Нет». A null title gives the program's title "Brivlo"; an empty one stays empty.
// Line breaks may be CR LF. An OK box closes by itself after closeAfterMs, as if OK were pressed
// (0: only when someone closes it).
int MsgBox(const QString& text, int style = kMsgOkOnly, const QString& title = QString(),
           int closeAfterMs = 0);

// Tests answer boxes here instead of a real modal loop; an empty handler restores real boxes.
using MessageBoxHandler = std::function<int(const MessageBoxRequest&)>;
void SetMessageBoxHandler(MessageBoxHandler handler);

}  // namespace platform
