// .shipped-bases, beside base/: the shipped bases already given to the player, each remembered
// by its tier files. A shipped base is new to the player only when one of its files is in none
// of these (nor in the player's list), so a base renamed by a newer release, or one taken out
// of the list, does not come back.
#pragma once

#include <set>
#include <string>
#include <vector>

namespace launcher {

struct GivenBases {
    std::set<std::vector<std::string>> bases;  // the file names of each, as list.txt has them
    std::set<std::string> files;               // every file of them

    void Add(const std::vector<std::string>& baseFiles);
};

// One base a line, its file names joined by ":". The first form of the file, a whole list.txt
// line a base ("Name|a.txt:b.txt:c.txt"), is read too.
GivenBases ParseGivenBases(const std::string& bytes);
std::string GivenBasesBytes(const GivenBases& given);

}  // namespace launcher
