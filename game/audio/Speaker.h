// The game's voice: effects by key (behind the sound switch) and the one music source (behind the music
// switch; music off also mutes the advertisements through the ServicesPort). A single-instance manager,
// set up when made. Main thread.
#pragma once

#include <string>

#include "engine/scene/Singleton.h"

class Speaker : public engine::Singleton<Speaker> {
  ENGINE_COMPONENT(Speaker, "Speaker")

 public:
  static constexpr const char* kMusicTrack = "Sound/music_play.ogg";

  // The music source: the track it holds (below the streaming assets) and whether it is enabled.
  struct MusicSource {
    std::string clip = kMusicTrack;
    bool enabled = false;
  };
  MusicSource mMusic;
  int mSound = -1;                       // an effect source of the speaker's own
  std::string mMusicPlay = kMusicTrack;  // the game screen's track

  void Bind(engine::FieldBinder& binder) override;
  void Awake() override;

  void PlayAudio(const std::string& clipname);
  void PlayBtnClickAudio() { PlayAudio("se_btnclick"); }
  void SetGameMusic(bool isOn);
  // Switches to the game screen's track unless it is already the one held (it is then not restarted).
  void PlayMusicPlay();
};
