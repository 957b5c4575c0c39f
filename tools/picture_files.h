// The pictures of the data set: pattern sheets and plane pictures.
#pragma once
#include <string>

#include "tools/output.h"

namespace datagen {

// Writes every picture under "resources/Win/"; false when a file failed.
bool write_pictures(Output& out);

}  // namespace datagen
