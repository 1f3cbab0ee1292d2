/*
 * Looks up a streak day's hints in a fixed table, adds them to the player's profile and returns
 * the caption.
 */
#include "game/progress/DailyLoginGift.h"

#include <array>

#include "game/progress/DataGameUser.h"

std::optional<int> DailyLoginGift::HintsForDay(int date) {
  static constexpr std::array<int, 7> kHints = {2, 2, 5, 6, 6, 6, 10};
  if (date < 1 || date > 7) return std::nullopt;
  return kHints[date - 1];
}

std::string DailyLoginGift::Caption(int hints) {
  return "+ " + std::to_string(hints);
}

std::optional<std::string> DailyLoginGift::Grant(int date) {
  auto hints = HintsForDay(date);
  if (!hints) return std::nullopt;
  // Without a profile manager nothing is added, yet the caption is still returned.
  if (auto* user = DataGameUser::Instance()) user->AddUserHints(*hints);
  return Caption(*hints);
}
