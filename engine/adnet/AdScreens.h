// The views of the simulated networks' test ads: one full-screen ad at a time over everything (from the
// template Prefabs/AdFullScreen) with its countdown, close button and "install" link, and banner strips
// at the top or bottom (Prefabs/AdBanner). Owned by `AdSimulator`, which updates it every frame in the
// input phase. Main thread.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Node.h"
#include "engine/scene/Object.h"

namespace engine::adnet {

class AdSimulator;

// One full-screen ad to show.
struct FullScreenAd {
  std::string network;      // display name
  std::string format;       // "Interstitial" or "Rewarded video"
  std::string installLink;  // opened by the "install" link
  double countdownSeconds = 5;
  double closeAfterSeconds = 5;
  bool rewarded = false;
  Ref<Node> parent;  // where the network registered its views (empty: the overlay parent)
  // Called once when the ad goes, with whether its countdown had run out.
  std::function<void(bool countdownDone)> onClose;
  std::function<void()> onClick;
};

class AdScreens {
 public:
  explicit AdScreens(AdSimulator& sim) : sim_(sim) {}
  ~AdScreens();

  // Puts the ad on screen; false when another one is showing.
  bool Open(FullScreenAd ad);
  bool showing() const { return open_; }
  // The ad on screen (network, format, timings), or null: what a run's tally reads.
  const FullScreenAd* current() const { return open_ ? &ad_ : nullptr; }
  // The player's close: only while the close button is up. `Close` closes regardless.
  bool PressClose();
  bool Close();
  bool PressInstall();
  // The full-screen view on screen, or null.
  Node* fullScreenView() const;

  // A banner strip `height` units high across the canvas at the top or bottom, hidden until shown; the
  // returned node is destroyed with `DestroyBanner`. `onClick` runs when its "install" is pressed.
  Node* MakeBanner(Node* parent, const std::string& network, const std::string& installLink, bool top,
                   float height, std::function<void()> onClick);
  void DestroyBanner(Node* banner);

  void SetOverlayParent(Node* parent) { parent_ = parent; }
  // Countdown text, close button, self-closing.
  void Update(double now);
  // Seconds from `now` until Update has something to change on the ad on screen (the countdown's next
  // second, the close button, a self-closing ad's end); kNotDue without one.
  double SecondsUntilChange(double now) const;

 private:
  Node* Instance(const char* path, Node* parent);
  void Finish(bool countdownDone);

  AdSimulator& sim_;
  Ref<Node> parent_;
  bool open_ = false;
  FullScreenAd ad_;
  double openedAt_ = 0;
  Ref<Node> view_;
  struct Banner {
    Ref<Node> node;
    std::string link;
    std::function<void()> onClick;
    bool hiddenByAd = false;  // hidden for a full-screen ad, shown again when it goes
  };
  std::vector<Banner> banners_;
  friend class AdSimulator;
};

}  // namespace engine::adnet
