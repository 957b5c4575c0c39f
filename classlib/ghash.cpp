#include "classlib/ghash.h"

template class CGNamed<int32_t>;
template class CGHash<int32_t>;
