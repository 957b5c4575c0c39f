// Pieces of the game core that are not built yet name themselves once.
#pragma once

// Writes "placeholder: <name>" to the core log the first time it is called
// for that name in a run.
void note_placeholder(const char* name);
