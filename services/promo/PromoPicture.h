// The picture-loading step both promotion dialogs share: a unit's cache path as a file URL ("file:///"
// put in front unless the text already holds it), checked to decode, then put into an image view as its
// sprite (the front-end draws file URLs of the data directory). Static; main thread.
#pragma once

#include <string>

#include "engine/scene/Node.h"

namespace VantorSDK {

class PromoPicture {
 public:
  // The file URL the dialogs load for a unit's texture.
  static std::string FileUrlOf(const std::string& texture);
  // Loads the file URL into the view; the empty text on success, else the load's error (the view is then
  // left without a picture).
  static std::string LoadInto(const std::string& fileUrl, engine::Node* view);
};

}  // namespace VantorSDK
