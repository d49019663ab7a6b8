// Quitting the game: the end screen starts beside the game and the game ends at once.
#pragma once

// Starts "_end" (a failure to start it is ignored) and ends the program without running any
// window's closing event. Does not return.
[[noreturn]] void QuitGame();
