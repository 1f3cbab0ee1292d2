// Helpers of the cross-promotion tests: small real PNG files, a catalogue served by an in-process local
// server, and waits for the catalogue's reading and downloads to end.
#pragma once

#include <png.h>
// clang-format off
#include <cstdio>  // jpeglib.h needs FILE and size_t declared first
#include <jpeglib.h>
// clang-format on

#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/platform/LinkOpener.h"
#include "engine/platform/PhoneBridge.h"
#include "engine/scene/Runtime.h"
#include "services/core/AssetDownloader.h"
#include "services/core/ServicesEndpoints.h"
#include "services/core/VantorUtils.h"
#include "services/promo/AdRewardBoard.h"
#include "services/promo/SelfAd.h"
#include "tests/services/ServicesTestSupport.h"
#include "tests/support/TestHost.h"
#include "tools/services_server/ServicesServer.h"

namespace promo_test {

// A w x h PNG of one colour.
inline std::string Png(int w = 9, int h = 16, unsigned char shade = 200) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(w);
  image.height = static_cast<png_uint_32>(h);
  image.format = PNG_FORMAT_RGBA;
  std::vector<unsigned char> pixels(static_cast<size_t>(w) * h * 4, shade);
  png_alloc_size_t size = 0;
  png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr);
  std::string out(size, '\0');
  png_image_write_to_memory(&image, out.data(), &size, 0, pixels.data(), 0, nullptr);
  out.resize(size);
  return out;
}

// A w x h JPEG of stripes (so its scan has real data to damage).
inline std::string Jpeg(int w = 64, int h = 48) {
  jpeg_compress_struct info{};
  jpeg_error_mgr errors{};
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  unsigned char* out = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&info, &out, &size);
  info.image_width = static_cast<JDIMENSION>(w);
  info.image_height = static_cast<JDIMENSION>(h);
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, 90, TRUE);
  jpeg_start_compress(&info, TRUE);
  std::vector<unsigned char> row(static_cast<size_t>(w) * 3);
  while (info.next_scanline < info.image_height) {
    for (int x = 0; x < w; ++x) {
      row[x * 3] = static_cast<unsigned char>((x * 37 + info.next_scanline * 11) & 0xff);
      row[x * 3 + 1] = static_cast<unsigned char>((x * 5) & 0xff);
      row[x * 3 + 2] = static_cast<unsigned char>((info.next_scanline * 23) & 0xff);
    }
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&info, rows, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  std::string bytes(reinterpret_cast<const char*>(out), size);
  std::free(out);
  return bytes;
}

// An app object of the configuration.
inline nlohmann::json App(const std::string& id, std::vector<std::string> pics, int priority = 1,
                          int reward = 2) {
  return {{"portrait_pic", pics},   {"url", "market://details?id=" + id},
          {"priority", priority},   {"id", id},
          {"title", "Title " + id}, {"desc", "Desc " + id},
          {"reward", reward}};
}

// The catalogue reader's fixture: a host, a local server serving the configuration at /selfad/conf.json
// and files below /selfad/icon/ and /selfad/pic/, and recorded link launches.
struct CatalogueFixture : ::testing::Test {
  void SetUp() override {
    ASSERT_TRUE(server.ok());
    VantorSDK::ServicesEndpoints::SetBase(server.BaseUrl());
    VantorSDK::VantorUtils::allInstalledPackages.clear();
    engine::LinkOpener::SetLauncher([this](const std::vector<std::string>& argv) {
      opened.push_back(argv.back());
      return true;
    });
    engine::LinkOpener::SetOpenDisabled(false);
    selfAd = VantorSDK::SelfAd::Instance();
    ASSERT_NE(selfAd, nullptr);
  }
  void TearDown() override {
    engine::LinkOpener::Reset();
    engine::PhoneBridge::Reset();
    VantorSDK::VantorUtils::allInstalledPackages.clear();
    VantorSDK::ServicesEndpoints::Reset();
  }

  std::string Base() const { return server.BaseUrl() + "/selfad"; }
  void Icon(const std::string& name, std::string body = Png()) {
    server.SetFile("/selfad/icon/" + name, body);
  }
  void Pic(const std::string& name, std::string body = Png()) { server.SetFile("/selfad/pic/" + name, body); }

  // Serves the configuration, starts the catalogue on it and waits until it is read and every download
  // has ended. False when that takes more than the time allowed.
  bool Read(const nlohmann::json& conf, double seconds = 20.0) { return ReadText(conf.dump(), seconds); }
  bool ReadText(const std::string& text, double seconds = 20.0) {
    server.SetFile("/selfad/conf.json", text, "application/json");
    const int before = server.RequestCount("/selfad/conf.json");
    selfAd->Init(Base() + "/conf.json", Base() + "/icon/", Base() + "/pic/");
    return WaitIdle(before, seconds);
  }
  bool WaitIdle(int confRequestsBefore = -1, double seconds = 20.0) {
    VantorSDK::AssetDownloader* downloader = VantorSDK::AssetDownloader::Instance();
    return services_test::RunUntilReal(
        host,
        [&] {
          bool asked =
              confRequestsBefore < 0 || server.RequestCount("/selfad/conf.json") > confRequestsBefore;
          VantorSDK::AdRewardBoard* board = VantorSDK::AdRewardBoard::Instance();
          return asked && !selfAd->reading() && !board->filling() && !downloader->isRunning() &&
                 downloader->QueuedCount() == 0;
        },
        seconds);
  }

  testing_support::TestHost host;
  tools::ServicesServer server;
  VantorSDK::SelfAd* selfAd = nullptr;
  std::vector<std::string> opened;
};

}  // namespace promo_test
