// Which entry of the names list is the current one, as the players choose it: a press anywhere
// on an entry, its check box included, makes it current, and after a removal none is.
#pragma once

class QListWidget;

// A press on an entry's check box makes that entry current too (the list itself would only
// tick it and leave the highlight where it was).
void PressMakesEntryCurrent(QListWidget* list);

// Removes the current entry, ticked or not, and leaves no entry current, so that a second
// removal needs a new choice. A bare keyboard focus mark is no choice: then nothing goes.
void RemoveCurrentEntry(QListWidget* list);
