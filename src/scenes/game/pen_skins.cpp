#include "scenes/game/pen_skins.h"

#include <iterator>
#include <string>

#include "game/meta/skins.h"
#include "scenes/scene_kit.h"

namespace vindrel {

namespace {
// Unlock order; ids are the positions. The pen record reads ids up to 26 back, so the
// catalogue stays within 27 pens. The art is written by tools/pen_art.py.
constexpr const char* PEN_SKIN_NAMES[] = {"classic", "starry", "strawberry", "rainbow", "kitty", "flower",
                                          "rocket",  "quill",  "wand",       "ocean",   "candy", "bamboo"};
static_assert(std::size(PEN_SKIN_NAMES) <= 27);
}  // namespace

void SetUpPenSkins(SceneKit& kit, SkinImageSetter& skins, Image& pen, Image& openButtonPen) {
    skins._unlockStatePrefsKey = PEN_SKIN_UNLOCK_STATE_KEY;
    skins._selectedIndexPrefsKey = PEN_SKIN_SELECTED_KEY;
    skins._targetSkin = Ref<Image>(&pen);
    skins._collectionSkinBtnImage = Ref<Image>(&openButtonPen);
    int id = 0;
    for (const char* name : PEN_SKIN_NAMES) {
        const std::string art = std::string("pens/") + name;
        skins._skinSets.push_back({.Id = id++,
                                   .Applyed = kit.Art(art + "_worn.png"),
                                   .CollectionIcon = kit.Art(art + "_icon.png"),
                                   .GiftPageSprite = kit.Art(art + "_gift.png")});
    }
}

}  // namespace vindrel
