// The notice that the progress cannot be saved: a banner over every screen (at the top of the game screen,
// over its header; over the achievements' count; at the foot of the others, clear of their buttons) while the
// preference store refuses to save (a full disk, most often), with the reason in the player's words. While it
// shows, the save is tried again every few seconds, so what is pending reaches the file as soon as there is
// room again, even when the player does nothing; the banner then goes. Not a dialog: it takes no taps and no
// back key. One per scene, made with the scene's canvas (AddTo). Main thread.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {
class Node;
}

class UISaveNotice : public engine::Component {
  ENGINE_COMPONENT(UISaveNotice, "UISaveNotice")

 public:
  static constexpr const char* kTemplate = "Prefabs/UISaveNotice";
  static constexpr float kRetrySeconds = 2.0f;
  static constexpr const char* kTitle = "Your progress cannot be saved";
  static constexpr const char* kNoSpaceText = "The disk is full. Free some space: the game keeps trying.";
  static constexpr const char* kOtherText = "The disk refuses to save it. The game keeps trying.";

  // Makes the notice on top of what `canvas` holds; null (logged) when its template is missing.
  static UISaveNotice* AddTo(engine::Node* canvas);

  engine::Ref<engine::Node> mBanner;
  engine::Ref<engine::Node> mTitle;
  engine::Ref<engine::Node> mMessage;

  bool Shown() const;

  void Bind(engine::FieldBinder& binder) override;
  void Awake() override;
  void Update() override;

 private:
  static constexpr float kMargin = 4.0f;         // from the screen's edge
  static constexpr float kHeaderHeight = 92.0f;  // the game screen's header is 96 high
  static constexpr float kFootHeight = 76.0f;    // the calendar's play button ends 85 above the foot
  static constexpr float kCountTop = 126.0f;     // the achievements' close button ends 124 below the top,
                                                 // their list begins 210 below it

  void Show(bool shown, bool noSpace);
  void Place();

  float sinceRetry_ = 0;
};
