// The SDL_mixer backend on SDL's dummy audio driver: clips, sources, music and mute.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

#include "app/frontend/MixerAudio.h"
#include "tests/support/TestHost.h"

namespace {

// A mono 16-bit WAV of a short tone.
void WriteWav(const std::filesystem::path& file, double seconds) {
  // Two bytes per sample: 2.0 seconds give 44100 samples and 88200 bytes of data.
  const uint32_t rate = 22050, samples = static_cast<uint32_t>(rate * seconds), bytes = samples * 2;
  std::ofstream out(file, std::ios::binary);
  // Numbers go out in the machine's own byte order. WAV wants them little-endian, so this writer
  // fits little-endian machines.
  auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  out.write("RIFF", 4);
  // The RIFF size leaves out its own 8 bytes: 4 for "WAVE", 24 for the format chunk and 8 for the
  // data chunk's header make 36.
  u32(36 + bytes);
  out.write("WAVEfmt ", 8);
  u32(16);
  u16(1);
  u16(1);
  u32(rate);
  u32(rate * 2);
  u16(2);
  u16(16);
  out.write("data", 4);
  u32(bytes);
  // The sign changes every 25 samples, so a period is 50 samples and the tone a square wave of
  // 22050 / 50 = 441 Hz.
  for (uint32_t i = 0; i < samples; ++i) u16(static_cast<uint16_t>((i / 25) % 2 ? 8000 : -8000));
}

// What the device is given, as the dummy driver's thread mixes it: counts of mixed buffers that carry
// sound and that are silent (the post-mix hook sees music and channels together).
struct Heard {
  std::atomic<int> loud{0}, silent{0};
  static void PostMix(void* self, Uint8* stream, int len) {
    auto* h = static_cast<Heard*>(self);
    const auto* s = reinterpret_cast<const int16_t*>(stream);
    bool any = false;
    for (int i = 0; i < len / 2 && !any; ++i) any = s[i] > 100 || s[i] < -100;
    (any ? h->loud : h->silent)++;
  }
  void Reset() { loud = 0, silent = 0; }
};

// Waits (bounded generously) until the condition holds.
template <class F>
bool WaitFor(F&& done) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

class Mixer : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
    std::string error;
    audio = frontend::MixerAudio::Open(error);
    ASSERT_NE(audio, nullptr) << error;
    clipFile = host.dataDir() / "tone.wav";
    WriteWav(clipFile, 2.0);
  }
  void TearDown() override {
    Mix_SetPostMix(nullptr, nullptr);
    audio.reset();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  testing_support::TestHost host;
  std::unique_ptr<frontend::MixerAudio> audio;
  std::filesystem::path clipFile;
  Heard heard;
  // Mixed buffers of ~23 ms (1024 frames at 44.1 kHz).
  void Listen() {
    heard.Reset();
    Mix_SetPostMix(&Heard::PostMix, &heard);
  }
};

TEST_F(Mixer, LoadsClipsAndRefusesMissingOrBrokenFiles) {
  EXPECT_EQ(audio->LoadClip(clipFile), 0);
  // Loading the same file again gives a new number; clips are not shared by path.
  EXPECT_EQ(audio->LoadClip(clipFile), 1);
  EXPECT_EQ(audio->LoadClip(host.dataDir() / "none.wav"), -1);
  std::ofstream(host.dataDir() / "broken.wav") << "not a sound";
  EXPECT_EQ(audio->LoadClip(host.dataDir() / "broken.wav"), -1);
  EXPECT_EQ(host.CountLog("audio: cannot load", engine::LogLevel::Warning), 2);
  audio->PlayClip(-1, 1);  // unknown clips are ignored
  audio->PlayClip(7, 1);
}

