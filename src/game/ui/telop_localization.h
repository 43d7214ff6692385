// TelopLocalization: a caption picture that shows its Japanese version on Japanese builds.
// This build is not one (GlobalConfig::IsLocaleJP()), so the caption keeps its scene picture.
#pragma once
#include "engine/component.h"
#include "engine/ref.h"
#include "engine/ui/image.h"

namespace vindrel {

class TelopLocalization : public Component {
  public:
    Ref<Image> _telop;
    Sprite _jpPicture;

  protected:
    void Start() override;
};

}  // namespace vindrel
