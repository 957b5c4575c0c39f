// The named values and the hash, made once for the long values the game
// stores in them.
#include "classlib/ghash.h"

template class CGNamed<int32_t>;
template class CGHash<int32_t>;