// Loading only checks a clip; its samples are decoded on its first play, which is heard at once, and kept
// for the next plays. Clips of the same file share them.
TEST_F(Mixer, AnEffectIsDecodedOnItsFirstPlayAndHeardAtOnce) {
  const auto other = host.dataDir() / "other.wav";
  WriteWav(other, 0.5);
  const int tone = audio->LoadClip(clipFile), again = audio->LoadClip(clipFile),
            never = audio->LoadClip(other);
  ASSERT_GE(tone, 0);
  ASSERT_GE(again, 0);
  ASSERT_GE(never, 0);
  EXPECT_EQ(audio->decodedClipBytes(), 0u) << "decoded before any play";
  Listen();
  audio->PlayClip(tone, 1);
  // Two seconds in the device's format: 44.1 kHz, two channels of 16 bits.
  const size_t toneBytes = 2 * 44100 * 2 * 2;
  EXPECT_EQ(audio->decodedClipBytes(), toneBytes);
  EXPECT_TRUE(WaitFor([&] { return heard.loud >= 3; })) << heard.loud << " loud buffers";
  const int source = audio->CreateSource();
  audio->PlayOnSource(source, again, 1);
  EXPECT_TRUE(audio->IsSourcePlaying(source));
  audio->PlayClip(tone, 1);
  EXPECT_EQ(audio->decodedClipBytes(), toneBytes)
      << "decoded again for a later play or a clip of the same file";
}

// A clip whose file goes between its load and its first play plays nothing, and says so once.
TEST_F(Mixer, AnEffectThatCannotBeDecodedAtItsFirstPlayIsSilentAndLoggedOnce) {
  const auto gone = host.dataDir() / "gone.wav";
  WriteWav(gone, 0.5);
  const int clip = audio->LoadClip(gone);
  ASSERT_GE(clip, 0);
  std::filesystem::remove(gone);
  Listen();
  audio->PlayClip(clip, 1);
  const int source = audio->CreateSource();
  audio->PlayOnSource(source, clip, 1);
  EXPECT_FALSE(audio->IsSourcePlaying(source));
  ASSERT_TRUE(WaitFor([&] { return heard.silent >= 10; }));
  EXPECT_EQ(heard.loud, 0);
  EXPECT_EQ(host.CountLog("audio: cannot decode '" + gone.string() + "'", engine::LogLevel::Warning), 1);
  EXPECT_EQ(audio->decodedClipBytes(), 0u);
}

TEST_F(Mixer, SourcesPlayOneClipAtATime) {
  int clip = audio->LoadClip(clipFile);
  int a = audio->CreateSource(), b = audio->CreateSource();
  EXPECT_NE(a, b);
  EXPECT_FALSE(audio->IsSourcePlaying(a));
  audio->PlayOnSource(a, clip, 0.5f);
  EXPECT_TRUE(audio->IsSourcePlaying(a));
  EXPECT_FALSE(audio->IsSourcePlaying(b));
  EXPECT_FALSE(audio->IsSourcePlaying(99));
  // Effects never take a source's channel.
  for (int i = 0; i < frontend::MixerAudio::kEffectChannels + 4; ++i) audio->PlayClip(clip, 1);
  // The loop starts four more effects than there are effect channels. Source b has played nothing,
  // so if an effect had spilled onto its channel, it would now report playing.
  EXPECT_FALSE(audio->IsSourcePlaying(b));
}

TEST_F(Mixer, MusicPlaysStopsAndKeepsItsFile) {
  EXPECT_TRUE(audio->PlayMusic(clipFile, true));
  EXPECT_TRUE(audio->IsMusicPlaying());
  EXPECT_EQ(audio->CurrentMusic(), clipFile);
  EXPECT_TRUE(audio->PlayMusic(clipFile, true)) << "the same music again keeps playing";
  audio->StopMusic();
  EXPECT_FALSE(audio->IsMusicPlaying());
  // The file is remembered only until the music is stopped.
  EXPECT_TRUE(audio->CurrentMusic().empty());
  EXPECT_FALSE(audio->PlayMusic(host.dataDir() / "none.ogg", true));
}

TEST_F(Mixer, MuteSilencesWithoutStopping) {
  int clip = audio->LoadClip(clipFile);
  int src = audio->CreateSource();
  audio->PlayOnSource(src, clip, 1);
  audio->PlayMusic(clipFile, true);
  audio->SetMasterMute(true);
  EXPECT_TRUE(audio->muted());
  // In SDL_mixer a volume of -1 only asks for the current value, so these checks change nothing.
  EXPECT_EQ(Mix_MasterVolume(-1), 0);
  EXPECT_EQ(Mix_VolumeMusic(-1), 0);
  // The clip lasts 2 seconds, so it cannot have run out by itself between the start and this
  // check.
  EXPECT_TRUE(audio->IsSourcePlaying(src));
  EXPECT_TRUE(audio->IsMusicPlaying());
  audio->SetMasterMute(false);
  EXPECT_EQ(Mix_MasterVolume(-1), MIX_MAX_VOLUME);
  EXPECT_EQ(Mix_VolumeMusic(-1), MIX_MAX_VOLUME);
}

