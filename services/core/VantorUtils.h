// The services package's toolbox: the "[VantorSDK]:" log line, integer parsing with a default, the MD5
// hex digest that names cache files, file writes, epoch time stamps and the installed Android packages.
// Static; main thread (the package list is process-wide).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace VantorSDK {

class VantorUtils {
 public:
  // One log line "[VantorSDK]:<text>".
  static void Log(std::string_view log);

  // The text as a 32-bit decimal integer (optional sign, white space around it); defVal otherwise.
  static int ParserInt(std::string_view text, int defVal);

  // MD5 of the text's bytes as 32 lower-case hexadecimal digits.
  static std::string Md5Sum(std::string_view strToEncrypt);

  // Makes the directory part of the path when missing, then replaces the file with the bytes (atomically).
  // False, with a warning line, when either step failed.
  static bool CreateFile(const std::string& filePath, std::string_view content);

  // Seconds since 1970-01-01 00:00, truncated to 32 bits: UTC "now", or local wall-clock time counted as
  // if it were UTC.
  static int32_t GetTimeStamp(bool isUtc);

  // Refills the list from the phone's package manager (Android only; elsewhere it stays empty) and
  // returns it.
  static const std::vector<std::string>& GetAllPackages();
  // Whether the list as last filled holds the exact name.
  static bool IsPackageInstalled(std::string_view packageName);

  static std::vector<std::string> allInstalledPackages;
};

}  // namespace VantorSDK
