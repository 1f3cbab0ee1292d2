// Builds the developer gallery into a scene: a canvas with the screen controller, the gallery menu shown
// with its opening animation, and its tip and paged-list dialogs closed until asked for. `mahjong
// --gallery` calls it; tests too. Needs the templates of resources/Prefabs. Main thread.
#pragma once

namespace engine {
class Scene;
}

void BuildGalleryScene(engine::Scene& scene);
