// FlipTest: runs the page-flip effect of an image's material. Flip() sets "_Flip" to 1 and
// shows the object; each frame "_Flip" then falls by flipSpeed per second of scaled time, and
// once it has reached -1 the object hides itself (which also stops the frame step until the
// next Flip). The image's material is the renderer's "page_fold", which turns the page over
// as "_Flip" goes from 1 to -1.
#pragma once
#include "engine/component.h"
#include "engine/ui/image.h"

namespace vindrel {

class FlipTest : public Component {
  public:
    static constexpr const char* FLIP = "_Flip";
    static constexpr const char* MATERIAL = "page_fold";

    float flipSpeed = 1;

    // Starts the effect again from 1.
    void Flip();
    // The image carrying the material: the component's own, taken on first use (null when none).
    vindrel::Image* Image();

  protected:
    void Update() override;

  private:
    Ref<vindrel::Image> _image;
    bool warned_ = false;
};

}  // namespace vindrel
