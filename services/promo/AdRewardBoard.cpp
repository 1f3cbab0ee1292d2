/*
 * Keeps the saved list of promoted apps and decides whether an install reward may still be
 * claimed. Awake loads the list and subscribes to icon downloads; InitAds starts FillRoutine,
 * which merges the catalogue into it over several fixed steps. An adRewardSave without a value
 * means no list exists yet, which is different from an empty list: claims are refused and Save
 * writes nothing. Records move from state 1 to 2 when the package is found, and to 3 through
 * SetRewardGot.
 */
#include "services/promo/AdRewardBoard.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/platform/LinkOpener.h"
#include "services/core/GameSaveData.h"
#include "services/core/VantorUtils.h"
#include "services/promo/SelfAd.h"

namespace VantorSDK {

void AdRewardBoard::Awake() {
  if (GameSaveData* store = GameSaveData::Instance()) {
    std::string error;
    adRewardSave = store->Load<std::vector<AdRewardSave>>(kSaveKey, &error);
    if (!adRewardSave && !error.empty()) {
      VantorUtils::Log("AdRewardBoard load data exp: " + error);
      // The text may hold rewards already given: it is kept aside, and claims wait for a new fill.
      RememberRewardsGiven(store->GetData(kSaveKey));
      store->SetAside(kSaveKey, error);
    }
  }
  if (adRewardSave) {
    UpdateInstallStates();
    Save();
  }
  // The bus keeps the callback, so it holds a Ref and looks the board up on each call. The
  // Callback itself is kept in a member because RemoveListener matches by identity.
  engine::Ref<AdRewardBoard> self(this);
  iconListener_ = PubSub::Callback<SelfAdIconData*>([self](SelfAdIconData* icon) {
    if (AdRewardBoard* board = self.get()) board->OnAdIconDownload(icon);
  });
  PubSub::AddListener<SelfAdIconData*>(SelfAdIconData::AD_ICON_DOWNLOAD_COMPLETED, iconListener_);
}

void AdRewardBoard::OnDestroy() {
  // RemoveListener throws when the name's chain is empty or has another signature; catching that
  // lets the base class's OnDestroy still run.
  try {
    PubSub::RemoveListener<SelfAdIconData*>(SelfAdIconData::AD_ICON_DOWNLOAD_COMPLETED, iconListener_);
  } catch (const std::exception&) {
    // The bus may already have been cleared with its run.
  }
  Singleton<AdRewardBoard>::OnDestroy();
}

void AdRewardBoard::InitAds() {
  SelfAd* selfAd = SelfAd::Instance();
  if (!selfAd || !selfAd->inited()) return;
  // Stops a fill still under way, so two routines never merge into the same list.
  if (fillRoutine_) StopRoutine(fillRoutine_);
  fillRoutine_ = StartRoutine(FillRoutine());
}

engine::Routine AdRewardBoard::FillRoutine() {
  filling_ = true;
  bool startedEmpty = false;
  if (!adRewardSave) {
    adRewardSave.emplace();
    startedEmpty = true;
  }
  SelfAd* selfAd = SelfAd::Instance();
  if (!selfAd) {
    filling_ = false;
    co_return;
  }
  // The shared pointers keep the units alive across the waits below.
  std::vector<std::shared_ptr<SelfAdUnitData>> apps = selfAd->GetAvailableInstallAds();
  VantorUtils::Log("InitAds allAds: " + std::to_string(apps.size()));
  for (const auto& app : apps) {
    std::shared_ptr<SelfAdIconData> icon = selfAd->GetRandomIcon(app->id, false);
    co_await engine::FixedStep();
    // An icon that arrived during the wait found no record to update: take it now.
    if (!icon) icon = selfAd->GetRandomIcon(app->id, false);
    // Taken after the wait, and the iterator below is not used past the next one, since other
    // methods may touch the list while the routine is suspended.
    std::vector<AdRewardSave>& list = *adRewardSave;
    if (startedEmpty) {
      list.emplace_back(*app, icon.get());
      // State 3 keeps a rebuilt record out of GetAdRewardList and makes SetRewardGot refuse it.
      if (rewardedBefore_.count(app->id)) list.back().state = AdRewardSave::APP_STATE_REWARED;
    } else {
      auto found =
          std::find_if(list.begin(), list.end(), [&](const AdRewardSave& r) { return r.appId == app->id; });
      if (found == list.end()) {
        // New apps go to the front: saved [A, B] with catalogue [B, C, D] ends as [D, C, A, B]. A
        // known app keeps its state and texts; only its icon is replaced, or emptied when there is
        // none.
        list.insert(list.begin(), AdRewardSave(*app, icon.get()));
      } else {
        found->icon = icon ? icon->iconUrl : std::string();
      }
    }
    co_await engine::FixedStep();
  }
  Save();
  inited_ = true;
  filling_ = false;
}

void AdRewardBoard::RememberRewardsGiven(const std::string& text) {
  // With exceptions off, broken JSON gives a discarded value, which is not an array, so nothing is
  // remembered. In a readable array each record is judged alone, and one with a missing or
  // mistyped field is skipped.
  nlohmann::json saved = nlohmann::json::parse(text, nullptr, false);
  if (!saved.is_array()) return;
  for (const auto& record : saved) {
    if (!record.is_object()) continue;
    auto appId = record.find("appId");
    auto state = record.find("state");
    if (appId != record.end() && appId->is_string() && state != record.end() && state->is_number_integer() &&
        state->get<int64_t>() == AdRewardSave::APP_STATE_REWARED)
      rewardedBefore_.insert(appId->get<std::string>());
  }
}

// Needs a list; both callers check for one. Only 1 becomes 2, so an uninstalled app does not go
// back and a given reward stays at 3.
void AdRewardBoard::UpdateInstallStates() {
  for (AdRewardSave& record : *adRewardSave) {
    if (record.state == AdRewardSave::APP_STATE_NOT_INTALL && VantorUtils::IsPackageInstalled(record.appId))
      record.state = AdRewardSave::APP_STATE_INSTALLED;
  }
}

void AdRewardBoard::RefreshAllState() {
  // Refreshed even without a list, because records that FillRoutine makes later take their first
  // state from it.
  VantorUtils::GetAllPackages();
  if (!adRewardSave) return;
  UpdateInstallStates();
  Save();
}

std::vector<AdRewardSave> AdRewardBoard::GetAdRewardList() const {
  std::vector<AdRewardSave> out;
  SelfAd* selfAd = SelfAd::Instance();
  if (!inited_ || !selfAd || !selfAd->inited() || !adRewardSave) return out;
  for (const AdRewardSave& record : *adRewardSave) {
    if (record.state == AdRewardSave::APP_STATE_NOT_INTALL ||
        record.state == AdRewardSave::APP_STATE_INSTALLED)
      out.push_back(record);
  }
  return out;
}

void AdRewardBoard::OpenMarket(const std::string&, const std::string& url) {
  engine::LinkOpener::Open(url);
}

bool AdRewardBoard::SetRewardGot(const std::string& appId) {
  if (!adRewardSave) {
    VantorUtils::Log("AdRewardBoard refuses the reward of " + appId + ": the board is not filled yet");
    return false;
  }
  bool given = false;
  for (AdRewardSave& record : *adRewardSave) {
    if (record.appId != appId) continue;
    // Read before the state is overwritten: a record in state 2 gives true on the first call and
    // false on the second.
    given = record.state != AdRewardSave::APP_STATE_REWARED;
    if (!given) VantorUtils::Log("AdRewardBoard refuses the reward of " + appId + ": already given");
    record.state = AdRewardSave::APP_STATE_REWARED;
    break;
  }
  Save();
  return given;
}

void AdRewardBoard::Save() {
  if (!adRewardSave) return;
  if (GameSaveData* store = GameSaveData::Instance()) store->Save(kSaveKey, *adRewardSave);
}

void AdRewardBoard::OnAdIconDownload(SelfAdIconData* adIcon) {
  // Without a list the icon is not stored here; FillRoutine asks the catalogue for it when it
  // makes the record.
  if (!adRewardSave || !adIcon) return;
  for (AdRewardSave& record : *adRewardSave) {
    if (record.appId == adIcon->id) {
      record.icon = adIcon->iconUrl;
      break;
    }
  }
  Save();
}

}  // namespace VantorSDK
