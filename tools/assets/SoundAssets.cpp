#include "tools/assets/SoundAssets.h"

#include <cstdio>
#include <vector>

#include "tools/assets/AssetPaths.h"

namespace tools::assets {
namespace {

// One effect: sox voices (one channel each, mixed down by the effects), then the sox effects chain.
struct EffectRecipe {
  const char* file;
  int voices;
  std::vector<std::string> chain;  // everything after the output file
};

// Short, soft and in one key (C major pentatonic), so effects that follow each other never clash.
std::vector<EffectRecipe> EffectRecipes() {
  return {
      // A bright two-note chime when a pair is matched.
      {"match.mp3",
       3,
       {"synth",
        "0.55",
        "pluck",
        "E5",
        "pluck",
        "B5",
        "sine",
        "E6",
        "fade",
        "q",
        "0.002",
        "0.55",
        "0.4",
        "delay",
        "0",
        "0.06",
        "0.06",
        "remix",
        "1v0.5,2v0.5,3v0.12",
        "pad",
        "0",
        "0.2",
        "reverb",
        "25",
        "norm",
        "-4"}},
      // A light wooden tap when a tile is picked.
      {"pickup.mp3",
       2,
       {"synth", "0.09", "pluck", "G5", "pinknoise", "remix", "1v0.8,2v0.2", "highpass", "300", "fade", "q",
        "0.001", "0.09", "0.07", "norm", "-6"}},
      // A soft rising pop as a dialog opens.
      {"se_blockani.wav",
       2,
       {"synth", "0.25", "sine", "320/960", "pluck", "G5", "fade", "h", "0.02", "0.25", "0.12", "delay", "0",
        "0.1", "remix", "1v0.5,2v0.5", "norm", "-7"}},
      // A low knock as tiles settle.
      {"se_blockdown.wav",
       2,
       {"synth", "0.14", "pluck", "C4", "brownnoise", "remix", "1v0.8,2v0.25", "lowpass", "2400", "fade", "q",
        "0.001", "0.14", "0.11", "norm", "-6"}},
      // A quick rising flutter of plucks when the tiles are shuffled back.
      {"se_blockreset.wav", 5, {"synth", "0.18", "pluck", "C5", "pluck", "E5", "pluck", "D5",
                                "pluck", "G5",   "pluck", "A5", "delay", "0",  "0.05",  "0.1",
                                "0.15",  "0.2",  "remix", "-",  "norm",  "-5"}},
      // A light lift.
      {"se_blockup.wav",
       2,
       {"synth", "0.12", "pluck", "D5", "sine", "600/900", "remix", "1v0.75,2v0.2", "fade", "q", "0.002",
        "0.12", "0.09", "norm", "-6"}},
      // A gentle falling "no" for a wrong pair.
      {"se_blockwrong.wav", 2, {"synth", "0.16",  "triangle", "E4",   "triangle", "C4", "fade",
                                "q",     "0.005", "0.16",     "0.1",  "delay",    "0",  "0.12",
                                "remix", "-",     "lowpass",  "1800", "norm",     "-6"}},
      // A short soft click for buttons.
      {"se_btnclick.wav",
       2,
       {"synth", "0.06", "pluck", "C6", "sine", "1400", "remix", "1v0.7,2v0.25", "fade", "q", "0.001", "0.06",
        "0.05", "highpass", "400", "norm", "-8"}},
      // A rising arpeggio as the level-clear dialog pops up.
      {"se_clearpopup.wav", 4, {"synth", "0.6", "pluck", "C5",  "pluck",  "E5",   "pluck", "G5",
                                "pluck", "C6",  "delay", "0",   "0.08",   "0.16", "0.24",  "remix",
                                "-",     "pad", "0",     "0.3", "reverb", "40",   "norm",  "-3"}},
      // Sparkling bells for the daily reward.
      {"se_dailyreward.wav", 5, {"synth", "0.9",   "sine", "G5",   "sine",   "C6",   "sine",  "E6",
                                 "sine",  "G6",    "sine", "C7",   "fade",   "l",    "0.003", "0.9",
                                 "0.85",  "delay", "0",    "0.07", "0.14",   "0.21", "0.28",  "remix",
                                 "-",     "pad",   "0",    "0.4",  "reverb", "50",   "norm",  "-4"}},
      // Two rising bell notes when hints are gained.
      {"se_gethint.wav", 2, {"synth", "0.5", "sine", "G5",     "sine", "D6",   "fade",  "l",
                             "0.003", "0.5", "0.46", "delay",  "0",    "0.1",  "remix", "-",
                             "pad",   "0",   "0.2",  "reverb", "30",   "norm", "-4"}},
      // A soft shimmer as a hint appears.
      {"se_hintin.wav",
       2,
       {"synth", "0.45", "sine", "E6", "sine", "B6", "tremolo", "18", "40", "fade", "h", "0.05", "0.45",
        "0.3", "remix", "1v0.6,2v0.4", "norm", "-8"}},
      // A small brass fanfare for a finished pack.
      {"se_packageclear.wav",
       6,
       {"synth",    "0.9",   "sawtooth", "G4",     "sawtooth", "C5",   "sawtooth", "E5",   "sawtooth", "G5",
        "sawtooth", "C6",    "sine",     "C4",     "lowpass",  "2000", "fade",     "q",    "0.01",     "0.9",
        "0.5",      "delay", "0",        "0.13",   "0.26",     "0.39", "0.39",     "0.39", "remix",    "-",
        "pad",      "0",     "0.5",      "reverb", "40",       "norm", "-3"}},
      // A marimba-like phrase for a finished task.
      {"se_questcomp.wav",
       4,
       {"synth", "0.5", "triangle", "G5",  "triangle", "A5",     "triangle", "D6",   "triangle", "G6",
        "fade",  "l",   "0.002",    "0.5", "0.48",     "delay",  "0",        "0.09", "0.18",     "0.27",
        "remix", "-",   "pad",      "0",   "0.25",     "reverb", "30",       "norm", "-4"}},
      // A coin-like sparkle for a collected reward.
      {"se_questreward.wav",
       3,
       {"synth",
        "0.45",
        "pluck",
        "B5",
        "pluck",
        "E6",
        "sine",
        "E7",
        "fade",
        "q",
        "0.002",
        "0.45",
        "0.35",
        "delay",
        "0",
        "0.07",
        "0.07",
        "remix",
        "1v0.45,2v0.45,3v0.1",
        "pad",
        "0",
        "0.2",
        "reverb",
        "30",
        "norm",
        "-4"}},
      // A magic upward sweep when a hint is used.
      {"se_usehint.wav",
       3,
       {"synth",
        "0.5",
        "sine",
        "600/2400",
        "sine",
        "900/3600",
        "pluck",
        "E6",
        "fade",
        "h",
        "0.02",
        "0.5",
        "0.3",
        "delay",
        "0",
        "0.03",
        "0.25",
        "remix",
        "1v0.4,2v0.2,3v0.5",
        "pad",
        "0",
        "0.25",
        "reverb",
        "30",
        "norm",
        "-6"}},
  };
}

std::vector<std::string> SoxNull(int voices, const std::filesystem::path& out, bool floatOut) {
  std::vector<std::string> argv{"sox", "-R", "-V1", "-r", "44100", "-c", std::to_string(voices), "-n"};
  if (floatOut)
    argv.insert(argv.end(), {"-e", "floating-point", "-b", "32"});
  else
    argv.insert(argv.end(), {"-b", "16"});
  argv.insert(argv.end(), {"-c", "1", out.string()});
  return argv;
}

void Append(std::vector<std::string>& argv, const std::vector<std::string>& more) {
  argv.insert(argv.end(), more.begin(), more.end());
}

// The music: eight bars of a soft pentatonic arpeggio over four pad chords, 25.6 s, looping seamlessly
// (the reverb tail past the end is folded back onto the start).
constexpr double kBarSeconds = 3.2;
constexpr int kBars = 8;
struct Chord {
  std::vector<std::string> pad;
  std::vector<std::vector<std::string>> bars;  // eight notes per bar
};
std::vector<Chord> MusicChords() {
  return {
      {{"C3", "G3", "E4", "A4"},
       {{"C4", "G4", "D5", "E5", "G5", "E5", "D5", "G4"}, {"C4", "G4", "E5", "G5", "A5", "G5", "E5", "D5"}}},
      {{"A2", "E3", "C4", "G4"},
       {{"A3", "E4", "C5", "D5", "E5", "D5", "C5", "E4"}, {"A3", "E4", "G4", "C5", "E5", "G5", "E5", "C5"}}},
      {{"D3", "A3", "C4", "G4"},
       {{"D4", "A4", "C5", "D5", "G5", "D5", "C5", "A4"}, {"D4", "A4", "D5", "E5", "A5", "G5", "E5", "D5"}}},
      {{"G2", "D3", "A3", "E4"},
       {{"G3", "D4", "A4", "D5", "E5", "D5", "A4", "D4"}, {"G3", "D4", "G4", "A4", "D5", "E5", "G5", "E5"}}},
  };
}

std::string Seconds(double s) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3f", s);
  return text;
}

}  // namespace

