/*
 * Registers the component types, then builds the canvas, the controller and three dialogs from
 * templates, closing all but the first that loads. A template without a dialog is logged and
 * skipped, so the rest still come up.
 */
#include "game/ui/gallery/GalleryScene.h"

#include "engine/log/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"
#include "game/screens/UIControl.h"
#include "game/ui/RegisterUIComponents.h"
#include "game/ui/gallery/GalleryDialogs.h"

void BuildGalleryScene(engine::Scene& scene) {
  RegisterUIComponents();
  engine::ComponentRegistry::Register<UIGallery>();
  engine::ComponentRegistry::Register<UIGalleryTip>();
  engine::ComponentRegistry::Register<UIGalleryFloat>();
  engine::ComponentRegistry::Register<UIGalleryPages>();

  engine::Node* canvas = scene.CreateRoot("Canvas");
  canvas->AddChild("UIControl")->AddComponent<UIControl>();
  UIDialog* menu = nullptr;
  for (const char* name : {"UIGallery", "UIGalleryPages", "UIGalleryTip"}) {
    engine::Node* n = engine::Template::Instantiate(std::string("Prefabs/") + name, canvas);
    UIDialog* d = n ? n->GetComponent<UIDialog>() : nullptr;
    if (!d) {
      engine::Log::Error(std::string("gallery: no dialog in Prefabs/") + name);
      continue;
    }
    // The first dialog found becomes the menu: if UIGallery fails to load, UIGalleryPages is shown
    // in its place.
    if (!menu)
      menu = d;
    else
      d->Close(false);
  }
  if (menu) menu->Show(true);
}
