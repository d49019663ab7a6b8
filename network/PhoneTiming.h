// The clock and the time limits of the phone server, in one place so that a test can run the
// 30-second ban or the 10-second silence without waiting for them.
#pragma once

#include <QtGlobal>

#include <functional>

namespace network {

struct PhoneTiming {
    // Milliseconds on a monotonic clock; empty: the table's own QElapsedTimer.
    std::function<qint64()> now;
    int silentAwayMs = 5000;    // a seat's phone unheard this long shows as away
    int silentCloseMs = 10000;  // any connection unheard this long is closed
    int handBackMs = 10000;     // a seat away this long is played at the computer again
    int banMs = 30000;          // an address that gave too many wrong codes is refused this long
    int wrongCodesToBan = 5;
    int wrongCodeMemoryMs = 60000;  // wrong codes further apart than this are not counted together
    int rateWindowMs = 1000;  // more than rateMax messages in this window close the connection
    int rateMax = 20;
    int requestHeadMs = 5000;  // an HTTP request head not complete in this time is closed
    int sweepMs = 250;         // how often silence, away seats and bans are looked at
};

}  // namespace network