SoundAssets::SoundAssets(std::filesystem::path outDir)
    : outDir_(std::move(outDir)), soundDir_(outDir_ / kSoundDir), workDir_(outDir_ / ".sound-work") {}

bool SoundAssets::Start(std::string& error) {
  for (const char* program : {"sox", "lame"}) {
    if (!FindOnPath(program)) {
      error = std::string(program) +
              " is not installed (needed to make the sounds; on Debian: apt-get install sox libsox-fmt-base "
              "lame)";
      return false;
    }
  }
  std::filesystem::create_directories(soundDir_);
  std::filesystem::remove_all(workDir_);
  std::filesystem::create_directories(workDir_);
  for (const EffectRecipe& recipe : EffectRecipes()) {
    std::filesystem::path file = recipe.file;
    bool mp3 = file.extension() == ".mp3";
    std::filesystem::path out = mp3 ? workDir_ / file.filename().replace_extension(".wav") : soundDir_ / file;
    std::vector<std::string> argv = SoxNull(recipe.voices, out, false);
    Append(argv, recipe.chain);
    if (!runner_.Start(argv, error)) return false;
  }
  // Music parts, each placed at its start time with leading silence.
  const auto chords = MusicChords();
  for (size_t c = 0; c < chords.size(); ++c) {
    double start = c * 2 * kBarSeconds;
    std::vector<std::string> argv = SoxNull(4, workDir_ / ("pad" + std::to_string(c) + ".wav"), true);
    Append(argv, {"synth", Seconds(2 * kBarSeconds + 1.2)});
    for (const std::string& note : chords[c].pad) Append(argv, {"sine", note});
    Append(argv, {"tremolo", "0.25", "25", "fade", "h", "1.4", Seconds(2 * kBarSeconds + 1.2), "1.8", "remix",
                  "1v0.34,2v0.26,3v0.2,4v0.12", "lowpass", "1500", "pad", Seconds(start)});
    if (!runner_.Start(argv, error)) return false;
    for (size_t b = 0; b < chords[c].bars.size(); ++b) {
      double barStart = start + b * kBarSeconds;
      std::vector<std::string> arp =
          SoxNull(8, workDir_ / ("arp" + std::to_string(c * 2 + b) + ".wav"), true);
      Append(arp, {"synth", "1.6"});
      for (const std::string& note : chords[c].bars[b]) Append(arp, {"pluck", note});
      Append(arp, {"delay"});
      for (int n = 0; n < 8; ++n) arp.push_back(Seconds(n * kBarSeconds / 8));
      Append(arp, {"remix", "-", "lowpass", "3200", "pad", Seconds(barStart)});
      if (!runner_.Start(arp, error)) return false;
    }
  }
  return true;
}

