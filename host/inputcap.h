// Input capture into the emulated joystick port and input_state, and the
// key-input recording and replay of a play.
#pragma once
#include <cstddef>
#include <cstdint>

#include "classlib/dicontrol.h"
#include "records/records.h"

enum { INPUT_RECORD_HEADER_BYTES = 296 };

// The replay file in the working folder, and the recordings' folder and stem.
#define INPUT_REPLAY_FILE "inputdata.dat"
#define INPUT_RECORD_FOLDER "InputData"
#define INPUT_RECORD_STEM "inputdata"

// Polls the input reader, writes the port bits into pad_bits and the
// system requests into input_state. 0, or -1 when the reader's update failed
// (nothing is written then).
int32_t system_capture_input();
// Turns the port bits into direction, hold counts and press edges.
void latch_input();

// Start of a play: begins a recording (REPLAY_MODE 1) or a replay of
// inputdata.dat (REPLAY_MODE 2). 0, or -1 when the replay file cannot be
// opened.
int32_t input_record_start();
// End of a play: writes the recording with its header, or ends the replay
// and restores what its header replaced. 0.
int32_t input_record_finish();
// For the shutdown step: a recording still open is written with its saved
// header; without one it is dropped. Call before the reader is reset.
void input_record_shutdown();

// What a recording header pins down.
struct input_record_values {
  int32_t rand_index;
  game_settings settings;
  button_binding bindings[DICONTROL_BUTTONS];
  int32_t xvi;
};

// The header's little-endian file form.
void encode_input_record_header(const input_record_values& v, uint8_t out[INPUT_RECORD_HEADER_BYTES]);
void decode_input_record_header(const uint8_t in[INPUT_RECORD_HEADER_BYTES], input_record_values* v);
// The values of the present state (rand_index, game_settings, the reader's
// bindings, the launch options' XVI flag), and their application.
input_record_values current_input_record_values();
void apply_input_record_values(const input_record_values& v);

// Checks the values that would index or overflow something. Null when the
// values are usable, else the name of the first bad field (its value in
// *value when value is not null).
const char* input_record_values_fault(const input_record_values& v, int32_t* value);

// Test hooks: whether a saved copy of the present state is held, and
// dropping it.
bool input_record_has_saved_copy();
void input_record_reset_for_test();
