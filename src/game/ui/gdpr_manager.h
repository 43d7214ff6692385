// GDPRManager: the consent panel of the first start. Until the player accepts the terms of
// use and the privacy policy, the objects of StopObjects stay hidden and the components of
// StopComponent disabled (the play area, the stage flow and the ad manager that starts the
// publisher SDK); acceptance is kept under "GDPR_OK" for good, and later starts skip the panel.
//
// The hold is set when the panel wakes up, before any component of the scene starts, so a
// held component never starts ahead of it, whatever the order of the scene's objects.
#pragma once
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/ref.h"

namespace vindrel {

class GDPRManager : public Component {
  public:
    std::string TermsOfUseURL;     // a setting: the SDK side's terms page
    std::string PrivacyPolicyURL;  // a setting: the SDK side's privacy page
    bool debug = false;            // ask at every start, also after consent
    std::vector<Ref<GameObject>> StopObjects;
    std::vector<Ref<Component>> StopComponent;

    // The player accepted on this installation (whatever `debug` says).
    static bool Given();

    // For the panel's buttons.
    void OKOnClick();
    void TermsOfUseOnClick();
    void PrivacyPolicyOnClick();

  protected:
    void Awake() override;

  private:
    void Release(bool released);
};

}  // namespace vindrel
