#include "game/board/UILoadingScene.h"

#include <cmath>

#include "engine/log/Log.h"
#include "engine/math/Format.h"
#include "engine/scene/FieldBinder.h"
#include "engine/scene/Runtime.h"
#include "game/board/DataLevelCsv.h"

void UILoadingScene::Bind(engine::FieldBinder& b) {
  b.Node("uiLoading", uiLoading);
  b.Node("adsBootstrap", adsBootstrap);
}

void UILoadingScene::Awake() {
  // From here on the log writes errors only.
  engine::Log::SetFilter(engine::LogLevel::Error);
}

void UILoadingScene::Start() {
  StartRoutine(Load());
}

void UILoadingScene::SetText(const std::string& text) {
  if (engine::Node* n = uiLoading.get(); n && n->text) n->text->text = text;
}

engine::Routine UILoadingScene::Load() {
  auto& scenes = engine::Runtime::Current().scenes();
  if (adsBootstrap) scenes.DontDestroyOnLoad(adsBootstrap.get());
  SetText("10%");
  co_await engine::NextFrame();

  DataLevelCsv* levels = DataLevelCsv::Instance();
  struct Batch {
    const char* type;
    std::vector<const char*> names;
    const char* shown;
  };
  const Batch batches[] = {
      {"normal", {DataLevelCsv::nconf1, DataLevelCsv::nconf2, DataLevelCsv::nconf3}, "20%"},
      {"normal",
       {DataLevelCsv::nconf4, DataLevelCsv::nconf5, DataLevelCsv::nconf6, DataLevelCsv::nconf7},
       "30%"},
      {"normal",
       {DataLevelCsv::nconf8, DataLevelCsv::nconf9, DataLevelCsv::nconf10, DataLevelCsv::nconf11,
        DataLevelCsv::nconf12},
       "40%"},
      {"normal",
       {DataLevelCsv::nconf13, DataLevelCsv::nconf14, DataLevelCsv::nconf15, DataLevelCsv::nconf16,
        DataLevelCsv::nconf17},
       "50%"},
      {"normal", {DataLevelCsv::nconf18, DataLevelCsv::nconf19, DataLevelCsv::nconf20}, "60%"},
      {"daily", {DataLevelCsv::dconf1, DataLevelCsv::dconf2, DataLevelCsv::dconf3}, "70%"},
  };
  for (const Batch& batch : batches) {
    for (const char* name : batch.names) {
      if (levels) levels->InitData(batch.type, name);
    }
    SetText(batch.shown);
    co_await engine::NextFrame();
  }

  auto op = scenes.LoadSceneAsync(kMainScene);
  op->allowSceneActivation = false;
  while (!op->isDone) {
    float progress = op->progress;
    float share = progress * 100.0f * 0.3f;
    engine::Log::Info("result.progress: " + engine::FormatFloat(progress) +
                      ", progress: " + engine::FormatFloat(share));
    if (progress < 0.9f) {
      SetText(std::to_string(70 + static_cast<int>(std::floor(share))) + "%");
      co_await engine::EndOfFrame();
    } else {
      SetText("100%");
      op->allowSceneActivation = true;
      // The switch happens at the end of this frame and takes this object with the old scene, so the
      // completion is reported now.
      break;
    }
  }
  engine::Log::Info("Load MainScene Complete!");
}
