// Which renderer the window gets: what --renderer accepts, and the auto choice from the environment's
// facts (software wherever OpenGL could only be a software rasterizer), with the reason the startup
// report prints.
#include <gtest/gtest.h>

#include "app/core/CommandLine.h"
#include "app/frontend/FrameReport.h"
#include "app/frontend/RendererChoice.h"

namespace {

using frontend::ChooseRenderer;
using frontend::RendererFacts;
using frontend::RendererKind;

TEST(RendererChoice, TheCommandLineTakesTheThreeKindsAndRefusesOthers) {
  // The argument list holds the options alone, with no program name in front, so an empty list
  // stands for a plain start and shows the default.
  EXPECT_EQ(app::ParseCommandLine({}).options.renderer, "auto");
  for (const char* kind : {"auto", "software", "accelerated"}) {
    auto r = app::ParseCommandLine({"--renderer", kind});
    ASSERT_TRUE(r.ok()) << kind;
    EXPECT_EQ(r.options.renderer, kind);
    // The options keep the renderer as text and ParseRendererKind turns that text into the enum,
    // so both must accept the same words. Only its return value is checked here, not which kind it
    // stored.
    RendererKind parsed;
    EXPECT_TRUE(frontend::ParseRendererKind(kind, parsed)) << kind;
  }
  // A refused value is reported through the errors list; the count is asserted first because
  // indexing an empty list would be undefined.
  auto bad = app::ParseCommandLine({"--renderer", "opengl"});
  ASSERT_EQ(bad.errors.size(), 1u);
  EXPECT_EQ(bad.errors[0], "--renderer must be auto, software or accelerated, not 'opengl'");
  EXPECT_EQ(app::ParseCommandLine({"--renderer"}).errors.at(0), "--renderer needs a value");
  EXPECT_TRUE(app::ParseCommandLine({"--frame-report"}).options.frameReport);
  EXPECT_FALSE(app::ParseCommandLine({}).options.frameReport);
}

TEST(RendererChoice, AutoTakesSoftwareWhereOpenGLWouldBeASoftwareRasterizer) {
  RendererFacts gpu;
  gpu.gpuDevice = true;
  auto with = [&](auto change) {
    RendererFacts f = gpu;
    change(f);
    return f;
  };
  struct Case {
    RendererKind asked;
    RendererFacts facts;
    bool software;
    const char* reason;
  } cases[] = {
      {RendererKind::Auto, gpu, false, "auto: a GPU device in /dev"},
      {RendererKind::Auto, with([](RendererFacts& f) { f.gpuDevice = false; }), true,
       "auto: no GPU device in /dev, OpenGL would be a software rasterizer"},
      {RendererKind::Auto, with([](RendererFacts& f) { f.alwaysSoftware = std::string("1"); }), true,
       "auto: LIBGL_ALWAYS_SOFTWARE=1"},
      {RendererKind::Auto, with([](RendererFacts& f) { f.alwaysSoftware = std::string("0"); }), false,
       "auto: a GPU device in /dev"},
      {RendererKind::Auto, with([](RendererFacts& f) { f.galliumDriver = "llvmpipe"; }), true,
       "auto: GALLIUM_DRIVER=llvmpipe is a software rasterizer"},
      {RendererKind::Auto, with([](RendererFacts& f) { f.galliumDriver = "radeonsi"; }), false,
       "auto: a GPU device in /dev"},
      {RendererKind::Auto, with([](RendererFacts& f) { f.videoDriver = "dummy"; }), true,
       "auto: SDL_VIDEODRIVER=dummy has no OpenGL"},
      // SDL's own setting is the user's word: it holds over the facts.
      {RendererKind::Auto, with([](RendererFacts& f) { f.renderDriver = "software"; }), true,
       "auto: SDL_RENDER_DRIVER=software"},
      {RendererKind::Auto, with([](RendererFacts& f) {
         f.renderDriver = "opengles2";
         f.gpuDevice = false;
       }),
       false, "auto: SDL_RENDER_DRIVER=opengles2"},
      // An explicit --renderer holds over everything.
      {RendererKind::Accelerated, with([](RendererFacts& f) { f.gpuDevice = false; }), false,
       "asked for (--renderer accelerated)"},
      {RendererKind::Software, gpu, true, "asked for (--renderer software)"},
  };
  for (const Case& c : cases) {
    auto choice = ChooseRenderer(c.asked, c.facts);
    EXPECT_EQ(choice.software, c.software) << c.reason;
    EXPECT_EQ(choice.reason, c.reason);
  }
}

TEST(FrameReportText, SaysHowManyFramesDrewAndWhatEachKindCost) {
  frontend::FrameReport report;
  // Samples go in unsorted. In order they are 6, 8, 10: median 8, mean 24 / 3 = 8, p95 the
  // largest.
  for (double ms : {8.0, 6.0, 10.0}) report.Add(ms, true);
  // With an even count the median is the upper of the two middle samples: 0.02, 0.03, 0.04, 0.05
  // gives 0.040, not 0.035. The mean is 0.14 / 4 = 0.035.
  for (double ms : {0.02, 0.04, 0.03, 0.05}) report.Add(ms, false);
  // CPU time comes first, then wall clock, both in milliseconds: 200 / 4000 = 5.0%.
  const std::string text = report.Text(200, 4000);
  EXPECT_NE(text.find("frames: 7 run, 3 drawn, 4 with nothing to draw"), std::string::npos) << text;
  EXPECT_NE(text.find("CPU per drawn frame median 8.000, mean 8.000, p95 10.000, max 10.000 ms"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("CPU per frame with nothing to draw median 0.040, mean 0.035, p95 0.050, max 0.050 ms"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("CPU 200.0 ms over 4000.0 ms of wall clock (5.0%)"), std::string::npos) << text;
  // With no samples and zero wall clock the report must still return text, saying "none" in place
  // of figures.
  EXPECT_NE(frontend::FrameReport().Text(0, 0).find("CPU per frame none"), std::string::npos);
}

}  // namespace
