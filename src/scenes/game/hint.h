// The hint button with its shake states, and the pointing hand shown at it on day 2.
#pragma once

namespace vindrel {

class GameObject;
class HintBtn;
class SceneKit;

struct HintRefs {
    HintBtn& btnHint;
    GameObject& hintBtnHead;
};

HintRefs BuildHint(SceneKit& kit, GameObject& root);

}  // namespace vindrel
