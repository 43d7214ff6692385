// RatingPanel, as far as the stage flow uses it: offered once per installation, remembered
// under "ALREADY_RATED". The stars, the store page and the feedback mail come with the
// rating feature.
#pragma once
#include "engine/component.h"

namespace vindrel {

class RatingPanel : public Component {
  public:
    static constexpr const char* ALREADY_RATED = "ALREADY_RATED";
    void Show();
    void Hide();
};

}  // namespace vindrel
