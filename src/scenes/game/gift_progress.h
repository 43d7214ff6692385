// The gift progress bar under the picture: five parts, the current one bobbing.
#pragma once

namespace vindrel {

class GameObject;
class PresentProgress;
class SceneKit;

PresentProgress& BuildGiftProgress(SceneKit& kit, GameObject& root);

}  // namespace vindrel
