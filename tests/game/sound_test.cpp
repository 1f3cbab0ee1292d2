#include <gtest/gtest.h>

#include "engine/audio/Audio.h"
#include "engine/platform/Paths.h"
#include "engine/platform/PlatformInfo.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Node.h"
#include "engine/scene/Template.h"
#include "engine/scene/UIEvents.h"
#include "game/audio/AudioComponents.h"
#include "game/audio/AudioSourcePool.h"
#include "game/audio/SoundManager.h"
#include "game/audio/Speaker.h"
#include "game/audio/UIButton.h"
#include "game/progress/DataSetting.h"
#include "tests/support/TestHost.h"
#include "tests/support/TestServicesPort.h"

namespace {

using Event = engine::SilentAudio::Event;

class SoundTest : public ::testing::Test {
 protected:
  SoundTest() {
    auto silent = std::make_unique<engine::SilentAudio>();
    audio = silent.get();
    engine::Audio::Set(std::move(silent));
    engine::Paths::SetAssetsDirOverride(host.dataDir() / "assets");
    services.calls.SetMute = [this] { mutes.push_back(true); };
  }
  ~SoundTest() override {
    engine::PlatformInfo::Reset();
    engine::Paths::SetAssetsDirOverride({});
    engine::Audio::Set(nullptr);
  }
  void UseEditorPath() { engine::PlatformInfo::SetKind(engine::PlatformKind::editor); }
  std::vector<Event> Played(const std::string& what) const {
    std::vector<Event> out;
    for (const auto& e : audio->events) {
      if (e.what == what) out.push_back(e);
    }
    return out;
  }
  std::filesystem::path Sound(const std::string& file) const {
    return host.dataDir() / "assets" / "StreamingAssets" / "Sound" / file;
  }
  engine::Node* MakeButton(const std::string& audioName) {
    engine::Node* n = host.scene().CreateRoot("Btn");
    n->button.emplace();
    auto* b = n->AddComponent<UIButton>();
    if (!audioName.empty()) {
      b->mAudioName = audioName;
      b->Awake();  // as a template's bound field would be set before Awake
    }
    return n;
  }

  testing_support::TestHost host;
  engine::SilentAudio* audio = nullptr;
  std::vector<bool> mutes;  // the ads' mutes, one true each
  testing_support::TestServicesPort services;
};

}  // namespace

TEST_F(SoundTest, PhonePathPreloadsTheSixteenEffectsOnceAtSceneStart) {
  auto* manager = SoundManager::Instance();
  // Creating the manager loads nothing yet; the preload waits for Start in the first frame.
  EXPECT_TRUE(audio->loaded.empty());
  host.RunFrames(1);  // Start
  ASSERT_EQ(audio->loaded.size(), 16u);
  EXPECT_EQ(audio->loaded.front(), Sound("match.mp3"));
  EXPECT_EQ(audio->loaded.back(), Sound("se_usehint.wav"));
  EXPECT_EQ(manager->cachedAudios.size(), 16u);
  EXPECT_EQ(manager->cachedAudios.count("se_btnclick"), 1u);

  for (int i = 0; i < 3; ++i) manager->PlaySound("match");
  manager->PlaySound("se_questcomp");
  // Four plays later the count is still 16: the preloaded players are reused, even for three plays
  // of one key.
  EXPECT_EQ(audio->loaded.size(), 16u);
  auto clips = Played("clip");
  ASSERT_EQ(clips.size(), 4u);
  EXPECT_EQ(clips[0].file, "match.mp3");
  EXPECT_EQ(clips[3].file, "se_questcomp.wav");

  // A key not in the list plays nothing, nor does a file name or a differently cased key.
  for (const char* key : {"boom", "match.mp3", "Match", ""}) manager->PlaySound(key);
  EXPECT_EQ(Played("clip").size(), 4u);
  EXPECT_TRUE(Played("source").empty());
}

TEST_F(SoundTest, APlayBeforeTheSceneStartPreparesFirst) {
  SoundManager::Instance()->PlaySound("pickup");
  EXPECT_EQ(audio->loaded.size(), 16u);
  ASSERT_EQ(Played("clip").size(), 1u);
  host.RunFrames(2);
  // The early play has already done the preload, so Start must not repeat it, which would give 32
  // loads.
  EXPECT_EQ(audio->loaded.size(), 16u);
}

