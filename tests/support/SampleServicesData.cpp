/*
 * Copies the sample server data to a test's own directory and rewrites the remote settings there,
 * so the shared sample stays as it is.
 */
#include "tests/support/SampleServicesData.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/platform/Paths.h"

namespace testing_support {

std::filesystem::path CopySampleServicesData(const std::filesystem::path& dir,
                                             const std::map<std::string, std::string>& settings) {
  std::filesystem::create_directories(dir.parent_path());
  std::filesystem::copy(engine::Paths::ResourcesDir() / "Services", dir,
                        std::filesystem::copy_options::recursive);
  const auto file = dir / "remote-settings/com.mirelo.mahjong.json";
  nlohmann::ordered_json values;
  std::ifstream(file) >> values;
  std::string opts = values["app_opts"];
  if (const auto at = opts.find("ad_after_rate=1"); at != std::string::npos)
    opts.replace(at, 15, "ad_after_rate=0");
  values["app_opts"] = opts;
  // Applied after the edit above, so a caller's own "app_opts" replaces the whole text, including
  // the ad_after_rate=0 just written.
  for (const auto& [key, value] : settings) values[key] = value;
  std::ofstream(file) << values.dump(2);
  return dir;
}

}  // namespace testing_support
