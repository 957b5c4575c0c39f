// The expected outputs of the scripted runs: pictures hashed by their
// pixels, traces and score logs by windows of frames, screenshots paired
// with the S taps, and the differences named, the earliest first.
#include <gtest/gtest.h>

#include <png.h>

#include <cstring>
#include <string>
#include <vector>

#include "expected_outputs.h"
#include "platform/png_writer.h"
#include "tests/common/fixtures.h"

namespace {

using e2e_outputs::entry;

// The same pixels written at another compression level than the game's.
std::string png_in_memory(const std::vector<uint32_t>& px, int w, int h) {
  // Each 0x00RRGGBB pixel becomes three bytes, R, G and B, and the top byte is dropped, as
  // PNG_FORMAT_RGB lays them out.
  std::vector<unsigned char> rgb;
  for (uint32_t p : px) rgb.insert(rgb.end(), {uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p)});
  png_image image;
  // png_image is zeroed before the fields are set, because libpng's simplified API reads the
  // members left unset here.
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = w;
  image.height = h;
  image.format = PNG_FORMAT_RGB;
  png_alloc_size_t size = 0;
  // The first call, with a null buffer, only stores the needed size. The second call writes into a
  // buffer of that size. Either failure returns "", which callers reject with ASSERT_FALSE(empty).
  if (!png_image_write_to_memory(&image, nullptr, &size, 0, rgb.data(), 0, nullptr)) return "";
  std::string out(size, '\0');
  if (!png_image_write_to_memory(&image, &out[0], &size, 0, rgb.data(), 0, nullptr)) return "";
  // The buffer is cut to the size actually written by the second call.
  out.resize(size);
  return out;
}

TEST(ExpectedOutputs, PicturesAreHashedByTheirPixels) {
  const std::string dir = fixtures::MakeScratchDir("outputs");
  ASSERT_FALSE(dir.empty());
  std::vector<uint32_t> px(6 * 4);
  // i * 0x102030 makes neighbouring pixels differ; for example, pixel 2 is 0x204060.
  for (size_t i = 0; i < px.size(); ++i) px[i] = 0x102030u * uint32_t(i);
  ASSERT_TRUE(png_write_rgb((dir + "/a.png").c_str(), px.data(), 6, 4, 6));
  const std::string game = fixtures::ReadFile(dir + "/a.png");
  const std::string other = png_in_memory(px, 6, 4);
  ASSERT_FALSE(other.empty());
  EXPECT_NE(game, other);                                                        // other bytes,
  EXPECT_EQ(e2e_outputs::picture_hash(game), e2e_outputs::picture_hash(other));  // the same picture
  px[5] ^= 1;                                                                    // one bit of one pixel
  EXPECT_NE(e2e_outputs::picture_hash(png_in_memory(px, 6, 4)), e2e_outputs::picture_hash(game));
  // The same bytes as rows of another width.
  EXPECT_NE(e2e_outputs::picture_hash(png_in_memory(px, 4, 6)), e2e_outputs::picture_hash(png_in_memory(px, 6, 4)));
  // A PNG cut in half cannot be decoded, and it hashes to the fixed text "undecodable" rather than
  // to a hash of its bytes.
  EXPECT_EQ(e2e_outputs::picture_hash(game.substr(0, game.size() / 2)), "undecodable");
  fixtures::RemoveTree(dir);
}

TEST(ExpectedOutputs, TracesAndLogsAreHashedByWindowsOfFrames) {
  using e2e_outputs::fnv1a;
  using e2e_outputs::hex;
  struct row {
    const char* name;
    const char* text;
    char separator;
    int column;
    std::vector<entry> want;
  };
  // clang-format off
  const std::vector<row> rows = {
      {"pumps 0 to 999, then 1000 on", "5 start a\n999 stop a\n1000 start b\n2999 stop b\n", ' ', 0,
       {{"t", 0, hex(fnv1a("5 start a\n999 stop a\n"))},
        {"t", 1000, hex(fnv1a("1000 start b\n"))},
        {"t", 2000, hex(fnv1a("2999 stop b\n"))}}},
      {"the header with the first rows", "Mes,frame\nframe,48\nframe,1040\nsection_clear,1040\n", ',', 1,
       {{"t", 0, hex(fnv1a("Mes,frame\nframe,48\n"))},
        {"t", 1000, hex(fnv1a("frame,1040\nsection_clear,1040\n"))}}},
      {"a line short of the column keeps the window", "frame,2100\n3100\n", ',', 1,
       {{"t", 2000, hex(fnv1a("frame,2100\n3100\n"))}}},
      {"nothing", "", ' ', 0, {}},
  };
  // clang-format on
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    std::vector<entry> got;
    // Per the table, lines are grouped by the number in the given column into windows of 1000
    // frames: 5 and 999 fall in window 0, 1000 in window 1000, and 2999 in window 2000. A header
    // goes with the first window, a line without the column stays in the current window, and empty
    // text gives no entries.
    e2e_outputs::add_windows(got, "t", r.text, r.separator, r.column);
    // The sizes are checked first, so the indexed loop never runs past either vector.
    ASSERT_EQ(got.size(), r.want.size());
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].frame, r.want[i].frame) << i;
      EXPECT_EQ(got[i].hash, r.want[i].hash) << i;
    }
  }
}

