// The TCP ports this test process listens on, for the server game's tests: a game that is not a
// server game opens none, and one that is closes its port with the game.
#pragma once

#include <vector>

namespace servertest {

// The TCP ports this process listens on now (IPv4 and IPv6), read from /proc.
std::vector<int> ListeningPortsOfThisProcess();

}  // namespace servertest
