// The picture check decodes every promotion picture whole: a JPEG whose markers look right but whose
// tables or scan are damaged is refused, removed from the cache and never offered, and a dialog handed one
// keeps its image empty.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/platform/Files.h"
#include "services/promo/PromoHooks.h"
#include "services/promo/PromoImage.h"
#include "services/promo/SelfAdQuitDialog.h"
#include "tests/services/promo_support.h"

using promo_test::App;
using VantorSDK::AssetDownloader;
using VantorSDK::PromoImage;

namespace {

// Where a marker (0xFF, code) starts after `from`; npos when there is none.
size_t FindMarker(const std::string& bytes, unsigned char code, size_t from = 2) {
  for (size_t i = from; i + 1 < bytes.size(); ++i) {
    if (static_cast<unsigned char>(bytes[i]) == 0xFF && static_cast<unsigned char>(bytes[i + 1]) == code)
      return i;
  }
  return std::string::npos;
}

size_t SegmentLength(const std::string& bytes, size_t marker) {
  return (static_cast<unsigned char>(bytes[marker + 2]) << 8) | static_cast<unsigned char>(bytes[marker + 3]);
}

// The first byte of the scan's coded data and the end-of-image marker.
std::pair<size_t, size_t> ScanData(const std::string& bytes) {
  const size_t sos = FindMarker(bytes, 0xDA);
  return {sos + 2 + SegmentLength(bytes, sos), bytes.size() - 2};
}

struct Damage {
  const char* name;
  std::function<std::string(std::string)> apply;
};

// Each keeps the start-of-image, a sensible frame header before everything else and the end-of-image
// marker: what a marker walk accepts. (Noise in place of the coded data decodes to noise without a
// complaint: no decoder can tell it from a picture, so it is not among them.)
const std::vector<Damage> kDamages = {
    {"the scan cut short",
     [](std::string b) {
       auto [data, end] = ScanData(b);
       return b.substr(0, data + (end - data) / 3) + "\xFF\xD9";
     }},
    {"no scan at all", [](std::string b) { return b.substr(0, FindMarker(b, 0xDA)) + "\xFF\xD9"; }},
    {"a broken Huffman table",
     [](std::string b) {
       const size_t dht = FindMarker(b, 0xC4);
       for (size_t i = dht + 5; i < dht + 5 + 16; ++i) b[i] = static_cast<char>(0x7F);
       return b;
     }},
    {"a marker inside the scan",
     [](std::string b) {
       auto [data, end] = ScanData(b);
       b[data + (end - data) / 2] = static_cast<char>(0xFF);
       b[data + (end - data) / 2 + 1] = static_cast<char>(0xC5);
       return b;
     }},
};

struct PictureCheckTest : promo_test::CatalogueFixture {
  std::string Write(const std::string& name, const std::string& bytes) {
    const std::string path = (host.dataDir() / name).string();
    EXPECT_TRUE(engine::Files::WriteAllBytes(path, bytes));
    return path;
  }
};

TEST_F(PictureCheckTest, AWholeJpegPassesAndEveryDamagedOneIsRefusedAndRemoved) {
  const std::string good = promo_test::Jpeg();
  EXPECT_EQ(PromoImage::Check(Write("good.jpg", good)), "");
  for (const Damage& d : kDamages) {
    SCOPED_TRACE(d.name);
    const std::string bad = d.apply(good);
    ASSERT_EQ(static_cast<unsigned char>(bad[0]), 0xFF);
    ASSERT_EQ(bad.substr(bad.size() - 2), "\xFF\xD9");
    const std::string path = Write("bad.jpg", bad);
    const std::string why = PromoImage::Check(path);
    EXPECT_NE(why, "");
    EXPECT_NE(why.find("JPEG"), std::string::npos) << why;
    EXPECT_FALSE(PromoImage::KeepIfImage(path, "picture bad.jpg"));
    EXPECT_FALSE(engine::Files::Exists(path));
  }
}

TEST_F(PictureCheckTest, AnAppWhosePictureIsADamagedJpegIsNotOfferedAndAQuitDialogKeepsItsImageEmpty) {
  const std::string damaged = kDamages[0].apply(promo_test::Jpeg());
  Pic("broken.jpg", damaged);
  Pic("whole.jpg", promo_test::Jpeg());
  Icon("ia.png");
  ASSERT_TRUE(Read({{"show", "true"},
                    {"icon", {"ia.png,1,com.a"}},
                    {"app", {App("com.a", {"broken.jpg"}), App("com.b", {"whole.jpg"})}}}));
  EXPECT_EQ(selfAd->GetAdUnitByBundleId("com.a", selfAd->selfAdUnitList), nullptr);
  for (int r = 0; r < 4; ++r) {
    selfAd->draw = [r](int total) { return r % total; };
    auto unit = selfAd->GetAvaiableAd("quit");
    ASSERT_TRUE(unit.has_value());
    EXPECT_EQ(unit->assetName, "whole.jpg");
  }
  EXPECT_EQ(AssetDownloader::GetCachedAssetFilePath(Base() + "/pic/broken.jpg"), "");

  // Handed the damaged file anyway, the quit dialog shows with its image left empty.
  engine::Node* canvas = host.scene().CreateRoot("Canvas");
  VantorSDK::SelfAdQuitDialog* dialog = VantorSDK::CreatePromoQuitDialog(canvas);
  ASSERT_NE(dialog, nullptr);
  dialog->SetAd(
      VantorSDK::SelfAdUnit{"broken.jpg", "market://details?id=com.a", Write("broken.jpg", damaged)});
  dialog->ShowQuitDialog();
  host.RunFrames(2);
  EXPECT_TRUE(dialog->uiChild->activeSelf());
  EXPECT_TRUE(!dialog->uiAdImage->image || dialog->uiAdImage->image->sprite.empty());
}

}  // namespace
