// Synthesises the game's sound effects and its background loop as small WAV files (22050 Hz, mono,
// 16-bit). Every sound is made from sine partials, filtered noise and envelopes, from a fixed seed,
// so that running the tool again gives the same files.
//
// Usage: soundgen OUTPUT_DIR [NAME...]   (all sounds when no name is given)
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr int RATE = 22050;
constexpr double PI = 3.14159265358979323846;
constexpr double TWO_PI = 2.0 * PI;

// A small deterministic generator (the standard distributions differ between libraries).
class Random {
 public:
  explicit Random(std::uint64_t seed) : state(seed * 0x9E3779B97F4A7C15ull + 1) {}
  double Uniform() {  // [0, 1)
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return static_cast<double>(state >> 11) / 9007199254740992.0;
  }
  double Signed() { return Uniform() * 2.0 - 1.0; }

 private:
  std::uint64_t state;
};

struct Sound {
  std::vector<double> samples;
  explicit Sound(double seconds) : samples(static_cast<std::size_t>(seconds * RATE), 0.0) {}
  std::size_t Size() const { return samples.size(); }
  double Seconds() const { return static_cast<double>(samples.size()) / RATE; }
};

// A partial of a tone: frequency ratio to the fundamental, relative amplitude, and how much faster
// than the fundamental it dies away (bells and plucks lose their upper partials first).
struct Partial {
  double ratio;
  double amp;
  double decayScale = 1.0;
};

struct Tone {
  double start = 0.0;    // seconds
  double length = 0.5;   // seconds the tone is rendered for
  double freq = 440.0;   // Hz at the start
  double freqEnd = 0.0;  // Hz at the end (0: no glide); glides exponentially
  double amp = 1.0;
  double attack = 0.005;  // seconds
  double decay = 0.2;     // exponential time constant in seconds (0: held, then released)
  double release = 0.02;  // fade at the very end of `length`
  double vibratoHz = 0.0;
  double vibratoDepth = 0.0;      // fraction of the frequency
  std::vector<Partial> partials;  // none: the fundamental alone
};

const std::vector<Partial> FUNDAMENTAL = {{1.0, 1.0}};

// Adds a tone; with `wrap` the tail runs on from the start (seamless loops).
void AddTone(Sound& out, const Tone& t, bool wrap = false) {
  const std::size_t begin = static_cast<std::size_t>(t.start * RATE);
  const std::size_t count = static_cast<std::size_t>(t.length * RATE);
  const std::vector<Partial>& partials = t.partials.empty() ? FUNDAMENTAL : t.partials;
  std::vector<double> phase(partials.size(), 0.0);
  for (std::size_t i = 0; i < count; ++i) {
    const double time = static_cast<double>(i) / RATE;
    const double progress = time / t.length;
    double f = t.freqEnd > 0.0 ? t.freq * std::pow(t.freqEnd / t.freq, progress) : t.freq;
    if (t.vibratoHz > 0.0) f *= 1.0 + t.vibratoDepth * std::sin(TWO_PI * t.vibratoHz * time);
    double env = time < t.attack ? time / t.attack : 1.0;
    const double remaining = t.length - time;
    if (remaining < t.release) env *= remaining / t.release;
    double value = 0.0;
    for (std::size_t p = 0; p < partials.size(); ++p) {
      const Partial& partial = partials[p];
      phase[p] += TWO_PI * f * partial.ratio / RATE;
      const double fall = t.decay > 0.0 ? std::exp(-time * partial.decayScale / t.decay) : 1.0;
      value += partial.amp * fall * std::sin(phase[p]);
    }
    std::size_t at = begin + i;
    if (at >= out.Size()) {
      if (!wrap) break;
      at %= out.Size();
    }
    out.samples[at] += t.amp * env * value;
  }
}

// A two-pole resonant band-pass (constant peak gain), re-tuned per sample.
class BandPass {
 public:
  double Process(double x, double centre, double q) {
    const double w = TWO_PI * std::clamp(centre, 20.0, RATE * 0.45) / RATE;
    const double alpha = std::sin(w) / (2.0 * q);
    const double a0 = 1.0 + alpha;
    const double b0 = alpha / a0, b2 = -alpha / a0;
    const double a1 = -2.0 * std::cos(w) / a0, a2 = (1.0 - alpha) / a0;
    const double y = b0 * x + b2 * x2 - a1 * y1 - a2 * y2;
    x2 = x1;
    x1 = x;
    y2 = y1;
    y1 = y;
    return y;
  }

