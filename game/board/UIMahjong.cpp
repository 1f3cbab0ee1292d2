#include "game/board/UIMahjong.h"

#include "engine/log/Log.h"
#include "engine/scene/FieldBinder.h"
#include "engine/scene/Template.h"
#include "game/audio/Speaker.h"
#include "game/board/ThemeFaces.h"
#include "game/progress/DataGameUser.h"
#include "game/rules/BoardGeometry.h"
#include "game/rules/Dealer.h"

namespace {
constexpr float kSelectionRed = 60 / 255.0f;
constexpr float kBackDuration = 0.3f;  // the undo flight home
constexpr float kSparkTime = 0.6f;
}  // namespace

UIMahjong* UIMahjong::Create(engine::Node* parent) {
  engine::Node* n = engine::Template::Instantiate("Prefabs/UIMahjong", parent);
  if (!n) return nullptr;
  auto* tile = n->GetComponent<UIMahjong>();
  if (!tile) {
    engine::Log::Error("Prefabs/UIMahjong has no UIMahjong component");
    n->Destroy();
  }
  return tile;
}

void UIMahjong::Bind(engine::FieldBinder& b) {
  b.Node("mBody", mBody);
  b.Node("mFace", mFace);
  b.Component("mAniBezier", mAniBezier);
  b.Component("mAniPos", mAniPos);
  b.Component("mAniShake", mAniShake);
  b.Component("mAniScale", mAniScale);
  b.Node("mParticalFollow", mParticalFollow);
  b.Node("mParticalSpark", mParticalSpark);
  b.Node("imgBubble", imgBubble);
}

void UIMahjong::Awake() {
  if (node()->button) node()->button->onClick = [this] { Onclick(); };
  ChangeTheme();
}

void UIMahjong::SetData(engine::Node* parent, int layer, int row, int column,
                        std::function<void(UIMahjong*)> cb) {
  mLayer = layer;
  mParent = parent;
  mRowindex = row;
  mColumnindex = column;
  mCoordinate = column + game::BoardGeometry::kCoordinateStride * row;
  mSuit = 1;
  uiMjPartner.clear();
  callback = std::move(cb);
  mCanMatch = true;
  mTip = false;
  isMoving = false;
}

void UIMahjong::ShowPosition() {
  if (mParent) node()->SetParent(mParent.get(), false);
  node()->SetAsLastSibling();
  node()->localScale = {1, 1};
  node()->rotationZ = 0;
  homePosition_ = {static_cast<float>(game::BoardGeometry::kColumnPitch * mColumnindex),
                   static_cast<float>(-game::BoardGeometry::kPlaceRowPitch * mRowindex), 0};
  node()->SetLocalPosition(homePosition_);
}

void UIMahjong::ChangeTheme() {
  DataGameUser* user = DataGameUser::Instance();
  mTheme = user ? user->GetDataGameUser().Theme : 1;
  mMahjongSuitList = ThemeFaces::Faces(mTheme);
  if (engine::Node* body = mBody.get(); body && body->image) body->image->sprite = ThemeFaces::Body(mTheme);
}

void UIMahjong::ChangeNewTheme() {
  ChangeTheme();
  SetMjSuit(mSuit);
}

void UIMahjong::SetMjSuit(int suitid) {
  const int faces = static_cast<int>(mMahjongSuitList.size());
  mSuit = game::Dealer::FaceOf(suitid, faces);
  if (engine::Node* face = mFace.get(); face && face->image) {
    // The face is drawn over the body as its overlay, in the same rectangle and tint.
    face->image->overlay = mSuit >= 0 && mSuit < faces ? mMahjongSuitList[mSuit] : std::string();
  }
}

void UIMahjong::SetTint(engine::Color color) {
  if (engine::Node* body = mBody.get(); body && body->image) body->image->color = color;
  if (engine::Node* face = mFace.get(); face && face != mBody.get() && face->image)
    face->image->color = color;
}

std::string UIMahjong::FaceSprite() const {
  engine::Node* face = mFace.get();
  return face && face->image ? face->image->overlay : std::string();
}

engine::Color UIMahjong::Tint() const {
  engine::Node* body = mBody.get();
  return body && body->image ? body->image->color : kFree;
}

void UIMahjong::ResetColorMask() {
  mCanMatch = true;
  SetTint(kFree);
  ReSetMjPartner();
}

void UIMahjong::SetBlackMask() {
  mCanMatch = false;
  SetTint(kBlocked);
}

void UIMahjong::SetMjPartner(const std::vector<UIMahjong*>& list) {
  uiMjPartner = list;
  uiMjPartner.push_back(this);
}

void UIMahjong::SetColorMask(int extra) {
  if (Tint().r == kSelectionRed) {
    SetTint(kFree);
  } else {
    SetTint({(extra + 60) / 255.0f, (extra + 160) / 255.0f, 1, 1});
  }
}

