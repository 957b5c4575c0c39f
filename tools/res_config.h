// The resource settings files and the sounds they name.
#pragma once
#include <string>

#include "tools/output.h"

namespace datagen {

// Writes "RES.cnf", "RES_XVI.cnf" and every music and effect file they name.
bool write_sounds_and_settings(Output& out);

// The text of one settings file (xvi selects the XVI variant).
std::string resource_settings_text(bool xvi);

}  // namespace datagen
