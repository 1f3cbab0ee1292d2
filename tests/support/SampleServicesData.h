// A test's own copy of the sample server data (resources/Services) for `mahjong-services --data DIR`:
// ads allowed before the player has rated (the sample holds them until then), and any remote setting
// replaced. Test code only.
#pragma once

#include <filesystem>
#include <map>
#include <string>

namespace testing_support {

// Copies the sample into `dir` (made if needed) and returns it. `settings` replace remote settings by key.
std::filesystem::path CopySampleServicesData(const std::filesystem::path& dir,
                                             const std::map<std::string, std::string>& settings = {});

}  // namespace testing_support