TEST_F(Mixer, LoopedMusicIsHeardPastItsEndAndMuteSilencesIt) {
  const auto music = host.dataDir() / "short.wav";
  WriteWav(music, 0.2);
  Listen();
  ASSERT_TRUE(audio->PlayMusic(music, true));
  // 0.2 s is about 9 buffers: thirty loud ones mean it started again from the top.
  EXPECT_TRUE(WaitFor([&] { return heard.loud >= 30; })) << heard.loud << " loud buffers";
  EXPECT_TRUE(audio->IsMusicPlaying());
  audio->SetMasterMute(true);
  heard.Reset();
  EXPECT_TRUE(WaitFor([&] { return heard.silent >= 10; }));
  heard.Reset();
  EXPECT_TRUE(WaitFor([&] { return heard.silent >= 10; }));
  EXPECT_EQ(heard.loud, 0) << "muted music is silent";
  EXPECT_TRUE(audio->IsMusicPlaying());
  audio->SetMasterMute(false);
  heard.Reset();
  EXPECT_TRUE(WaitFor([&] { return heard.loud >= 5; }));
}

TEST_F(Mixer, MusicPlayedOnceEndsAndFallsSilent) {
  const auto music = host.dataDir() / "short.wav";
  WriteWav(music, 0.2);
  Listen();
  ASSERT_TRUE(audio->PlayMusic(music, false));
  EXPECT_TRUE(WaitFor([&] { return !audio->IsMusicPlaying(); }));
  EXPECT_GE(heard.loud, 1);
  heard.Reset();
  EXPECT_TRUE(WaitFor([&] { return heard.silent >= 10; }));
  EXPECT_EQ(heard.loud, 0);
}

// The music is read into memory whole when it starts and played from there, not from its file: the file
// changing underneath (an update writing the assets) does not reach the speaker.
TEST_F(Mixer, MusicPlaysFromMemoryWhenItsFileChangesUnderneath) {
  const auto music = host.dataDir() / "long.wav";
  WriteWav(music, 10.0);
  Listen();
  ASSERT_TRUE(audio->PlayMusic(music, true));
  ASSERT_TRUE(WaitFor([&] { return heard.loud >= 3; }));
  {
    // The same length of silence written over it in place.
    std::fstream f(music, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(44);
    const std::string zeros(22050 * 2 * 10, '\0');
    f.write(zeros.data(), static_cast<std::streamsize>(zeros.size()));
  }
  heard.Reset();
  ASSERT_TRUE(WaitFor([&] { return heard.loud + heard.silent >= 60; }));  // ~1.4 s more
  EXPECT_EQ(heard.silent, 0) << "the music went silent with its file";
  EXPECT_TRUE(audio->IsMusicPlaying());
}

// The start holds the music's decode until the first screen is drawn: a track asked for meanwhile plays
// silence, is heard once the hold ends, and one stopped while held is never decoded.
TEST_F(Mixer, MusicAskedForWhileDecodingIsHeldIsHeardOnceTheHoldEnds) {
  const auto music = host.dataDir() / "short.wav";
  WriteWav(music, 0.2);
  Listen();
  audio->HoldMusicDecoding(true);
  ASSERT_TRUE(audio->PlayMusic(music, true));
  EXPECT_TRUE(audio->IsMusicPlaying());
  ASSERT_TRUE(WaitFor([&] { return heard.silent >= 10; }));
  EXPECT_EQ(heard.loud, 0) << "decoded while held";
  audio->HoldMusicDecoding(false);
  EXPECT_TRUE(WaitFor([&] { return heard.loud >= 5; })) << heard.loud << " loud buffers";

  audio->HoldMusicDecoding(true);
  ASSERT_TRUE(audio->PlayMusic(host.dataDir() / "tone.wav", true));
  audio->StopMusic();
  EXPECT_FALSE(audio->IsMusicPlaying());
  audio->HoldMusicDecoding(false);
  heard.Reset();
  ASSERT_TRUE(WaitFor([&] { return heard.silent >= 10; }));
  EXPECT_EQ(heard.loud, 0) << "a track stopped while held was played";
}

}  // namespace
