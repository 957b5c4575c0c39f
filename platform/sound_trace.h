// The sound trace: every start, stop and volume change asked of a sound
// handle, one line each with the pump count it came in (headless.h), into
// its file: the one YELTWIN_SOUND_TRACE names (platform_sound_trace_path),
// taken at the trace's first use, or the one the tests set. It
// holds the calls as they were made, nothing the mixer reports, so a run
// gives the same trace on every machine:
//
//   1510 volume music 0 resources/Win/bgm/st1.ogg 200
//   1510 start music 0 resources/Win/bgm/st1.ogg loop 1
//   1622 stop se 8 resources/Win/se/cursor_ok.wav
//
// A handle is named by its owner (sound_trace_name: the sound manager's
// list, index and file path); one that was never named shows as "handle N".
#pragma once
#include <string>

// True while a trace file is set.
bool sound_trace_on();
// Test hook: the trace file from now on; "" stops the trace, a path starts
// a new file there (at the next line), even the path of the last one.
void sound_trace_set_path(const std::string& path);
// The label of a loaded handle in the lines that follow (kept until the
// handle is released, trace or none).
void sound_trace_name(int handle, const std::string& label);
// Called by StartSound (`loop`: played as a loop), HaltSound and
// SetSoundHandleVolume with their arguments; by platform_release_sound,
// which drops the label.
void sound_trace_start(int handle, bool loop);
void sound_trace_stop(int handle);
void sound_trace_volume(int handle, int volume);
void sound_trace_forget(int handle);
// Writes what is pending and closes the file; the next line opens it again
// and appends.
void sound_trace_close();
