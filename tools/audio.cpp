// The generated sounds: the tunes and noises synthesised as samples, and
// their Vorbis and Opus encodings.
#include "audio.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#if __has_include(<vorbis/vorbisenc.h>)
#include <vorbis/vorbisenc.h>
#define DATAGEN_HAVE_VORBIS 1
#endif
#if __has_include(<opus/opusenc.h>)
#include <opus/opusenc.h>
#define DATAGEN_HAVE_OPUS 1
#endif

#include "platform/byte_order.h"

namespace datagen {

namespace {

constexpr double kPi = 3.14159265358979323846;

// A small deterministic generator: the same seed gives the same tune.
struct Lcg {
  uint32_t s;
  // Each call advances the state with unsigned arithmetic, so it wraps modulo 2^32, and returns
  // the new state. Callers keep only the high bits, shifting right by 29, 28 or 16.
  uint32_t next() { return s = s * 1664525u + 1013904223u; }
};

// Equal-tempered pitch from a MIDI note number: note 69 gives 440 Hz and each semitone multiplies
// by 2^(1/12), so note 81 gives 880 Hz.
double note_hz(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

int16_t clip(double v) {
  if (v > 1.0) v = 1.0;
  if (v < -1.0) v = -1.0;
  // Samples are clamped to [-1, 1] and scaled by 32000 rather than 32767, so the loudest sample is
  // ±32000.
  return static_cast<int16_t>(std::lround(v * 32000.0));
}

}  // namespace

std::vector<int16_t> synth_tune(const Tune& t, int rate) {
  static const int kScale[7] = {0, 2, 4, 5, 7, 9, 11};
  static const int kChords[4] = {0, 5, 3, 4};  // I vi IV V, as scale steps
  Lcg rng{static_cast<uint32_t>(t.seed) * 2654435761u + 1};
  const int beats = 16, steps = beats * 2;  // eighth notes over four bars
  // An eighth note lasts half a beat, 60 / tempo / 2 seconds. At 120 bpm that is 0.25 s, so the 32
  // steps last 8 s and n is 352800 at 44100 Hz.
  const double step_s = 30.0 / t.tempo;
  const size_t n = static_cast<size_t>(steps * step_s * rate);
  std::vector<double> mix(n, 0.0);
  int degree = 0;
  for (int k = 0; k < steps; ++k) {
    // Both bounds are computed from k rather than accumulated, so rounding never drifts. Rounding
    // can still push b past n, which is why the inner loop also checks i < n.
    size_t a = static_cast<size_t>(k * step_s * rate), b = static_cast<size_t>((k + 1) * step_s * rate);
    // The chord changes every 8 steps, one bar, and the four chords are each used once over the 32
    // steps.
    int chord = kChords[(k / 8) % 4];
    // Melody: a walk over the scale, resting now and then.
    int move = static_cast<int>(rng.next() >> 29) - 3;
    // The move is limited to ±2 and the degree is kept in -3..9. For example, a move of 4 from
    // degree 8 becomes +2 and is then clamped to 9.
    degree = std::max(-3, std::min(9, degree + (move > 2 ? 2 : move < -2 ? -2 : move)));
    // A rest happens when the top 4 bits are zero, a 1-in-16 chance. Only the melody goes silent;
    // the bass and tick still sound.
    bool rest = (rng.next() >> 28) == 0;
    // This is floor division into a scale step 0..6 and an octave. Degree -3 gives d = 4 and oct =
    // -1.
    int d = ((degree % 7) + 7) % 7, oct = (degree - d) / 7;
    double mel = note_hz(t.root + 12 + kScale[d] + 12 * oct);
    double bass = note_hz(t.root - 12 + kScale[chord % 7]);
    for (size_t i = a; i < b && i < n; ++i) {
      // ts restarts at each step, so every note's envelope decays afresh. ph is absolute time, so
      // the waves stay continuous across step boundaries.
      double ts = double(i - a) / rate, env = std::exp(-ts * 6.0);
      double ph = double(i) / rate;
      if (!rest) mix[i] += 0.28 * env * (std::sin(2 * kPi * mel * ph) + 0.3 * std::sin(4 * kPi * mel * ph));
      // The bass is a square wave taken from the sign of a sine.
      double sq = std::sin(2 * kPi * bass * ph) > 0 ? 1.0 : -1.0;
      mix[i] += 0.12 * sq * std::exp(-ts * 2.0);
      // On even steps, one per beat, the first 30 ms get a noise tick that fades linearly. It
      // draws from rng on every sample, so the melody that follows also depends on rate.
      if (k % 2 == 0 && ts < 0.03) mix[i] += 0.15 * (double(rng.next() >> 16) / 32768.0 - 1.0) * (1 - ts / 0.03);
    }
  }
  std::vector<int16_t> pcm(n);
  for (size_t i = 0; i < n; ++i) {
    // Short fades at both ends keep the loop point free of clicks.
    double edge = std::min(1.0, std::min(double(i), double(n - 1 - i)) / (0.005 * rate));
    pcm[i] = clip(mix[i] * edge);
  }
  return pcm;
}

std::vector<uint8_t> encode_vorbis(const std::vector<int16_t>& pcm, int rate, int serial) {
  std::vector<float> samples(pcm.size());
  // Dividing by 32768 maps the int16 range into [-1, 1).
  for (size_t i = 0; i < pcm.size(); ++i) samples[i] = pcm[i] / 32768.0f;
  return encode_vorbis_float(samples, rate, 0.3f, serial, 4096, "yeltwin demo");
}

std::vector<uint8_t> encode_vorbis_float(const std::vector<float>& pcm, int rate, float quality, int serial,
                                         size_t piece, const char* title) {
  std::vector<uint8_t> out;
#ifdef DATAGEN_HAVE_VORBIS
  vorbis_info vi;
  vorbis_info_init(&vi);
  // If mono VBR setup fails, the function returns an empty vector.
  if (vorbis_encode_init_vbr(&vi, 1, rate, quality) != 0) {
    vorbis_info_clear(&vi);
    return out;
  }
  vorbis_comment vc;
  vorbis_comment_init(&vc);
  if (title) vorbis_comment_add_tag(&vc, "TITLE", title);
  vorbis_dsp_state vd;
  vorbis_block vb;
  vorbis_analysis_init(&vd, &vi);
  vorbis_block_init(&vd, &vb);
  ogg_stream_state os;
  ogg_stream_init(&os, serial);
  ogg_packet h0, h1, h2;
  // The three header packets are flushed onto their own pages before any audio packets go in.
  vorbis_analysis_headerout(&vd, &vc, &h0, &h1, &h2);
  ogg_stream_packetin(&os, &h0);
  ogg_stream_packetin(&os, &h1);
  ogg_stream_packetin(&os, &h2);
  ogg_page og;
  auto put = [&](const ogg_page& p) {
    out.insert(out.end(), p.header, p.header + p.header_len);
    out.insert(out.end(), p.body, p.body + p.body_len);
  };
  while (ogg_stream_flush(&os, &og)) put(og);
  // A piece of 0 would never advance pos, so it is raised to 1.
  if (piece == 0) piece = 1;
  // Each piece, then the end (a write of 0), each followed by the blocks
  // the encoder can give out.
  for (size_t pos = 0;; pos += piece) {
    // Once pos reaches the end, len is 0 and the write of 0 marks end of stream. Empty input takes
    // that path on the first pass.
    size_t len = pos < pcm.size() ? std::min(piece, pcm.size() - pos) : 0;
    if (len == 0) {
      vorbis_analysis_wrote(&vd, 0);
    } else {
      float** buf = vorbis_analysis_buffer(&vd, static_cast<int>(len));
      // The stream is mono, so only channel 0 of the buffer is filled.
      std::memcpy(buf[0], pcm.data() + pos, len * sizeof(float));
      vorbis_analysis_wrote(&vd, static_cast<int>(len));
    }
    while (vorbis_analysis_blockout(&vd, &vb) == 1) {
      vorbis_analysis(&vb, nullptr);
      vorbis_bitrate_addblock(&vb);
      ogg_packet op;
      while (vorbis_bitrate_flushpacket(&vd, &op)) {
        ogg_stream_packetin(&os, &op);
        while (ogg_stream_pageout(&os, &og)) put(og);
      }
    }
    // The loop breaks only after draining the blocks that the end-of-stream write released.
    if (len == 0) break;
  }
  while (ogg_stream_flush(&os, &og)) put(og);
  ogg_stream_clear(&os);
  vorbis_block_clear(&vb);
  vorbis_dsp_clear(&vd);
  vorbis_comment_clear(&vc);
  vorbis_info_clear(&vi);
#else
  (void)pcm, (void)rate, (void)quality, (void)serial, (void)piece, (void)title;
#endif
  return out;
}

std::vector<uint8_t> encode_opus(const std::vector<int16_t>& pcm, int rate, int serial) {
  std::vector<uint8_t> out;
#ifdef DATAGEN_HAVE_OPUS
  OggOpusComments* comments = ope_comments_create();
  if (!comments) return out;
  ope_comments_add(comments, "TITLE", "yeltwin demo");
  int err = 0;
  // Pull mode: pages are fetched from the encoder below rather than passed to callbacks.
  OggOpusEnc* enc = ope_encoder_create_pull(comments, rate, 1, 0, &err);
  // If any step fails, out stays empty.
  if (enc && ope_encoder_ctl(enc, OPE_SET_SERIALNO(serial)) == OPE_OK &&
      ope_encoder_ctl(enc, OPUS_SET_BITRATE(48000)) == OPE_OK &&
      ope_encoder_write(enc, pcm.data(), static_cast<int>(pcm.size())) == OPE_OK && ope_encoder_drain(enc) == OPE_OK) {
    unsigned char* page;
    opus_int32 len;
    while (ope_encoder_get_page(enc, &page, &len, 1)) out.insert(out.end(), page, page + len);
  } else {
    out.clear();
  }
  if (enc) ope_encoder_destroy(enc);
  ope_comments_destroy(comments);
#else
  (void)pcm, (void)rate, (void)serial;
#endif
  return out;
}

std::vector<int16_t> synth_effect(int kind, double seconds, int rate) {
  const size_t n = static_cast<size_t>(seconds * rate);
  std::vector<int16_t> pcm(n);
  // Seeding from kind makes each kind's noise the same on every run.
  Lcg rng{static_cast<uint32_t>(kind) * 7919u + 17};
  double phase = 0;
  for (size_t i = 0; i < n; ++i) {
    double t = double(i) / rate, u = t / seconds, env = 1.0 - u;
    double f = 440, v = 0, noise = double(rng.next() >> 16) / 32768.0 - 1.0;
    // Only kind % 8 == 7 reaches default, where kind / 8 raises the pitch by 100 Hz per step: kind
    // 7 gives 500 Hz, kind 15 gives 600 Hz.
    switch (kind % 8) {
      case 0: f = 880 + 440 * (u > 0.5); break;                     // blip
      case 1: f = 1200 - 900 * u, v = 0.5 * noise; break;           // swish
      case 2: f = 300 + 1200 * u; break;                            // rising
      case 3: f = 660 * (1 + (int(u * 4) % 2) * 0.5); break;        // chime
      case 4: f = 120 - 60 * u, v = noise, env *= env; break;       // boom
      case 5: f = 200 + 300 * std::sin(u * 20); break;              // wobble
      case 6: f = 1600 - 1400 * u; break;                           // falling
      default: f = 500 + 100 * (kind / 8), v = 0.3 * noise; break;  // thud
    }
    // Phase accumulates the per-sample frequency, so sweeps stay continuous.
    phase += 2 * kPi * f / rate;
    double tone = std::sin(phase) > 0 ? 0.6 : -0.6;
    // Noise v replaces part of the tone: the tone is scaled by 1 - |v| and v is added.
    pcm[i] = clip(0.7 * env * (tone * (1 - std::fabs(v)) + v));
  }
  return pcm;
}

std::vector<uint8_t> encode_wav(const std::vector<int16_t>& pcm, int rate) {
  std::vector<uint8_t> out;
  auto tag = [&](const char* s) { out.insert(out.end(), s, s + 4); };
  const uint32_t data = static_cast<uint32_t>(pcm.size() * 2), bytes_per_second = static_cast<uint32_t>(rate) * 2;
  // The RIFF size is the file length minus 8, that is 36 header bytes plus the data.
  tag("RIFF"), append_le32(out, 36 + data), tag("WAVE");
  // A 16-byte fmt chunk follows, with format 1 (PCM) and one channel.
  tag("fmt "), append_le32(out, 16), append_le16(out, 1), append_le16(out, 1);
  // 2-byte frames of 16 bits follow.
  append_le32(out, static_cast<uint32_t>(rate)), append_le32(out, bytes_per_second), append_le16(out, 2),
      append_le16(out, 16);
  tag("data"), append_le32(out, data);
  // Converting to uint16 keeps the two's-complement bit pattern of negative samples.
  for (int16_t s : pcm) append_le16(out, static_cast<uint16_t>(s));
  return out;
}

}  // namespace datagen