 private:
  double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
};

class LowPass {
 public:
  double Process(double x, double cutoff) {
    const double a = 1.0 - std::exp(-TWO_PI * cutoff / RATE);
    y += a * (x - y);
    return y;
  }

 private:
  double y = 0;
};

// Filtered noise shaped by an envelope; `shape` answers (time, progress) -> (amplitude, centre Hz).
struct NoiseBand {
  double start = 0.0;
  double length = 0.3;
  double q = 1.0;
  std::uint64_t seed = 1;
  std::function<std::pair<double, double>(double, double)> shape;
};

void AddNoise(Sound& out, const NoiseBand& n) {
  Random random(n.seed);
  BandPass filter;
  const std::size_t begin = static_cast<std::size_t>(n.start * RATE);
  const std::size_t count = static_cast<std::size_t>(n.length * RATE);
  for (std::size_t i = 0; i < count && begin + i < out.Size(); ++i) {
    const double time = static_cast<double>(i) / RATE;
    const auto [amp, centre] = n.shape(time, time / n.length);
    out.samples[begin + i] += amp * filter.Process(random.Signed(), centre, n.q);
  }
}

// A soft knock: a few low partials that die quickly (wood, cardboard).
void AddKnock(Sound& out, double start, double freq, double amp, double decay) {
  Tone t;
  t.start = start;
  t.length = decay * 8.0;
  t.freq = freq;
  t.freqEnd = freq * 0.85;
  t.amp = amp;
  t.attack = 0.001;
  t.decay = decay;
  t.partials = {{1.0, 1.0}, {2.3, 0.35, 2.0}, {3.9, 0.12, 3.0}};
  AddTone(out, t);
}

// A small bright tick (latches, switches, plastic).
void AddTick(Sound& out, double start, double centre, double amp, std::uint64_t seed) {
  AddNoise(out, {start, 0.03, 4.0, seed, [=](double time, double) {
                   return std::pair{amp * std::exp(-time / 0.004), centre};
                 }});
}

double Smooth(double x) {  // 0..1 -> 0..1, with flat ends
  x = std::clamp(x, 0.0, 1.0);
  return x * x * (3.0 - 2.0 * x);
}

// Bell-like partials (inharmonic, the upper ones short).
const std::vector<Partial> BELL = {{1.0, 1.0}, {2.0, 0.35, 1.6}, {2.76, 0.25, 2.2}, {5.4, 0.08, 3.5}};
// A mellow electric-piano-like timbre.
const std::vector<Partial> KEYS = {{1.0, 1.0}, {2.0, 0.28, 1.8}, {3.0, 0.08, 2.6}, {4.0, 0.04, 3.5}};

