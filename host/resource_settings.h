// The resource settings record: sound folders, music per scene and column,
// and the sound-effect definitions. Every string is a heap copy it owns.
#pragma once
#include <cstddef>
#include <cstdint>

enum { RESOURCE_SCENE_ROWS = 8, RESOURCE_BGM_COLUMNS = 14, RESOURCE_SE_COUNT = 23 };

struct se_definition {
  char* file;
  int32_t priority;
  int32_t wait;
  int32_t same_rule;
  int32_t frequency;
};

struct resource_settings_record {
  char* DIR_BGM;
  char* DIR_SE;
  char* bgm_file[RESOURCE_SCENE_ROWS][RESOURCE_BGM_COLUMNS];
  se_definition se[RESOURCE_SE_COUNT];
};

extern resource_settings_record resource_settings;

// Frees every string of the record (std::free) and sets each pointer to none.
void free_resource_settings();

// One line of the resource settings file.
struct resource_line {
  int32_t valid;
  char key[256];
  char value[256];
};

// A larger resource settings file is refused whole.
enum { RESOURCE_SETTINGS_MAX_BYTES = 262144 };
// Reads the file into resource_settings (later lines replace earlier values)
// and dumps the settings to the core log. 0 when the file was read, -1 when
// it cannot be opened or is larger than RESOURCE_SETTINGS_MAX_BYTES.
int32_t load_resource_settings(const char* path);
// Splits one text line at its first "=": comments, empty lines and lines
// without "=" are not valid.
resource_line split_resource_line(const char* line);
// Store one music or sound-effect line. 0, or -1 after their own lines.
int32_t set_bgm_setting(const resource_line& line);
int32_t set_se_setting(const resource_line& line);
// The id 0 to 22 of a sound-effect name (exact match), or -1 with a line.
int32_t get_se_id(const char* name);

// Where the parser's string copies come from: std::malloc unless another
// allocator is installed (tests do, to make copies fail); null restores
// std::malloc. Whatever it returns is released with std::free.
using resource_text_allocator = void* (*)(size_t);
void set_resource_text_allocator(resource_text_allocator allocate);