TEST(ExpectedOutputs, ShotsTakeThePumpsOfTheSTaps) {
  // Only "+S" lines count. The "+SPACE" line at 90 is left out, so the frames are 40 and 95.
  EXPECT_EQ(e2e_outputs::s_taps("10 +X\n12 -X\n40 +S\n41 -S\n90 +SPACE\n95 +S\n"), (std::vector<long>{40, 95}));
}

TEST(ExpectedOutputs, EveryDifferenceNamedTheEarliestFirst) {
  // clang-format off
  const std::vector<entry> expected = {
      {"shot", 5000, "a1"},       {"sound", 0, "b0"},  {"sound", 6000, "b6"}, {"shot", 12000, "a2"},
      {"score_log00000.csv", 0, "c0"}, {"ClearLog00000.log", -1, "d"},
  };
  // clang-format on
  struct row {
    const char* name;
    std::vector<entry> actual;
    std::vector<std::string> want;
  };
  // clang-format off
  const std::vector<row> rows = {
      {"the same, in another order",
       {{"ClearLog00000.log", -1, "d"}, {"sound", 6000, "b6"}, {"shot", 12000, "a2"}, {"sound", 0, "b0"},
        {"score_log00000.csv", 0, "c0"}, {"shot", 5000, "a1"}},
       {}},
      {"moved, gone and new",
       {{"shot", 5000, "a1"}, {"sound", 0, "b0"}, {"sound", 6000, "XX"}, {"score_log00000.csv", 0, "YY"},
        {"untapped_shot", 2, "e"}, {"ClearLog00000.log", -1, "d"}},
       {"the sounds of pumps 6000 to 6999: XX, expected b6",
        "the screenshot of pump 12000: expected, but the run has none",
        "screenshot 2 (beyond the S taps): not expected", "score_log00000.csv at frames 0 to 999: YY, expected c0"}},
      {"an all-clear log that did not come", {{"shot", 5000, "a1"}, {"sound", 0, "b0"}, {"sound", 6000, "b6"},
                                              {"shot", 12000, "a2"}, {"score_log00000.csv", 0, "c0"}},
       {"ClearLog00000.log: expected, but the run has none"}},
  };
  // clang-format on
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    // Entries are matched by name and frame whatever their order. The same name and frame with
    // another hash reports both hashes, an expected entry absent from the run reports "expected,
    // but the run has none", and a run entry absent from the expectation reports "not expected".
    // Frame -1 marks a whole-file entry with no window.
    EXPECT_EQ(e2e_outputs::differences(expected, r.actual), r.want);
  }
}

TEST(ExpectedOutputs, TheTextReadsBackAsItsEntries) {
  // The entry with frame -1 checks that a whole-file entry survives the round trip.
  const std::vector<entry> entries = {{"shot", 250, "00ff"}, {"ClearLog00000.png", -1, "ab"}};
  std::vector<entry> back;
  std::string bad;
  // On failure, bad holds the reason, which is printed.
  ASSERT_TRUE(e2e_outputs::parse(e2e_outputs::text_of("run", entries), back, bad)) << bad;
  EXPECT_TRUE(e2e_outputs::differences(entries, back).empty());
  ASSERT_EQ(back.size(), 2u);
  EXPECT_EQ(back[1].frame, -1);
  // The first line of each case is a comment, so the failure must come from the second line: a
  // missing hash, a frame that is not a number, a negative frame other than -1, or a third field.
  for (const char* line : {"shot 250\n", "shot x 00ff\n", "shot -3 00ff\n", "shot 1 2 3\n"}) {
    // back is cleared so that entries parsed in an earlier case cannot carry over.
    back.clear();
    EXPECT_FALSE(e2e_outputs::parse(std::string("# a comment\n") + line, back, bad)) << line;
  }
}

}  // namespace
