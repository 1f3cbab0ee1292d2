#include "engine/adnet/AdScreens.h"

#include <algorithm>
#include <cmath>

#include "engine/adnet/AdBackKey.h"
#include "engine/adnet/AdSimulator.h"
#include "engine/log/Log.h"
#include "engine/platform/LinkOpener.h"
#include "engine/platform/PlatformInfo.h"
#include "engine/scene/Node.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"

namespace engine::adnet {
namespace {

void SetText(Node* root, const char* path, const std::string& text) {
  if (Node* n = root->Find(path); n && n->text) n->text->text = text;
}

}  // namespace

// Clears the strips so that the app stops keeping room for banners that are gone. An ad still open
// is removed without its `onClose` being called.
AdScreens::~AdScreens() {
  PlatformInfo::SetBannerStrips({});
  if (Node* v = view_.get()) v->Destroy();
  for (auto& b : banners_) {
    if (Node* n = b.node.get()) n->Destroy();
  }
}

Node* AdScreens::Instance(const char* path, Node* /*requested*/) {
  // A network's views are its own, over the app and outside its canvases (which the app may scale to
  // keep clear of a banner); only a test's overlay parent takes them in.
  Node* parent = parent_.get();
  Node* node = Template::Instantiate(path, parent);
  // Over everything and across scene changes when no parent is given.
  if (node && !parent) {
    if (Runtime* rt = Runtime::CurrentOrNull()) rt->scenes().DontDestroyOnLoad(node);
  }
  return node;
}

bool AdScreens::Open(FullScreenAd ad) {
  if (open_) return false;
  ad_ = std::move(ad);
  open_ = true;
  openedAt_ = sim_.Now();
  view_ = Instance("Prefabs/AdFullScreen", ad_.parent.get());
  if (Node* v = view_.get()) {
    if (v->parent()) v->SetAsLastSibling();
    v->AddComponent<AdBackKey>()->onBack = [this] { PressClose(); };
    SetText(v, "Header/Network", ad_.network);
    SetText(v, "Header/Format", ad_.format);
    if (Node* close = v->Find("BtnClose")) {
      close->SetActive(false);
      if (close->button) close->button->onClick = [this] { PressClose(); };
    }
    if (Node* install = v->Find("Card/BtnInstall"); install && install->button) {
      install->button->onClick = [this] { PressInstall(); };
    }
  } else {
    Log::Error("AdSimulator: the full-screen ad template is missing; the ad runs without a view");
  }
  Update(openedAt_);
  return true;
}

Node* AdScreens::fullScreenView() const {
  return open_ ? view_.get() : nullptr;
}

bool AdScreens::PressClose() {
  // Tests the time and not the button node, so it also works without a view. With
  // `closeAfterSeconds` 5, a press at 4.9 s is refused and one at 5 s closes the ad.
  if (!open_ || sim_.Now() - openedAt_ < ad_.closeAfterSeconds) return false;
  return Close();
}

bool AdScreens::Close() {
  if (!open_) return false;
  // With a 30 s countdown, closing at 10 s reports false and closing at 30 s or later reports
  // true.
  Finish(sim_.Now() - openedAt_ >= ad_.countdownSeconds);
  return true;
}

// Everything is reset before the callback runs, so `onClose` may open the next ad. The callback is
// moved to a local first because that `Open` overwrites `ad_`.
void AdScreens::Finish(bool countdownDone) {
  open_ = false;
  if (Node* v = view_.get()) v->Destroy();
  view_.reset();
  auto onClose = std::move(ad_.onClose);
  ad_ = FullScreenAd{};
  if (onClose) onClose(countdownDone);
}

bool AdScreens::PressInstall() {
  std::string link;
  std::function<void()> onClick;
  if (open_) {
    // Link and callback are copied, so the callback may close the ad or destroy the banner that it
    // came from.
    link = ad_.installLink;
    onClick = ad_.onClick;
  } else {
    auto shown = std::find_if(banners_.begin(), banners_.end(),
                              [](const Banner& b) { return b.node && b.node->activeSelf(); });
    if (shown == banners_.end()) return false;
    link = shown->link;
    onClick = shown->onClick;
  }
  if (!link.empty()) LinkOpener::Open(link);
  if (onClick) onClick();
  return true;
}

Node* AdScreens::MakeBanner(Node* parent, const std::string& network, const std::string& installLink,
                            bool top, float height, std::function<void()> onClick) {
  Node* node = Instance("Prefabs/AdBanner", parent);
  if (!node) {
    Log::Error("AdSimulator: the banner template is missing; the banner has no view");
    return nullptr;
  }
  // Both anchors lie on one screen edge and the pivot on the same edge, so the strip spans the
  // width and grows inwards by `height`. `Update` reads the side back from `anchorMin.y` and the
  // height from `sizeDelta.y`.
  node->rect.anchorMin = {0, top ? 1.0f : 0.0f};
  node->rect.anchorMax = {1, top ? 1.0f : 0.0f};
  node->rect.pivot = {0.5f, top ? 1.0f : 0.0f};
  node->rect.anchoredPosition = {0, 0, 0};
  node->rect.sizeDelta = {0, height};
  SetText(node, "Network", network);
  node->SetActive(false);
  if (Node* install = node->Find("BtnInstall"); install && install->button) {
    // The press looks its entry up by node, since `banners_` may have moved or lost entries by
    // then.
    Ref<Node> self(node);
    install->button->onClick = [this, self] {
      for (auto& b : banners_) {
        if (b.node == self.get()) {
          if (!b.link.empty()) LinkOpener::Open(b.link);
          if (b.onClick) b.onClick();
        }
      }
    };
  }
  banners_.push_back({Ref<Node>(node), installLink, std::move(onClick)});
  return node;
}

void AdScreens::DestroyBanner(Node* banner) {
  if (!banner) return;
  // Also drops entries whose node is already gone. The covered strips follow at the next `Update`.
  banners_.erase(std::remove_if(banners_.begin(), banners_.end(),
                                [banner](const Banner& b) { return !b.node || b.node == banner; }),
                 banners_.end());
  banner->Destroy();
}

void AdScreens::Update(double now) {
  // A full-screen ad covers the banners: they are hidden while it is up (also one made or shown again
  // meanwhile) and come back when it goes.
  for (Banner& b : banners_) {
    Node* n = b.node.get();
    if (!n) continue;
    if (open_ && n->activeSelf()) {
      n->SetActive(false);
      b.hiddenByAd = true;
    } else if (!open_ && b.hiddenByAd) {
      n->SetActive(true);
      b.hiddenByAd = false;
    }
  }
  // The app keeps its screens clear of the banners on screen.
  PlatformInfo::AdStrips strips;
  for (const Banner& b : banners_) {
    const Node* n = b.node.get();
    if (!n || !n->activeInHierarchy()) continue;
    float& side = n->rect.anchorMin.y >= 1.0f ? strips.top : strips.bottom;
    side = std::max(side, n->rect.sizeDelta.y);
  }
  if (!(strips == PlatformInfo::BannerStrips())) PlatformInfo::SetBannerStrips(strips);

  if (!open_) return;
  const double elapsed = now - openedAt_;
  Node* v = view_.get();
  // A banner made while the ad is up must not be drawn over it: the ad's root stays the last one.
  if (v) {
    Node* root = v;
    while (root->parent()) root = root->parent();
    if (Runtime* rt = Runtime::CurrentOrNull()) {
      Scene& kept = rt->scenes().keepAlive();
      const int last = static_cast<int>(kept.roots().size()) - 1;
      if (kept.RootIndex(root) >= 0 && kept.RootIndex(root) != last) kept.MoveRoot(root, last);
    }
  }
  if (v) {
    const double left = ad_.countdownSeconds - elapsed;
    const int secs = static_cast<int>(std::ceil(std::max(0.0, left)));
    std::string countdown;
    if (ad_.rewarded) {
      countdown = left > 0 ? "Reward in " + std::to_string(secs) + " s" : "Reward earned";
    } else if (left > 0) {
      countdown = "Ad ends in " + std::to_string(secs) + " s";
    }
    SetText(v, "Countdown", countdown);
    if (Node* close = v->Find("BtnClose")) close->SetActive(elapsed >= ad_.closeAfterSeconds);
  }
  // A self-closing ad waits for its natural end (countdown and close button), then a little longer.
  const double end =
      std::max(ad_.closeAfterSeconds, ad_.countdownSeconds) + sim_.settings().headlessCloseSeconds;
  if (sim_.selfClosing() && elapsed >= end) Close();
}

}  // namespace engine::adnet

namespace engine::adnet {

double AdScreens::SecondsUntilChange(double now) const {
  if (!open_) return kNotDue;
  const double elapsed = now - openedAt_;
  double due = kNotDue;
  auto consider = [&](double at) {
    if (at > elapsed) due = std::min(due, at - elapsed);
  };
  // The countdown's text changes as its whole seconds run out, the last time at its end.
  const double left = ad_.countdownSeconds - elapsed;
  if (left > 0) consider(ad_.countdownSeconds - (std::ceil(left) - 1));
  consider(ad_.closeAfterSeconds);
  if (sim_.selfClosing()) {
    consider(std::max(ad_.closeAfterSeconds, ad_.countdownSeconds) + sim_.settings().headlessCloseSeconds);
  }
  return due;
}

}  // namespace engine::adnet
