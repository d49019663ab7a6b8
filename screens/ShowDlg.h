// Every titled message of the game goes through the one modeless message panel.
#pragma once

#include <QString>

// Shows text under title in the message panel, reusing the open panel if there is one, and
// returns at once.
void ShowDlg(const QString& text, const QString& title);
