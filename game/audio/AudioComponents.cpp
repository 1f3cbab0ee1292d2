/*
 * Makes one registry call per sound component class, the class being given as the type argument,
 * so a further class needs its own line here.
 */
#include "game/audio/AudioComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/audio/AudioSourcePool.h"
#include "game/audio/SoundManager.h"
#include "game/audio/Speaker.h"
#include "game/audio/UIButton.h"

void RegisterAudioComponents() {
  using engine::ComponentRegistry;
  ComponentRegistry::Register<Speaker>();
  ComponentRegistry::Register<SoundManager>();
  ComponentRegistry::Register<AudioSourcePool>();
  ComponentRegistry::Register<UIButton>();
}
