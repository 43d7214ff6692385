// DayThumbnail: the small after picture on a cleared day's item in the stage list. The file is
// asked for when the item shows it (the web page fetches it only then), shown once it is
// there, and its texture released when the item hides it or goes, so only the items alive
// hold thumbnails. A missing file is logged and the item shows its plain cell.
#pragma once
#include <string>

#include "engine/component.h"
#include "engine/ui/image.h"

namespace vindrel {

class DayThumbnail : public Component {
  public:
    Ref<Image> _image;  // hidden until its picture is in

    DayThumbnail() = default;
    // A clone asks for its picture itself: a texture is held once per holder.
    DayThumbnail(const DayThumbnail& other);

    // Shows the picture at an asset path ("stages/005/thumb.png"); an empty path hides it.
    void Show(const std::string& path);
    void Hide();
    const std::string& wanted() const { return wanted_; }
    bool shown() const { return !held_.empty(); }

  protected:
    void Update() override;
    void OnDestroy() override;

  private:
    // Loads the wanted picture once it is there; false while it is still on its way.
    bool TryLoad();
    void ReleaseHeld();

    std::string wanted_;  // asked for, not yet shown
    std::string held_;    // shown, held in the texture library
};

}  // namespace vindrel
