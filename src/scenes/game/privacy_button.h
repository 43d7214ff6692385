// The privacy-policy button of the first start, on the desk under the page, where a screen's
// legal links usually are ("PrivacyPolicyBtn"): it opens the SDK's privacy page and hides
// itself from the next start on.
#pragma once

namespace vindrel {

class GameObject;
class PrivacyPolicyButton;
class SceneKit;

PrivacyPolicyButton& BuildPrivacyPolicyButton(SceneKit& kit, GameObject& root);

}  // namespace vindrel
