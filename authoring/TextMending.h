// Texts made safe for the game's tier files before they are written there.
#pragma once

#include <string>
#include <vector>

#include "authoring/Question.h"

namespace authoring {

// Makes a question safe for a tier file: line breaks inside a text become blanks, blanks at the
// ends go, "|" becomes "¦", an answer that the game would take for a question line ("3. …") or
// for the marked answer (">…") gets a no-break space in front. Each change is added to changes.
// False when the question cannot be used (an empty text or answer, a text too long for a line).
bool MendForTierFile(Question& question, std::vector<std::string>& changes);

}  // namespace authoring
