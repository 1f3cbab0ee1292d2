// One tile: its model fields (layer, anchor, coordinate, face, freedom, blockers, hint and flight flags)
// and its view (body and face images, the shake, pulse, position and flight movements, the trail, the
// spark and the hint bubble). Made from "Prefabs/UIMahjong" for every board and destroyed with it; owned
// by its layer container. Main thread.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/math/Vec.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"
#include "engine/scene/Tween.h"

class UIMahjong : public engine::Component {
  ENGINE_COMPONENT(UIMahjong, "UIMahjong")

 public:
  static constexpr engine::Color kFree{1, 1, 1, 1};
  static constexpr engine::Color kBlocked{135 / 255.0f, 135 / 255.0f, 135 / 255.0f, 1};

  int mLayer = 0;
  int mRowindex = 0;
  int mColumnindex = 0;
  int mCoordinate = 0;
  int mSuit = 1;
  std::vector<UIMahjong*> uiMjPartner;
  engine::Ref<engine::Node> mParent;
  std::function<void(UIMahjong*)> callback;
  bool mCanMatch = true;
  bool mTip = false;
  bool isMoving = false;
  int mTheme = 0;
  int flight = 0;  // counts flights and returns, so a stale end step can tell it is stale
  std::vector<std::string> mMahjongSuitList;

  // View parts.
  engine::Ref<engine::Node> mBody;
  engine::Ref<engine::Node>
      mFace;  // carries the face as its image's overlay (the body's node in the template)
  engine::Ref<engine::BezierMove> mAniBezier;
  engine::Ref<engine::Tween> mAniPos;
  engine::Ref<engine::Tween> mAniShake;
  engine::Ref<engine::Tween> mAniScale;
  engine::Ref<engine::Node> mParticalFollow;
  engine::Ref<engine::Node> mParticalSpark;
  engine::Ref<engine::Node> imgBubble;

  // Instances "Prefabs/UIMahjong" under parent (null: no parent yet) and returns its tile.
  static UIMahjong* Create(engine::Node* parent = nullptr);

  void SetData(engine::Node* parent, int layer, int row, int column, std::function<void(UIMahjong*)> cb);
  // Into its layer container, last in drawing order, at scale 1 and (40 x column, -56.5 x row).
  void ShowPosition();
  void SetMjSuit(int suitid);
  void ChangeTheme();
  void ChangeNewTheme();

  // Freedom and tints.
  void ResetColorMask();
  void SetBlackMask();
  void SetMjPartner(const std::vector<UIMahjong*>& list);
  void ReSetMjPartner() { uiMjPartner.clear(); }
  void SetColorMask(int extra);
  engine::Color Tint() const;
  std::string FaceSprite() const;  // the face image shown, "" when none

  // The tile's tap, its flight to the top panel and back, the shake, the hint pulse.
  void Onclick();
  void MoveToTop(bool isleft, engine::Vec3 gopos, engine::Vec3 companypos, engine::Vec3 endpos,
                 std::function<void()> cb);
  void MoveBack();
  // A taken tile whose pair has had its end step: it stays in its panel container for undo, but is
  // neither drawn nor hit by a tap, wherever the panel stands. MoveBack brings it back.
  void PutAway();
  void Shake();
  void PlayForwardScale();
  void PlayReverseScale();

  void Bind(engine::FieldBinder& binder) override;
  void Awake() override;

 private:
  void SetTint(engine::Color color);
  engine::Routine ShakeRoutine();
  engine::Routine FlightRoutine(bool isleft, std::function<void()> cb);
  engine::Vec3 homePosition_;  // where the flight started, in the tile's layer container
};
