// The address phones will open, as far as the rules screen can tell before the server runs: the
// computer's first network address (IPv4, not loopback; loopback when it has none) and the
// game's usual port. The join window shows the address the server really got.
#pragma once

#include <QString>

namespace screens {

inline constexpr quint16 kPhonePort = 47650;

QString LikelyJoinAddress();

}  // namespace screens
