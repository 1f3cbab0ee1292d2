/*
 * Static helpers for the services code: logging, strict integer parsing, digests, file writes,
 * time stamps and the package list. They are independent of each other except for the package
 * list, which GetAllPackages fills and IsPackageInstalled only reads.
 */
#include "services/core/VantorUtils.h"

#include <algorithm>
#include <charconv>
#include <filesystem>

#include "engine/log/Log.h"
#include "engine/platform/Files.h"
#include "engine/platform/LocalClock.h"
#include "engine/platform/Md5.h"
#include "engine/platform/PhoneBridge.h"
#include "engine/platform/PlatformInfo.h"

namespace VantorSDK {

std::vector<std::string> VantorUtils::allInstalledPackages;

namespace {
bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}
}  // namespace

void VantorUtils::Log(std::string_view log) {
  std::string line = "[VantorSDK]:";
  line += log;
  engine::Log::Info(line);
}

int VantorUtils::ParserInt(std::string_view text, int defVal) {
  while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  // The digits are checked here because from_chars would itself accept a minus sign: "+-5" must
  // give defVal, not -5. A lone sign leaves the text empty and gives defVal too.
  if (text.empty() || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return defVal;
  }
  // Read as a 64-bit magnitude so that -2147483648 fits; anything longer is out of range.
  long long magnitude = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), magnitude);
  if (ec != std::errc() || end != text.data() + text.size()) return defVal;
  // The sign is applied before the range check: "-2147483648" is accepted, while "2147483648"
  // gives defVal.
  long long value = negative ? -magnitude : magnitude;
  if (value < INT32_MIN || value > INT32_MAX) return defVal;
  return static_cast<int>(value);
}

std::string VantorUtils::Md5Sum(std::string_view strToEncrypt) {
  std::string hex = engine::Md5Hex(strToEncrypt);
  // Leading zeros are restored if the digest comes back short, so 31 digits get one "0" in front.
  if (hex.size() < 32) hex.insert(0, 32 - hex.size(), '0');
  return hex;
}

bool VantorUtils::CreateFile(const std::string& filePath, std::string_view content) {
  size_t slash = filePath.rfind('/');
  // "d/e/a.txt" makes "d/e"; "a.txt" has no directory part, and "/a.txt" has its slash at 0, so
  // neither makes a directory.
  if (slash != std::string::npos && slash > 0) {
    if (!engine::Files::CreateDirectories(filePath.substr(0, slash))) return false;
  }
  return engine::Files::WriteAllBytes(filePath, content);
}

int32_t VantorUtils::GetTimeStamp(bool isUtc) {
  const auto& clock = engine::LocalClock::Shared();
  int64_t seconds = isUtc ? clock.UtcSecondsNow() : clock.LocalSecondsNow();
  return static_cast<int32_t>(seconds);
}

const std::vector<std::string>& VantorUtils::GetAllPackages() {
  // Cleared on every platform before the Android check. The returned reference is to the shared
  // list, so the next call changes what an earlier caller holds.
  allInstalledPackages.clear();
  if (engine::PlatformInfo::Kind() == engine::PlatformKind::android) {
    allInstalledPackages = engine::PhoneBridge::InstalledPackages();
  }
  return allInstalledPackages;
}

// Does not ask the phone: before the first GetAllPackages fills the list, the answer is false for
// every name.
bool VantorUtils::IsPackageInstalled(std::string_view packageName) {
  return std::find(allInstalledPackages.begin(), allInstalledPackages.end(), packageName) !=
         allInstalledPackages.end();
}

}  // namespace VantorSDK
