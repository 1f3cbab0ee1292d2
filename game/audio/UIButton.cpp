/*
 * Puts a sound on the node's press hook: Awake resolves the file and installs the handler, a press
 * plays it through AudioSourcePool, and OnDestroy removes the handler.
 */
#include "game/audio/UIButton.h"

#include "engine/scene/FieldBinder.h"
#include "engine/scene/Node.h"
#include "engine/scene/UIEvents.h"
#include "game/audio/AudioSourcePool.h"
#include "game/audio/EffectPlayback.h"

void UIButton::Bind(engine::FieldBinder& binder) {
  binder.Value("mAudioName", mAudioName);
}

void UIButton::Awake() {
  if (mAudioName.empty()) mAudioName = kDefaultAudio;
  filePath = "Sound/" + mAudioName;
  // An existing button is kept, since emplace would replace it and lose its settings.
  if (!node()->button) node()->button.emplace();
  // The reference and active state are checked at each press, so a disabled component stays
  // silent.
  node()->button->onPress = [self = engine::Ref<UIButton>(this)] {
    if (UIButton* button = self.get(); button && button->isActiveAndEnabled()) button->PlayClickEffect();
  };
}

void UIButton::OnDestroy() {
  if (node() && node()->button) node()->button->onPress = nullptr;
}

bool UIButton::OnPointerClick() {
  return engine::UIEvents::Click(node());
}

void UIButton::PlayClickEffect() {
  if (!EffectPlayback::SoundOn()) return;
  if (auto* pool = AudioSourcePool::Instance()) pool->PlaySound(filePath);
}
