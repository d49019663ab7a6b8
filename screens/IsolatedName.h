// A player's name inside a text the game shows. Names can be written in any script and may hold
// the invisible marks that steer the writing direction (a name that starts with a right-to-left
// override, say); shown bare, such a name turns the text after it around too. Isolated, it
// keeps its own direction and its marks act on the name alone.
#pragma once

#include <QString>

namespace screens {

// The name between a first-strong isolate and its pop. Embeddings, overrides and isolates the
// name leaves open are closed at its end; a closing mark that closes nothing of the name's own
// is left out, since it would close the isolate; a paragraph separator, which would end the
// isolate with the paragraph, shows as a blank.
QString IsolatedName(const QString& name);

}  // namespace screens
