// PrivacyPolicyButton: the privacy-policy button of the first start after installation. Its
// first showing is recorded under a prefixed key, and from the next start on it hides itself.
#pragma once
#include <string>

#include "engine/component.h"
#include "game/foundation/pref_keys.h"

namespace vindrel {

class PrivacyPolicyButton : public Component {
  public:
    bool isShowOneTime = true;  // off: shown or hidden as the scene has it, nothing stored
    std::string hasShowTheBtnKey = PrefKeys::HAS_SHOW_THE_BTN_KEY;

    // For its button: the SDK's privacy page.
    void ClickPrivacyPolicy();

  protected:
    void Start() override;
};

}  // namespace vindrel