void UIMahjong::Onclick() {
  if (Speaker* speaker = Speaker::Instance()) speaker->PlayAudio("pickup");
  if (isMoving) return;
  if (mCanMatch) {
    if (callback) callback(this);
    return;
  }
  for (UIMahjong* t : uiMjPartner) t->Shake();
}

void UIMahjong::Shake() {
  StartRoutine(ShakeRoutine());
}

engine::Routine UIMahjong::ShakeRoutine() {
  engine::Tween* shake = mAniShake.get();
  if (!shake) co_return;
  const float d = shake->duration;
  shake->from = {0, 0, 0};
  shake->to = {-15, 0, 0};
  shake->Restart();
  co_await engine::Seconds(d);
  shake->PlayReverse();
  co_await engine::Seconds(d);
  shake->from = {0, 0, 0};
  shake->to = {15, 0, 0};
  shake->Restart();
  co_await engine::Seconds(d);
  shake->PlayReverse();
}

void UIMahjong::MoveToTop(bool isleft, engine::Vec3 gopos, engine::Vec3 companypos, engine::Vec3 /*endpos*/,
                          std::function<void()> cb) {
  isMoving = true;
  ++flight;
  node()->alpha = 1;
  engine::BezierMove* path = mAniBezier.get();
  if (path) {
    path->points[0] = node()->localPosition();
    path->points[1] = gopos;
    path->points[2] = {gopos.x + 20, isleft ? gopos.y + 80 : gopos.y - 80, gopos.z};
    path->points[3] = companypos;
  }
  if (engine::Tween* pos = mAniPos.get()) pos->from = companypos;
  StartRoutine(FlightRoutine(isleft, std::move(cb)));
}

engine::Routine UIMahjong::FlightRoutine(bool isleft, std::function<void()> cb) {
  engine::BezierMove* path = mAniBezier.get();
  const float b = path ? path->duration : 0.0f;
  if (path) path->Play();
  if (engine::Node* trail = mParticalFollow.get()) {
    trail->SetActive(true);
    if (trail->particles) trail->particles->emitting = true;
  }
  co_await engine::Seconds(b);
  if (engine::Node* trail = mParticalFollow.get()) trail->SetActive(false);
  if (engine::Node* spark = mParticalSpark.get()) {
    if (isleft) {
      spark->SetLocalPosition({50, 0, 0});
      spark->SetActive(true);
      if (spark->particles) spark->particles->emitting = true;
    } else {
      spark->SetActive(false);
    }
  }
  co_await engine::Seconds(kSparkTime);
  if (engine::Node* spark = mParticalSpark.get()) spark->SetActive(false);
  if (cb) cb();
}

void UIMahjong::MoveBack() {
  // Put back while still flying: the flight and its end step stop here, so the pair's end step never runs.
  StopAllRoutines();
  ++flight;
  node()->SetActive(true);
  node()->alpha = 1;
  if (engine::BezierMove* path = mAniBezier.get()) path->Stop();
  if (engine::Node* trail = mParticalFollow.get()) trail->SetActive(false);
  if (engine::Node* spark = mParticalSpark.get()) spark->SetActive(false);
  if (mParent) {
    engine::Node* layer = mParent.get();
    node()->SetParent(layer, true);
    // Back to its place in the layer's drawing order: rows top to bottom, in a row right to left.
    int index = 0;
    for (size_t i = 0; i < layer->childCount(); ++i) {
      engine::Node* sibling = layer->child(i);
      if (sibling == node()) continue;
      auto* other = sibling->GetComponent<UIMahjong>();
      if (!other) continue;
      bool before = other->mRowindex < mRowindex ||
                    (other->mRowindex == mRowindex && other->mColumnindex > mColumnindex);
      if (before) ++index;
    }
    node()->SetSiblingIndex(index);
  }
  node()->localScale = {1, 1};
  node()->rotationZ = 0;
  if (engine::Tween* pos = mAniPos.get()) {
    pos->kind = engine::TweenKind::Position;
    pos->from = node()->localPosition();
    pos->to = homePosition_;
    pos->duration = kBackDuration;
    pos->delay = 0;
    pos->Restart();
  } else {
    node()->SetLocalPosition(homePosition_);
  }
}

void UIMahjong::PutAway() {
  if (engine::Node* trail = mParticalFollow.get()) trail->SetActive(false);
  if (engine::Node* spark = mParticalSpark.get()) spark->SetActive(false);
  node()->SetActive(false);
}

void UIMahjong::PlayForwardScale() {
  if (engine::Tween* pulse = mAniScale.get()) {
    pulse->style = engine::TweenStyle::PingPong;
    pulse->Restart();
  }
  if (engine::Node* bubble = imgBubble.get()) bubble->SetActive(true);
}

void UIMahjong::PlayReverseScale() {
  if (engine::Tween* pulse = mAniScale.get()) {
    pulse->SetEnabled(false);
    pulse->Sample(0);
  }
  if (engine::Node* bubble = imgBubble.get()) bubble->SetActive(false);
  mTip = false;
}
