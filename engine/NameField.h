// A player's name in a reply field. Names are whatever the players typed, "|" included, and a
// "|" would split the reply; inside the field "%" is written "%25" and "|" "%7C", so whoever
// reads the reply gets the name back exactly as it was typed. Nothing else is changed.
#pragma once

#include <string>
#include <string_view>

namespace m1 {

std::string NameToField(std::string_view name);

// The name a field holds. A "%" that starts no "%25" or "%7C" (either case of the letter) is
// kept as it is, so a field written by hand still reads sensibly.
std::string NameFromField(std::string_view field);

}  // namespace m1
