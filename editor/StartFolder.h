// What the editor opens when it is started without a folder or a file: the game folder it lies
// in (the build's game folder has base/), else, installed, the player's own game folder — the
// one the game plays from — made and supplied as the game's launcher makes it.
#pragma once

#include <QString>

namespace editor {

struct StartFolder {
    QString path;   // empty when there is none
    QString notes;  // what preparing it had to say (Russian)
};

StartFolder FindStartFolder();

}  // namespace editor
