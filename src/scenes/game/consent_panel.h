// The consent panel of the first start: the terms of use and the privacy policy, each a link
// to its page, and the button that accepts both ("GdprOkBtn"). The assembly fills in what it
// holds back until then (GDPRManager's StopObjects and StopComponent).
#pragma once

namespace vindrel {

class GameObject;
class GDPRManager;
class SceneKit;

GDPRManager& BuildConsentPanel(SceneKit& kit, GameObject& root);

}  // namespace vindrel
