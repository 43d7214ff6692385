// The pen collection screen: its open button on the left under the settings gear (the worn pen in a pencil
// cup, CollectionOpenBtn), the full-screen panel with pages of skin slots the player swipes through (slots
// named Skin<id> once the catalogue is laid over them), page dots, the confetti and the close cross.
// BuildCollectionButton makes the button with the other buttons of the play screen (so that every panel
// covers it), BuildCollection the screen in drawing order; WireCollection adds the screen's logic on its own
// object, made after the ad manager so that it starts once the record of pens got is loaded.
#pragma once
#include <vector>

namespace vindrel {

class Button;
class CollectionItem;
class CollectionPage;
class GameObject;
class Image;
class ParticleSystem;
class SceneKit;
class SkinImageSetter;
class World;

struct CollectionButtonRefs {
    Button& openBtn;
    Image& openButtonPen;  // shows the worn pen
};

struct CollectionRefs {
    Button& openBtn;
    Image& openButtonPen;  // shows the worn pen
    Button& closeBtn;
    GameObject& panel;
    ParticleSystem& confetti;
    std::vector<CollectionPage*> pages;
    std::vector<CollectionItem*> items;
};

CollectionButtonRefs BuildCollectionButton(SceneKit& kit, GameObject& root);
CollectionRefs BuildCollection(SceneKit& kit, GameObject& root, const CollectionButtonRefs& button);
void WireCollection(World& world, const CollectionRefs& collection, SkinImageSetter& skins);

}  // namespace vindrel
