// The pen-skin catalogue of the game scene: the pens in unlock order (the first is the default
// pen), each with its three pictures baked from assets/pens/, and the two keys the catalogue
// saves under. The worn pen is shown on the drawing cursor and on the collection's open button.
#pragma once

namespace vindrel {

class Image;
class SceneKit;
class SkinImageSetter;

// The saved-value keys of the catalogue: the unlock map (PrefsUtility text) and the worn id.
constexpr const char* PEN_SKIN_UNLOCK_STATE_KEY = "PenSkinUnlockStates";
constexpr const char* PEN_SKIN_SELECTED_KEY = "PenSkinSelected";

void SetUpPenSkins(SceneKit& kit, SkinImageSetter& skins, Image& pen, Image& openButtonPen);

}  // namespace vindrel
