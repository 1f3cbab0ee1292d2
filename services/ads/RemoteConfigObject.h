// One row of the remote-configuration CSV file: a parameter key and its text value, with the declared
// type, segment and priority columns that are carried but not used. Plain record, read by CsvParser.
#pragma once

#include <string>
#include <vector>

#include "services/ads/CsvMember.h"

namespace VantorSDK {

struct RemoteConfigObject {
  std::string key;
  std::string type;
  std::string value;
  std::string segment;
  std::string priority;
};

template <>
struct CsvRecord<RemoteConfigObject> {
  static const std::vector<CsvMember<RemoteConfigObject>>& Members() {
    static const std::vector<CsvMember<RemoteConfigObject>> members = {
        CsvField("key", &RemoteConfigObject::key),
        CsvField("type", &RemoteConfigObject::type),
        CsvField("value", &RemoteConfigObject::value),
        CsvField("segment", &RemoteConfigObject::segment),
        CsvField("priority", &RemoteConfigObject::priority),
    };
    return members;
  }
};

}  // namespace VantorSDK
