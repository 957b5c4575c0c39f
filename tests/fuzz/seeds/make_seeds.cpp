// Writes the seed corpus of every fuzz target into OUT/<target>/:
//   fuzz_seeds_maker OUT
// Small valid inputs of each kind, built here byte by byte.
#include <sys/stat.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "../../../tools/audio.h"
#include "../../../tools/bmp_writer.h"
#include "../../platform/sound_fixtures.h"
#include "host/inputcap.h"

namespace {

using bytes = sndfix::Bytes;

// The output root from the command line; each seed goes into a folder named for its target under
// it.
std::string g_out;
// Counts seeds that could not be written or came out empty; main exits with 1 when it is not zero.
int g_failures = 0;

// Creates the root and target folders on every call, ignoring mkdir errors such as an existing
// folder. An empty seed skips fwrite but still leaves an empty file. A failed open, a short write
// or a failed close is reported and counted, and fclose is not reached when the open failed.
void put(const std::string& target, const std::string& name, const bytes& b) {
  const std::string dir = g_out + "/" + target;
  mkdir(g_out.c_str(), 0777);
  mkdir(dir.c_str(), 0777);
  FILE* f = std::fopen((dir + "/" + name).c_str(), "wb");
  if (!f || (b.size() && std::fwrite(b.data(), 1, b.size(), f) != b.size()) || std::fclose(f) != 0) {
    std::fprintf(stderr, "fuzz_seeds_maker: cannot write %s/%s\n", dir.c_str(), name.c_str());
    ++g_failures;
  }
}
// Text seeds are written as their raw characters, with no terminating zero.
void put(const std::string& target, const std::string& name, const std::string& text) {
  put(target, name, bytes(text.begin(), text.end()));
}
using sndfix::cat;
using sndfix::put16;

// A small picture: 4 x 3 pixels unless told, its pixel data a pattern when
// not given.
struct Bmp : bmp::Layout {
  // Only the size is set here; bpp, compression, colours and header size keep the values
  // bmp::Layout gives them.
  Bmp() {
    width = 4;
    height = 3;
  }
};

bytes bmp_seed(Bmp s) {
  // Pixels are made only for uncompressed pictures that have none: row_bytes per row times the
  // absolute height, because a negative height marks a top-down picture. Byte i is i*37+11 mod
  // 256, giving 11, 48, 85 and so on.
  if (s.bits.empty() && s.compression == 0) {
    const int32_t h = s.height < 0 ? -s.height : s.height;
    for (size_t i = 0; i < bmp::row_bytes(s.width, s.bpp) * size_t(h); ++i) s.bits.push_back(uint8_t(i * 37 + 11));
  }
  return bmp::file_bytes(s);
}

std::vector<uint32_t> grey(int n) {
  std::vector<uint32_t> p;
  // Colour i is i*(256/n) in each of the three channels; with n=16 the step is 16, so entry 3 is
  // 0x303030, and with n=4 the step is 64.
  for (int i = 0; i < n; ++i) p.push_back(uint32_t(i * 0x010101 * (256 / n)));
  return p;
}

// Each push reuses s, so a variant keeps every field not changed since the last one; s = Bmp()
// starts over from 4 x 3.
std::vector<bytes> pictures() {
  std::vector<bytes> out;
  Bmp s;
  out.push_back(bmp_seed(s));  // 24 bits
  s.bpp = 32;
  out.push_back(bmp_seed(s));
  s.bpp = 16;
  out.push_back(bmp_seed(s));
  // Compression 3 takes its channel masks from colours, here the 5-6-5 split of 16-bit pixels.
  s.compression = 3;
  s.colours = {0xF800, 0x07E0, 0x001F};
  out.push_back(bmp_seed(s));
  s.header_size = 108;
  s.bpp = 32;
  s.colours = {0xFF0000, 0x00FF00, 0x0000FF};
  out.push_back(bmp_seed(s));
  s = Bmp();
  s.bpp = 8;
  s.colours = grey(16);
  s.height = -3;
  out.push_back(bmp_seed(s));
  s.height = 3;
  s.bpp = 4;
  out.push_back(bmp_seed(s));
  s.bpp = 1;
  s.colours = {0, 0xFFFFFF};
  out.push_back(bmp_seed(s));
  s.header_size = 12;
  s.bpp = 8;
  s.colours = grey(8);
  out.push_back(bmp_seed(s));
  s = Bmp();
  s.bpp = 8;
  // With compression set and bits given, bmp_seed writes bits as the coded stream instead of
  // making pixels.
  s.compression = 1;
  s.colours = grey(4);
  s.bits = {3, 1, 0, 3, 1, 2, 3, 0, 0, 0, 0, 2, 1, 0, 4, 3, 0, 1};
  out.push_back(bmp_seed(s));
  s.bpp = 4;
  s.compression = 2;
  s.bits = {4, 0x12, 0, 0, 0, 4, 0x31, 0x20, 0, 0, 2, 0x33, 0, 1};
  out.push_back(bmp_seed(s));
  return out;
}

// A 32 x 32 sheet of 8-bit cells, and a 48 x 16 one of 24 bits.
std::vector<bytes> sheets() {
  Bmp s;
  s.width = 32;
  s.height = 32;
  s.bpp = 8;
  s.colours = grey(16);
  Bmp t;
  t.width = 48;
  t.height = 16;
  return {bmp_seed(s), bmp_seed(t)};
}

void bmp_seeds() {
  int k = 0;
  for (const bytes& b : pictures()) put("fuzz_bmp", "pic" + std::to_string(k++) + ".bmp", b);
  k = 0;
  for (const bytes& sheet : sheets())
    for (uint8_t how : {0, 1, 2, 3, 0x82, 0x83}) {
      // Each sheet gets six seeds whose first three bytes are how, block and bank as fuzz_sheets
      // reads them. The low two bits of how pick the loader and its top bit gives quarters 1, so
      // 0x82 and 0x83 repeat loaders 2 and 3 with quarters. fuzz_sheets subtracts 1 from the block
      // and bank bytes, so k=7 gives block byte 2 (block 1) and bank byte 3 (bank 2).
      const uint8_t block = uint8_t(k % 3 + 1), bank = uint8_t(k % 5 + 1);
      put("fuzz_sheets", "sheet" + std::to_string(k++), cat({how, block, bank}, sheet));
    }
}

void text_seeds() {
  // Well-formed settings whose volumes and level fall inside the ranges the settings target
  // checks.
  put("fuzz_settings", "all_keys.cnf",
      "# every key\nCONTROLLER_ID=0\nTRIGGER_A=0\nTRIGGER_B=1\nTRIGGER_PAUSE=9\nTRIGGER_SS=8\n"
      "KEYBOARD_A=X\nKEYBOARD_B=Z\nKEYBOARD_PAUSE=ESCAPE\nKEYBOARD_SS=S\nFULLSCREEN=TRUE\n"
      "FULLSCREEN_MODE=1\nFULLSCREEN_WIDTH=1024\nFULLSCREEN_HEIGHT=768\nFULLSCREEN_DISPLAY=0\n"
      "FULLSCREEN_VIRTUAL=TRUE\nWINDOWMODE_WIDTH=768\nWINDOWMODE_HEIGHT=512\nWAIT_VSYNC=TRUE\n"
      "BGM_VOLUME=200\nSE_VOLUME=99\nXVI_MODE=TRUE\nBILINEAR_FILTER=TRUE\nREPLAY_MODE=1\n"
      "SCORE_LOG=1\nGAME_LEVEL=2\n");
  // Lines off the plain form: a CRLF ending, spaces around '=', a second '=', a negative volume
  // padded with spaces, an empty value, a level past the 32-bit range, a '?' key, and a key and
  // value in non-ASCII bytes.
  put("fuzz_settings", "odd.cnf",
      "KEYBOARD_A=F12\r\nSE_VOLUME = 64\nk=v=w\n  BGM_VOLUME=-5  \nCONTROLLER_ID=\nGAME_LEVEL=99999999999\n"
      "KEYBOARD_B=?\n\xe8\xa1\xa8=\x95\x5c\n");
  // Folder lines, music lines by stage and part, a trailing '#' comment, and sound-effect tuples
  // of a file and four numbers, written both with and without spaces.
  put("fuzz_resource_settings", "res.cnf",
      "# sounds\nDIR_BGM = resources\\Win\\bgm\nDIR_SE = resources\\Win\\se\n"
      "BGM_TTL_MAIN = title.ogg\nBGM_ST1_MAIN = st1.ogg\nBGM_ST1_BOSS = boss.ogg # boss\n"
      "BGM_ST3_SEC4 = sec.ogg\nBGM_ED_CLEAR = end.opus\n"
      "SE_CURSOR = (cursor.wav, 1, 0, 0, 44100)\nSE_JUMP = (jump.wav, 3, 2, 1, 22050)\n"
      "SE_STEP=(step.wav,0,0,0,0)\n");
  // Odd names (DIR_X, stage 9, part TAIL, SE_NONE), an effect with a bare file, an unclosed tuple,
  // a tuple missing a comma, and a line that is only '='.
  put("fuzz_resource_settings", "bad.cnf",
      "DIR_X = a\nBGM_ST9_MAIN = b\nBGM_ST2_TAIL = c\nSE_NONE = (d, 1, 2, 3, 4)\nSE_BOMB = e\n"
      "SE_DASH = (f, 1\nSE_ITEM = (g 1, 2, 3, 4)\n=\n");
  // Scripts in the "N +KEY" / "N -KEY" form, using key names, a numeric key code, comments, and
  // two events at the same count.
  const char* const scripts[] = {
      "0 +X\n5 -X\n10 +LEFT\n12 +UP\n20 -LEFT\n20 -UP\n",
      "# comment\n3 +ESCAPE\n4 -ESCAPE\n7 +27\n9 -27\n100 +RETURN\n101 +MENU\n",
      "1 +S\n2 -S\n3 +Z # jump\n",
  };
  int k = 0;
  for (const char* s : scripts) put("fuzz_key_script", "keys" + std::to_string(k++) + ".txt", s);
  const std::vector<std::string> lines[] = {
      {"-s", "3", "-lv", "2", "-gl", "1"}, {"-xvi", "-st", "-si", "-vd", "-ds", "-rs"}, {"-h"}, {"-v"}, {"-s"},
      {"-s", "x9", "-lv", "77", "-q"},
  };
  k = 0;
  for (const auto& line : lines) {
    // Two leading bytes, k&1 and k%4, then the arguments joined by zero bytes; k=2 gives 0, 2,
    // '-', 'h'.
    std::string b = std::string(1, char(k & 1)) + char(k % 4);
    for (size_t i = 0; i < line.size(); ++i) b += (i ? std::string(1, '\0') : "") + line[i];
    put("fuzz_cmdline", "args" + std::to_string(k++), b);
  }
}

void map_seeds() {
  // Width and height bytes (size - 1), a shape byte, four camera words,
  // then the cell map (big-endian words) and the attribute map.
  const struct {
    // The sizes are stored minus one. In fuzz_maps shape bit 0 or bit 1 moves the load width or
    // height by (shape>>4)-8, so 0x93 loads 9 x 7 into an 8 x 6 map, while 0x80 sets neither bit
    // and loads the allocated size.
    uint8_t w, h, shape;
    int16_t cam[4];
  } maps[] = {
      {39, 31, 0, {0, 0, 8, 8}},
      {63, 63, 0x80, {16, 32, 48, -4}},
      {7, 5, 0x93, {-2, -2, 3, 1}},
      {127, 15, 0, {40, 0, 100, 0}},
  };
  int k = 0;
  for (const auto& m : maps) {
    bytes b = {m.w, m.h, m.shape};
    for (int16_t c : m.cam) {
      // High byte first; fuzz_maps reads that byte as signed, so -4 becomes 0xFF, 0xFC and comes
      // back as -256+252 = -4.
      b.push_back(uint8_t(uint16_t(c) >> 8));
      b.push_back(uint8_t(c));
    }
    // The same product fuzz_maps allocates, e.g. 40*32 = 1280 for the first map. Two bytes per
    // cell makes the cell map exactly the part that fuzz_maps writes to m.mdt, and the attribute
    // bytes that follow go to m.pwm.
    const size_t cells = size_t(m.w + 1) * size_t(m.h + 1);
    for (size_t i = 0; i < cells; ++i) {
      // Cell 7 gives 7*13 = 91, so its first byte is (91>>4) | 0xC0 = 0xC5 and its second is 91;
      // the 0xC0 bits appear only on every seventh cell.
      b.push_back(uint8_t((i * 13) >> 4) | (i % 7 == 0 ? 0xC0 : 0));
      b.push_back(uint8_t(i * 13));
    }
    // One attribute byte per cell, cycling through 0 to 11.
    for (size_t i = 0; i < cells; ++i) b.push_back(uint8_t(i % 12));
    put("fuzz_maps", "map" + std::to_string(k++), b);
  }
}

// Axes at 32767 and direction bits cycling through 0 to 15. Mask bit 0 is held every fifth frame
// and bit 1 every ninth, pressed mirrors only bit 0, and WasUp is the complement of held, so frame
// 0 has held 3, pressed 1.
bytes records(int frames) {
  bytes b;
  for (int i = 0; i < frames; ++i) {
    _SINPUTFORMAT r;
    std::memset(&r, 0, sizeof r);
    r.AxisX = r.AxisY = 32767;
    r.Directions = uint8_t(i % 16);
    r.HeldMask = uint32_t(i % 5 == 0 ? 1 : 0) | uint32_t(i % 9 == 0 ? 2 : 0);
    r.PressedMask = r.HeldMask & 1;
    r.WasUpMask = ~r.HeldMask;
    uint8_t out[SINPUTFORMAT_BYTES];
    // Each record takes SINPUTFORMAT_BYTES bytes, the unit fuzz_input_reader replays and compares.
    SerializeInputFormat(r, out);
    b.insert(b.end(), out, out + sizeof out);
  }
  return b;
}

void input_seeds() {
  // The first byte is fuzz_input_reader's header length (taken mod 64): 0 here, and 4 for the
  // headed seed, whose next four bytes equal the head that target writes back.
  put("fuzz_input_reader", "plain", cat({0}, records(12)));
  put("fuzz_input_reader", "headed", cat(cat({4}, {1, 0, 6, 0}), records(30)));
  bytes cut = records(3);
  // Seven bytes short of three records; since a record reaches at least byte 7, only two whole
  // records are replayed and the tail is dropped.
  cut.resize(cut.size() - 7);
  put("fuzz_input_reader", "cut", cat({0}, cut));

  input_record_values v;
  // Zeroed first so that every field not set below encodes as zero.
  std::memset(&v, 0, sizeof v);
  v.rand_index = 77;
  v.settings = game_settings{12, 8, 1, 2, 3, 0, 0};
  for (int i = 0; i < DICONTROL_BUTTONS; ++i)
    v.bindings[i] = button_binding{i < 4 ? i : -1, uint8_t(i < 4 ? 'X' + i : 255), {0, 0, 0}};
  uint8_t h[INPUT_RECORD_HEADER_BYTES];
  encode_input_record_header(v, h);
  const bytes header(h, h + sizeof h);
  // fuzz_replay_start runs 200 frames, so these 40 records end before them, while the 250 records
  // of the xvi seed outlast them.
  put("fuzz_replay_start", "replay", cat(header, records(40)));
  v.settings.swap_ab = 1;
  v.settings.xvi_mode = 1;
  v.xvi = 1;
  encode_input_record_header(v, h);
  put("fuzz_replay_start", "xvi", cat(bytes(h, h + sizeof h), records(250)));
  bytes old = header;
  old[2] = 5;
  put("fuzz_replay_start", "old_version", cat(old, records(2)));
  put("fuzz_replay_start", "short_header", bytes(header.begin(), header.begin() + 100));
}

// ---- sounds ------------------------------------------------------------------

std::vector<int16_t> tone(int rate, int frames) {
  // A 440 Hz sine at amplitude 8000, one sample per frame at the given rate.
  std::vector<int16_t> s(static_cast<size_t>(frames));
  for (int i = 0; i < frames; ++i) s[size_t(i)] = int16_t(8000 * std::sin(2 * 3.14159265 * 440 * i / rate));
  return s;
}
// The tone as the encoders take it, in [-1, 1].
std::vector<float> tone_float(int rate, int frames) {
  std::vector<float> f;
  for (int16_t v : tone(rate, frames)) f.push_back(v / 32768.0f);
  return f;
}
bytes wav(int rate, int channels, int bits, int frames) {
  bytes data;
  // Each sample is repeated across the channels. 8-bit data is unsigned around 128, so 8000 is
  // written as 128+31 = 159.
  for (int16_t v : tone(rate, frames))
    for (int c = 0; c < channels; ++c) {
      if (bits == 8)
        data.push_back(uint8_t(128 + v / 256));
      else
        put16(data, uint16_t(v));
    }
  bytes chunks;
  sndfix::chunk(chunks, "fmt ", sndfix::wav_fmt(1, unsigned(channels), uint32_t(rate), unsigned(bits)));
  sndfix::chunk(chunks, "data", data);
  return sndfix::riff_wave(chunks);
}
bytes aiff(int frames) {
  bytes samples;
  // AIFF samples are 16-bit with the high byte first.
  for (int16_t v : tone(22050, frames)) samples.push_back(uint8_t(uint16_t(v) >> 8)), samples.push_back(uint8_t(v));
  bytes chunks;
  sndfix::chunk(chunks, "COMM", sndfix::aiff_comm(1, uint32_t(frames), 16, 22050), true);
  sndfix::chunk(chunks, "SSND", sndfix::aiff_ssnd(samples), true);
  return sndfix::aiff_form(chunks);
}
bytes vorbis(int rate, int frames) {
  return datagen::encode_vorbis_float(tone_float(rate, frames), rate, 0.0f, 3, size_t(frames), nullptr);
}
bytes opus(int frames) { return sndfix::encode_opus(tone_float(48000, frames), 48000); }
bytes flac(int rate, int frames) {
  const std::vector<int16_t> pcm = tone(rate, frames);
  return sndfix::encode_flac(std::vector<int32_t>(pcm.begin(), pcm.end()), rate, 256, 0);
}
// Silent MPEG-1 Layer III frames, after an ID3 tag's header or not.
bytes mp3(int frames, bool id3) {
  bytes b;
  // A 10-byte ID3v2 header: 'ID3', version 3.0, no flags and a size of zero, so the MP3 frames
  // follow directly.
  if (id3) b = {'I', 'D', '3', 3, 0, 0, 0, 0, 0, 0};
  return cat(b, sndfix::mp3_silence(frames));
}
void sound_seeds() {
  // The first byte picks music or a sound effect.
  auto seed = [](const char* name, uint8_t how, const bytes& b) {
    // An empty encoding counts as a failure, yet the seed is still written as its lone first byte.
    if (b.empty()) ++g_failures;
    // fuzz_sound loads odd first bytes through AddSE and even ones through AddAudio.
    put("fuzz_sound", name, cat(bytes{how}, b));
  };
  seed("wav_22050_mono", 0, wav(22050, 1, 16, 400));
  seed("wav_8bit_stereo", 1, wav(11025, 2, 8, 300));
  seed("wav_mixer_format", 0, wav(44100, 2, 16, 200));
  seed("aiff", 1, aiff(300));
  seed("vorbis", 0, vorbis(22050, 2000));
  seed("opus", 1, opus(4800));
  seed("flac", 0, flac(8000, 1000));
  seed("mp3", 1, mp3(3, false));
  seed("mp3_id3", 0, mp3(2, true));
  // Crafted headers, each refused before its decoder sees it.
  seed("wav_lying_block", 0, sndfix::wav_lying_block(1));
  seed("wav_float_lying_block", 1, sndfix::wav_lying_block(3));
  // A short Vorbis stream used as the base that the next Ogg seeds chain or alter.
  const bytes short_vorbis = vorbis(22050, 600);
  seed("vorbis_chain", 0, sndfix::ogg_chain(short_vorbis, 17));
  seed("vorbis_codebooks", 1, sndfix::ogg_with_packet(short_vorbis, 2, sndfix::vorbis_setup_packet(16, 8388607)));
  seed("vorbis_comments", 0, sndfix::ogg_with_packet(short_vorbis, 1, sndfix::vorbis_comment_packet(16385, 0)));
  seed("opus_comments", 1, sndfix::ogg_with_packet(opus(960), 1, sndfix::opus_tags_packet(16385)));
  seed("flac_seek_table", 0, sndfix::flac_with_seek_table(flac(8000, 1000), 100));
  // An ID3v2 tag that says 100 MB and holds one frame's head.
  bytes tag = sndfix::id3v2_header(100u << 20);
  // 100u << 20 declares a tag of 104857600 bytes, while the file holds only these ten frame-head
  // bytes and two silent frames after them.
  tag.insert(tag.end(), {'T', 'X', 'X', 'X', 0x06, 0x40, 0, 0, 0, 0});
  seed("mp3_id3_large", 1, cat(tag, sndfix::mp3_silence(2)));
}

}  // namespace

int main(int argc, char** argv) {
  // Exactly one argument, the output folder; exits with 2 on wrong usage and with 1 when any seed
  // failed.
  if (argc != 2) {
    std::fprintf(stderr, "usage: fuzz_seeds_maker OUT\n");
    return 2;
  }
  g_out = argv[1];
  bmp_seeds();
  text_seeds();
  map_seeds();
  input_seeds();
  sound_seeds();
  return g_failures ? 1 : 0;
}