bool SoundAssets::Finish(std::string& error) {
  if (!runner_.WaitAll(error)) return false;
  for (const char* name : kEffectFiles) {
    std::filesystem::path file = name;
    if (file.extension() != ".mp3") continue;
    std::filesystem::path wav = workDir_ / file.filename().replace_extension(".wav");
    if (!runner_.Start(
            {"lame", "--quiet", "--noreplaygain", "-b", "128", wav.string(), (soundDir_ / file).string()},
            error))
      return false;
  }
  // Mix the music parts, then fold the tail past the loop length back onto the start.
  const double length = kBars * kBarSeconds;
  std::vector<std::string> mix{"sox", "-R", "-V1", "-m"};
  for (int c = 0; c < kBars / 2; ++c)
    mix.push_back((workDir_ / ("pad" + std::to_string(c) + ".wav")).string());
  for (int b = 0; b < kBars; ++b) mix.push_back((workDir_ / ("arp" + std::to_string(b) + ".wav")).string());
  Append(mix, {"-e", "floating-point", "-b", "32", (workDir_ / "full.wav").string(), "pad", "0", "2.5",
               "reverb", "60", "50", "90", "gain", "-n", "-3"});
  if (!runner_.Start(mix, error) || !runner_.WaitAll(error)) return false;
  std::string full = (workDir_ / "full.wav").string(), head = (workDir_ / "head.wav").string(),
              tail = (workDir_ / "tail.wav").string();
  if (!runner_.Start({"sox", "-R", "-V1", full, head, "trim", "0", Seconds(length)}, error) ||
      !runner_.Start({"sox", "-R", "-V1", full, tail, "trim", Seconds(length)}, error) ||
      !runner_.WaitAll(error))
    return false;
  if (!runner_.Start({"sox", "-R", "-V1", "-m", "-v", "1", head, "-v", "1", tail, "-C", "4",
                      (soundDir_ / kMusicName).string(), "norm", "-9"},
                     error) ||
      !runner_.WaitAll(error))
    return false;
  std::filesystem::remove_all(workDir_);
  return true;
}

}  // namespace tools::assets