TEST_F(SoundTest, EditorPathLoadsEachPlayAndUsesTheFirstIdleSource) {
  UseEditorPath();
  auto* manager = SoundManager::Instance();
  host.RunFrames(1);
  EXPECT_TRUE(audio->loaded.empty());
  // Here the key maps to a path relative to StreamingAssets, and the file itself is read at play
  // time.
  EXPECT_EQ(manager->cachedAudiosEditor.at("se_gethint"), "Sound/se_gethint.wav");

  manager->PlaySound("match");
  manager->PlaySound("pickup");  // same frame: the first source is still busy
  auto played = Played("source");
  ASSERT_EQ(played.size(), 2u);
  EXPECT_NE(played[0].source, played[1].source);
  EXPECT_EQ(manager->sourceList.size(), 2u);
  EXPECT_EQ(audio->loaded.size(), 2u);

  // Marks the sources idle, as if their effects had ended. Without it both would still be busy and
  // the third play would need a third source.
  audio->ReleaseSources();
  manager->PlaySound("match");
  played = Played("source");
  ASSERT_EQ(played.size(), 3u);
  EXPECT_EQ(played[2].source, played[0].source);  // idle again: reused, no new source
  EXPECT_EQ(manager->sourceList.size(), 2u);
  // Three plays, three loads: match is read again although it was played before, unlike on the
  // phone path.
  EXPECT_EQ(audio->loaded.size(), 3u);
  EXPECT_EQ(audio->loaded.back(), Sound("match.mp3"));
}

TEST_F(SoundTest, MissingFilesLogAndPlayNothingOnBothPaths) {
  audio->failLoads = true;
  // This play also sets off the preload, yet match.mp3 is reported just once for the two together.
  SoundManager::Instance()->PlaySound("match");
  EXPECT_EQ(host.CountLog("SoundManager: effect 'match.mp3' could not be loaded", engine::LogLevel::Error),
            1);
  AudioSourcePool::Instance()->PlaySound("Sound/se_btnclick.wav");
  // The second play logs again, so a failed load does not silence later attempts at the same file.
  AudioSourcePool::Instance()->PlaySound("Sound/se_btnclick.wav");
  EXPECT_EQ(
      host.CountLog("AudioSourcePool: 'Sound/se_btnclick.wav' could not be loaded", engine::LogLevel::Error),
      2);

  // The managers have already come up on the phone path, so the host is restarted before the
  // platform kind changes.
  host.Restart();
  UseEditorPath();
  SoundManager::Instance()->PlaySound("match");
  AudioSourcePool::Instance()->PlaySound("Sound/nothing.wav");
  // One line from the manager and one from the pool, which share this message on the editor path.
  EXPECT_EQ(host.CountLog("sound: cannot load", engine::LogLevel::Error), 2);
  EXPECT_TRUE(Played("clip").empty());
  EXPECT_TRUE(Played("source").empty());
}

TEST_F(SoundTest, SoundOffSilencesNamedAndButtonEffectsButNotMusic) {
  DataSetting::Instance()->SetGameSound(false);
  auto* speaker = Speaker::Instance();
  speaker->PlayAudio("match");
  speaker->PlayBtnClickAudio();
  int clicks = 0;
  engine::Node* btn = MakeButton("");
  btn->button->onClick = [&] { ++clicks; };
  // Calls the component directly. The click still counts as handled and reaches onClick; just the
  // effect is dropped.
  EXPECT_TRUE(btn->GetComponent<UIButton>()->OnPointerClick());
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(Played("clip").empty());
  EXPECT_TRUE(Played("source").empty());
  EXPECT_TRUE(audio->IsMusicPlaying());

  DataSetting::Instance()->SetGameSound(true);
  speaker->PlayAudio("match");
  speaker->PlayBtnClickAudio();
  auto clips = Played("clip");
  ASSERT_EQ(clips.size(), 2u);
  EXPECT_EQ(clips[1].file, "se_btnclick.wav");
}

TEST_F(SoundTest, MusicOffStopsTheTrackAndMutesTheAdsOnPlaysTheSetTrack) {
  auto* speaker = Speaker::Instance();
  // Bringing the speaker up starts its track, so one "music" event exists before the case does
  // anything.
  ASSERT_EQ(Played("music").size(), 1u);
  EXPECT_EQ(audio->CurrentMusic(), Sound("music_play.ogg"));
  EXPECT_TRUE(mutes.empty());

  speaker->SetGameMusic(false);
  EXPECT_FALSE(audio->IsMusicPlaying());
  EXPECT_EQ(Played("stop-music").size(), 1u);
  EXPECT_EQ(mutes, std::vector<bool>{true});

  speaker->SetGameMusic(true);
  EXPECT_TRUE(audio->IsMusicPlaying());
  EXPECT_EQ(Played("music").size(), 2u);
  speaker->SetGameMusic(true);  // already playing: not restarted
  EXPECT_EQ(Played("music").size(), 2u);
}

TEST_F(SoundTest, WithMusicSwitchedOffTheSpeakerStartsSilentAndMuted) {
  // Must come before Speaker::Instance(), which reads the setting as it starts and would otherwise
  // begin the track.
  DataSetting::Instance()->SetGameMusic(false);
  Speaker::Instance();
  EXPECT_TRUE(Played("music").empty());
  EXPECT_EQ(mutes, std::vector<bool>{true});
}

