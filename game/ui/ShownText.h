// Cuts text read from stored records (mode names, quest titles and descriptions) to a length a Text
// widget can draw, ending in an ellipsis; the record keeps its text whole (it may be a key). Stateless;
// screens call it wherever they put stored text on screen.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

class ShownText {
 public:
  // Code points shown of a name or title, and of a description.
  static constexpr std::size_t kName = 32;
  static constexpr std::size_t kSentence = 96;

  // The text itself when it holds at most maxCodePoints code points, otherwise its first
  // maxCodePoints - 1 followed by "…". Never cuts inside a UTF-8 sequence; a stray byte that is not
  // UTF-8 counts as one code point, so the result stays within 4 x maxCodePoints bytes.
  static std::string Cut(std::string_view stored, std::size_t maxCodePoints = kName);
};
