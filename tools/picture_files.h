// Writing the pictures' files: every sheet and plane picture as BMP files.
#pragma once
#include <string>

#include "tools/output.h"

namespace datagen {

// Writes every picture under "resources/Win/"; false when a file failed.
bool write_pictures(Output& out);

}  // namespace datagen