TEST_F(SoundTest, OpeningTheGameScreenTwiceDoesNotRestartItsTrack) {
  auto* speaker = Speaker::Instance();
  speaker->PlayMusicPlay();  // the scene's track is the game track: nothing changes
  EXPECT_EQ(Played("music").size(), 1u);

  // Makes the current track differ from the game track, so the first call below has something to
  // switch and the second finds it already done.
  speaker->mMusic.clip = "Sound/home.mp3";
  speaker->mMusicPlay = "Sound/game.mp3";
  speaker->PlayMusicPlay();
  speaker->PlayMusicPlay();
  auto music = Played("music");
  // One event from the speaker's start and one from the switch. The new track replaces the old
  // without a separate stop.
  ASSERT_EQ(music.size(), 2u);
  EXPECT_EQ(music[1].file, "game.mp3");
  EXPECT_TRUE(Played("stop-music").empty());

  // With music off the switch still takes the track but plays nothing.
  DataSetting::Instance()->SetGameMusic(false);
  speaker->mMusicPlay = "Sound/other.mp3";
  speaker->PlayMusicPlay();
  EXPECT_EQ(speaker->mMusic.clip, "Sound/other.mp3");
  EXPECT_FALSE(audio->IsMusicPlaying());
}

TEST_F(SoundTest, AButtonPlaysItsEffectBeforeItsClickWhoeverSetsTheHandler) {
  engine::Node* btn = MakeButton("");
  EXPECT_EQ(btn->GetComponent<UIButton>()->filePath, "Sound/se_btnclick.wav");
  // Holds the number of recorded events at the moment the handler runs. No speaker exists in this
  // case, so no music event adds to it.
  size_t eventsAtClick = 0;
  // The handler is set after the button woke, as a dialog's Start would.
  btn->button->onClick = [&] { eventsAtClick = audio->events.size(); };
  ASSERT_TRUE(engine::UIEvents::Click(btn));
  EXPECT_EQ(eventsAtClick, 1u);  // the effect came first
  ASSERT_EQ(Played("clip").size(), 1u);
  EXPECT_EQ(Played("clip")[0].file, "se_btnclick.wav");

  // On the phone path the file gets its player once and reuses it.
  engine::UIEvents::Click(btn);
  EXPECT_EQ(Played("clip").size(), 2u);
  EXPECT_EQ(AudioSourcePool::Instance()->cachedAudios.size(), 1u);
  // The pool loads the one file it was asked for, not the sixteen effects of SoundManager.
  EXPECT_EQ(audio->loaded.size(), 1u);

  // A non-interactable button neither clicks nor sounds.
  btn->button->interactable = false;
  EXPECT_FALSE(engine::UIEvents::Click(btn));
  EXPECT_EQ(Played("clip").size(), 2u);
}

TEST_F(SoundTest, AButtonFromATemplateUsesItsOwnEffectOnTheEditorPath) {
  UseEditorPath();
  // The template below names its component by class, so the class has to be registered before it
  // is instantiated.
  RegisterAudioComponents();
  for (const char* name : {"Speaker", "SoundManager", "AudioSourcePool", "UIButton"}) {
    EXPECT_TRUE(engine::ComponentRegistry::Has(name)) << name;
  }
  // The increment runs just for "OnOk" and is nonzero there, so that event is counted and reported
  // as handled while other names return false.
  struct Handler : engine::Component {
    int seen = 0;
    bool OnUIEvent(std::string_view name) override { return name == "OnOk" && ++seen; }
  };
  engine::Node* root = host.scene().CreateRoot("Dialog");
  auto* handler = root->AddComponent<Handler>();
  nlohmann::json json = nlohmann::json::parse(
      R"({"name":"BtnOk","button":{"handler":"OnOk"},
          "components":[{"class":"UIButton","fields":{"mAudioName":"se_questreward.wav"}}]})");
  // The button is created under root, whose Handler receives the event named in the JSON.
  engine::Node* btn = engine::Template::InstantiateJson(json, "BtnOk", root);
  ASSERT_NE(btn, nullptr);
  ASSERT_TRUE(engine::UIEvents::Click(btn));
  ASSERT_TRUE(engine::UIEvents::Click(btn));
  EXPECT_EQ(handler->seen, 2);
  auto played = Played("source");
  ASSERT_EQ(played.size(), 2u);
  EXPECT_EQ(played[0].file, "se_questreward.wav");
  // Nothing releases the sources between the clicks, so the second click finds the first one busy.
  EXPECT_NE(played[0].source, played[1].source);
  EXPECT_EQ(audio->loaded.size(), 2u);
}
