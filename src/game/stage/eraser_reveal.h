// EraserReveal: on eraser stages, shows the stage's uncovered picture ("reveal") wherever the
// line drawer's paint texture is painted, so rubbing wipes the cover away. It reads the
// drawer's texture as a mask and keeps its own picture-sized texture in step with it, only
// where the paint changed.
#pragma once
#include "engine/component.h"
#include "engine/render/bitmap.h"
#include "engine/ui/image.h"
#include "game/stage/block_painter.h"

namespace vindrel {

class ImageSet;
class LineDrawer;

class EraserReveal : public Component {
  public:
    Ref<LineDrawer> _lineDrawer;
    Ref<ImageSet> _imageSet;
    Ref<Image> _image;  // laid exactly over the stage picture

  protected:
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

  private:
    void LoadReveal(int stageId);
    int loadedId_ = -1;
    Bitmap reveal_;
    PixelCanvas shown_;
    TextureId texture_;
};

}  // namespace vindrel