double Note(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

// ---- the sounds -------------------------------------------------------------------------------

Sound Click() {
  Sound s(0.08);
  Tone t;
  t.length = 0.06;
  t.freq = 1400;
  t.freqEnd = 1100;
  t.attack = 0.0008;
  t.decay = 0.008;
  t.partials = {{1.0, 1.0}, {2.4, 0.25, 2.0}};
  AddTone(s, t);
  AddTick(s, 0.0, 4200, 0.25, 11);
  return s;
}

Sound Get() {
  // A rising arpeggio: the pickup chime.
  Sound s(0.85);
  const int notes[] = {84, 88, 91, 96};  // C6 E6 G6 C7
  for (int i = 0; i < 4; ++i) {
    Tone t;
    t.start = i * 0.07;
    t.length = 0.85 - t.start;
    t.freq = Note(notes[i]);
    t.amp = i == 3 ? 0.8 : 0.6;
    t.attack = 0.002;
    t.decay = 0.18;
    t.partials = BELL;
    AddTone(s, t);
  }
  return s;
}

Sound Accept() {
  // A bright rising fifth: the code was right.
  Sound s(0.9);
  const double starts[] = {0.0, 0.12};
  const int notes[] = {79, 86};  // G5, D6
  for (int i = 0; i < 2; ++i) {
    for (int octave : {0, 12}) {
      Tone t;
      t.start = starts[i];
      t.length = 0.9 - t.start;
      t.freq = Note(notes[i] + octave);
      t.amp = octave == 0 ? 0.7 : 0.25;
      t.attack = 0.003;
      t.decay = i == 0 ? 0.12 : 0.25;
      t.partials = BELL;
      AddTone(s, t);
    }
  }
  return s;
}

Sound Reject() {
  // A low double buzz: the code was wrong.
  Sound s(0.42);
  for (double start : {0.0, 0.2}) {
    Tone t;
    t.start = start;
    t.length = 0.16;
    t.freq = 130;
    t.freqEnd = 118;
    t.attack = 0.006;
    t.decay = 0.0;
    t.release = 0.04;
    t.partials = {{1.0, 1.0}, {3.0, 0.33}, {5.0, 0.2}, {7.0, 0.12}, {9.0, 0.07}};
    AddTone(s, t);
  }
  return s;
}

Sound AirConditioner() {
  // The unit starting: a fan spinning up with a mains hum, then a steady whir that fades.
  Sound s(1.6);
  AddNoise(s, {0.0, 1.6, 0.9, 21, [](double, double p) {
                 const double env = Smooth(p / 0.35) * (1.0 - Smooth((p - 0.7) / 0.3));
                 return std::pair{0.6 * env, 300.0 + 500.0 * Smooth(p / 0.5)};
               }});
  Tone hum;
  hum.length = 1.6;
  hum.freq = 90;
  hum.freqEnd = 120;
  hum.amp = 0.25;
  hum.attack = 0.3;
  hum.decay = 0.0;
  hum.release = 0.5;
  hum.partials = {{1.0, 1.0}, {2.0, 0.5}, {3.0, 0.2}};
  AddTone(s, hum);
  AddTick(s, 0.0, 2500, 0.5, 22);  // the relay
  return s;
}

Sound Card() {
  // A card flicked down: a papery swish and a light slap.
  Sound s(0.22);
  AddNoise(s, {0.0, 0.12, 1.2, 31, [](double, double p) {
                 return std::pair{0.5 * std::sin(PI * p), 2500.0 + 2500.0 * p};
               }});
  AddNoise(s, {0.11, 0.1, 1.5, 32, [](double time, double) {
                 return std::pair{0.9 * std::exp(-time / 0.012), 1800.0};
               }});
  return s;
}

Sound Drawer() {
  // Wood sliding on wood, then the drawer stops against its runner.
  Sound s(0.55);
  AddNoise(s, {0.0, 0.42, 2.0, 41, [](double time, double p) {
                 const double grain = 0.7 + 0.3 * std::sin(TWO_PI * 23.0 * time);
                 return std::pair{0.6 * std::sin(PI * p) * grain, 500.0 + 250.0 * p};
               }});
  AddKnock(s, 0.4, 110, 0.9, 0.05);
  AddTick(s, 0.4, 1500, 0.25, 42);
  return s;
}

Sound EntranceDoor() {
  // A door creaking open: stick-slip pulses through the wood's resonances, and the air moving.
  Sound s(1.3);
  AddTick(s, 0.0, 1800, 0.5, 51);  // the latch
  Random random(52);
  BandPass body, bright;
  double phase = 0.0;
  const std::size_t begin = static_cast<std::size_t>(0.08 * RATE);
  const std::size_t count = static_cast<std::size_t>(0.95 * RATE);
  for (std::size_t i = 0; i < count; ++i) {
    const double p = static_cast<double>(i) / count;
    const double rate = 45.0 + 35.0 * std::sin(PI * p * 1.3) + 6.0 * random.Signed();
    phase += rate / RATE;
    double pulse = 0.0;
    if (phase >= 1.0) {
      phase -= 1.0;
      pulse = 1.0;
    }
    const double env = std::sin(PI * p) * (0.8 + 0.2 * std::sin(TWO_PI * 3.0 * p));
    const double x = pulse * env;
    s.samples[begin + i] += 0.9 * body.Process(x, 620.0 + 120.0 * p, 9.0) + 0.45 * bright.Process(x, 1450.0, 12.0);
  }
  AddNoise(s, {0.1, 1.15, 0.7, 53, [](double, double p) { return std::pair{0.18 * std::sin(PI * p), 400.0}; }});
  return s;
}

Sound OpenBox() {
  // A catch springs, and a lid swings up.
  Sound s(0.45);
  AddTick(s, 0.0, 3000, 0.6, 61);
  AddKnock(s, 0.02, 240, 0.5, 0.03);
  AddNoise(s, {0.05, 0.25, 1.5, 62, [](double, double p) {
                 return std::pair{0.25 * std::sin(PI * p), 900.0 + 600.0 * p};
               }});
  AddKnock(s, 0.3, 160, 0.6, 0.04);
  return s;
}

Sound OpenCover() {
  // A plastic cover: two snaps.
  Sound s(0.22);
  AddTick(s, 0.0, 3800, 0.8, 71);
  AddKnock(s, 0.0, 700, 0.25, 0.012);
  AddTick(s, 0.08, 3200, 0.55, 72);
  AddKnock(s, 0.08, 600, 0.2, 0.012);
  return s;
}

Sound PaintDoor() {
  // A wet brush stroke: bristles dragging through paint, with a sticky, slightly gurgling body.
  Sound s(0.75);
  Random wobble(81);
  double w = 0.0;
  AddNoise(s, {0.0, 0.72, 1.4, 82, [&](double time, double p) {
                 w += (wobble.Signed() * 0.5 - w) * 0.002;  // slow random pressure
                 const double stroke = Smooth(p / 0.15) * (1.0 - Smooth((p - 0.7) / 0.3));
                 const double wet = 0.75 + 0.25 * std::sin(TWO_PI * 17.0 * time + 3.0 * w);
                 return std::pair{0.8 * stroke * wet, 1100.0 + 500.0 * std::sin(PI * p) + 300.0 * w};
               }});
  AddNoise(s, {0.0, 0.72, 3.0, 83, [](double, double p) {
                 return std::pair{0.3 * std::sin(PI * p), 350.0 + 100.0 * p};
               }});
  return s;
}

Sound Put() {
  Sound s(0.22);
  AddKnock(s, 0.0, 190, 0.9, 0.025);
  AddTick(s, 0.0, 1200, 0.2, 91);
  return s;
}

Sound PutHeavy() {
  // Something heavy set down and shifted a little.
  Sound s(0.5);
  AddKnock(s, 0.0, 75, 1.0, 0.06);
  AddKnock(s, 0.0, 130, 0.5, 0.035);
  AddNoise(s, {0.03, 0.3, 1.0, 101, [](double, double p) { return std::pair{0.25 * (1.0 - p) * (1.0 - p), 350.0}; }});
  return s;
}

Sound PutLight() {
  Sound s(0.14);
  AddKnock(s, 0.0, 900, 0.6, 0.01);
  AddTick(s, 0.0, 2600, 0.3, 111);
  return s;
}

Sound Remote() {
  // A remote control's two short beeps.
  Sound s(0.3);
  for (double start : {0.0, 0.13}) {
    Tone t;
    t.start = start;
    t.length = 0.07;
    t.freq = 2093;  // C7
    t.amp = 0.6;
    t.attack = 0.003;
    t.decay = 0.0;
    t.release = 0.01;
    t.partials = {{1.0, 1.0}, {3.0, 0.1}};
    AddTone(s, t);
  }
  return s;
}

Sound Screw() {
  // A screw turning out: a quick run of tiny metallic clicks that slows down.
  Sound s(0.7);
  Random random(121);
  double at = 0.0;
  int i = 0;
  while (at < 0.6) {
    const double amp = 0.35 + 0.25 * random.Uniform();
    AddTick(s, at, 2600.0 + 900.0 * random.Uniform(), amp, 122 + static_cast<std::uint64_t>(i));
    AddKnock(s, at, 1300.0, amp * 0.25, 0.006);
    at += 0.035 + 0.03 * at + 0.01 * random.Uniform();
    ++i;
  }
  return s;
}

Sound Spray() {
  // A spray can: the valve clicks, and a bright hiss with a little flutter.
  Sound s(0.85);
  AddTick(s, 0.0, 2000, 0.4, 131);
  NoiseBand hiss{0.02, 0.8, 0.6, 132, [](double time, double p) {
                   const double env = Smooth(p / 0.05) * (1.0 - Smooth((p - 0.78) / 0.22));
                   return std::pair{0.8 * env * (0.9 + 0.1 * std::sin(TWO_PI * 9.0 * time)), 6500.0};
                 }};
  AddNoise(s, hiss);
  return s;
}

Sound Switch() {
  // A light switch: a crisp tick over a small plastic body.
  Sound s(0.1);
  AddTick(s, 0.0, 4500, 0.8, 141);
  AddKnock(s, 0.0, 380, 0.45, 0.01);
  return s;
}

Sound Tube() {
  // A paint tube squeezed: a soft squelch that falls in pitch.
  Sound s(0.45);
  AddNoise(s, {0.0, 0.42, 6.0, 151, [](double time, double p) {
                 const double gurgle = 0.6 + 0.4 * std::sin(TWO_PI * 28.0 * time);
                 return std::pair{1.2 * std::sin(PI * p) * gurgle, 1300.0 * std::pow(0.3, p)};
               }});
  return s;
}

Sound Unlock() {
  // A key turning in a lock: a small click, then the bolt with a metallic ring.
  Sound s(0.5);
  AddTick(s, 0.0, 3000, 0.4, 161);
  AddTick(s, 0.16, 2600, 0.8, 162);
  Tone ring;
  ring.start = 0.16;
  ring.length = 0.34;
  ring.freq = 1900;
  ring.amp = 0.25;
  ring.attack = 0.001;
  ring.decay = 0.05;
  ring.partials = {{1.0, 1.0}, {1.93, 0.6, 1.4}, {3.1, 0.3, 2.0}};
  AddTone(s, ring);
  AddKnock(s, 0.16, 420, 0.4, 0.02);
  return s;
}

Sound Water() {
  // Something dipped in water: a splash and a few bubbles.
  Sound s(0.7);
  AddNoise(s, {0.0, 0.25, 0.8, 171, [](double time, double) {
                 return std::pair{0.5 * std::exp(-time / 0.05), 1200.0};
               }});
  const double starts[] = {0.03, 0.14, 0.27, 0.36};
  const double pitches[] = {420, 560, 380, 700};
  for (int i = 0; i < 4; ++i) {
    Tone bubble;
    bubble.start = starts[i];
    bubble.length = 0.08;
    bubble.freq = pitches[i];
    bubble.freqEnd = pitches[i] * 2.2;
    bubble.amp = 0.5 - 0.08 * i;
    bubble.attack = 0.002;
    bubble.decay = 0.03;
    AddTone(s, bubble);
  }
  return s;
}

Sound RoomTheme() {
  // A gentle loop: soft keys over a slow four-chord round, 76 beats a minute, 4 bars. Notes that ring
  // past the end continue at the start, so the loop has no seam.
  const double beat = 60.0 / 76.0;
  const int bars = 4;
  Sound s(beat * 4 * bars);
  // Fmaj7, Em7, Dm7, Cmaj7: bass note and the chord's upper notes.
  const int bass[] = {41, 40, 38, 36};
  const std::vector<int> chords[] = {{65, 69, 72, 76}, {64, 67, 71, 74}, {62, 65, 69, 72}, {60, 64, 67, 71}};
  const int arpeggio[] = {0, 1, 2, 3, 2, 1, 2, 3};  // eighth notes through the chord
  const int melody[] = {81, -1, 79, 76, 79, -1, 76, 74, 77, -1, 76, 72, 74, -1, 71, -1};
  for (int bar = 0; bar < bars; ++bar) {
    const int chord = bar % 4;
    const double barStart = bar * 4 * beat;
    Tone pad;
    pad.start = barStart;
    pad.length = 4 * beat + 0.6;
    pad.freq = Note(bass[chord]);
    pad.amp = 0.22;
    pad.attack = 0.25;
    pad.decay = 2.5;
    pad.release = 0.6;
    pad.partials = {{1.0, 1.0}, {2.0, 0.3}, {3.0, 0.08}};
    AddTone(s, pad, true);
    for (int step = 0; step < 8; ++step) {
      Tone key;
      key.start = barStart + step * beat / 2;
      key.length = 1.6;
      key.freq = Note(chords[chord][static_cast<std::size_t>(arpeggio[step])]);
      key.amp = step % 2 == 0 ? 0.14 : 0.1;
      key.attack = 0.004;
      key.decay = 0.45;
      key.release = 0.3;
      key.partials = KEYS;
      AddTone(s, key, true);
    }
    for (int q = 0; q < 4; ++q) {
      const int note = melody[(bar * 4 + q) % 16];
      if (note < 0) continue;
      Tone lead;
      lead.start = barStart + q * beat;
      lead.length = beat * 1.8;
      lead.freq = Note(note);
      lead.amp = 0.2;
      lead.attack = 0.01;
      lead.decay = 0.7;
      lead.release = 0.4;
      lead.vibratoHz = 5.0;
      lead.vibratoDepth = 0.003;
      lead.partials = BELL;
      AddTone(s, lead, true);
    }
  }
  return s;
}

struct Recipe {
  Sound (*make)();
  double peak;  // loudness of the finished sound, as a fraction of full scale
  bool loop;
};

const std::map<std::string, Recipe>& Recipes() {
  static const std::map<std::string, Recipe> recipes = {
      {"Accept", {Accept, 0.7, false}},
      {"AirConditioner", {AirConditioner, 0.55, false}},
      {"Card", {Card, 0.55, false}},
      {"Click", {Click, 0.5, false}},
      {"Drawer", {Drawer, 0.65, false}},
      {"EntranceDoor", {EntranceDoor, 0.65, false}},
      {"Get", {Get, 0.65, false}},
      {"OpenBox", {OpenBox, 0.65, false}},
      {"OpenCover", {OpenCover, 0.55, false}},
      {"PaintDoor", {PaintDoor, 0.6, false}},
      {"Put", {Put, 0.65, false}},
      {"PutHeavy", {PutHeavy, 0.75, false}},
      {"PutLight", {PutLight, 0.55, false}},
      {"Remote", {Remote, 0.3, false}},
      {"Screw", {Screw, 0.5, false}},
      {"Spray", {Spray, 0.45, false}},
      {"Switch", {Switch, 0.6, false}},
      {"Tube", {Tube, 0.6, false}},
      {"Unlock", {Unlock, 0.65, false}},
      {"Water", {Water, 0.6, false}},
      {"Reject", {Reject, 0.4, false}},
      {"RoomTheme", {RoomTheme, 0.45, true}},
  };
  return recipes;
}

// Scales to the wanted peak; effects get short fades so that they neither start nor end on a click
// (a loop must not: its ends meet).
std::vector<std::int16_t> Finish(Sound sound, const Recipe& recipe) {
  double peak = 0.0;
  for (double v : sound.samples) peak = std::max(peak, std::abs(v));
  const double gain = peak > 0.0 ? recipe.peak / peak : 0.0;
  const std::size_t fade = static_cast<std::size_t>(0.003 * RATE);
  std::vector<std::int16_t> out(sound.Size());
  for (std::size_t i = 0; i < sound.Size(); ++i) {
    double v = sound.samples[i] * gain;
    if (!recipe.loop) {
      const std::size_t fromEnd = sound.Size() - 1 - i;
      if (i < fade) v *= static_cast<double>(i) / fade;
      if (fromEnd < fade * 4) v *= static_cast<double>(fromEnd) / (fade * 4);
    }
    out[i] = static_cast<std::int16_t>(std::lround(std::clamp(v, -1.0, 1.0) * 32767.0));
  }
  return out;
}

bool WriteWav(const std::filesystem::path& file, const std::vector<std::int16_t>& samples) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  auto u32 = [&](std::uint32_t v) {
    const char b[4] = {char(v & 0xFF), char((v >> 8) & 0xFF), char((v >> 16) & 0xFF), char((v >> 24) & 0xFF)};
    out.write(b, 4);
  };
  auto u16 = [&](std::uint16_t v) {
    const char b[2] = {char(v & 0xFF), char((v >> 8) & 0xFF)};
    out.write(b, 2);
  };
  const std::uint32_t dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
  out.write("RIFF", 4);
  u32(36 + dataBytes);
  out.write("WAVEfmt ", 8);
  u32(16);
  u16(1);  // PCM
  u16(1);  // mono
  u32(RATE);
  u32(RATE * 2);
  u16(2);
  u16(16);
  out.write("data", 4);
  u32(dataBytes);
  for (std::int16_t v : samples) u16(static_cast<std::uint16_t>(v));
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s OUTPUT_DIR [NAME...]\nsounds:", argv[0]);
    for (const auto& [name, recipe] : Recipes()) std::fprintf(stderr, " %s", name.c_str());
    std::fprintf(stderr, "\n");
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  std::vector<std::string> names;
  for (int i = 2; i < argc; ++i) names.emplace_back(argv[i]);
  if (names.empty()) {
    for (const auto& [name, recipe] : Recipes()) names.push_back(name);
  }
  int failures = 0;
  for (const std::string& name : names) {
    auto it = Recipes().find(name);
    if (it == Recipes().end()) {
      std::fprintf(stderr, "soundgen: no sound named %s\n", name.c_str());
      ++failures;
      continue;
    }
    const auto samples = Finish(it->second.make(), it->second);
    const auto file = dir / (name + ".wav");
    if (!WriteWav(file, samples)) {
      std::fprintf(stderr, "soundgen: cannot write %s\n", file.c_str());
      ++failures;
      continue;
    }
    std::printf("%-16s %6.2f s  %s\n", name.c_str(), static_cast<double>(samples.size()) / RATE, file.c_str());
  }
  return failures == 0 ? 0 : 1;
}
