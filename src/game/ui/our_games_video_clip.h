// OurGamesVideoClip: the promotion of the maker's newest app under the next button: a short
// looping clip of the app played through the engine's video player into a raw image, with
// the app's name from the remote configuration as its label. The stage flow shows and hides
// it with the next button; a tap opens the promoted app's store page.
#pragma once
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/effects/video_player.h"
#include "engine/ref.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace vindrel {

struct OurGameVideoDataSet {
    VideoClip Clip;
    std::string AppName;
    std::string URL_Android;  // the app's store page (a setting)
    std::string URL_iOS;
    const std::string& URL() const { return URL_Android; }
};

class OurGamesVideoClip : public Component {
  public:
    Ref<VideoPlayer> _videoPlayer;
    std::vector<OurGameVideoDataSet> _ourGameDatas;
    Ref<RawImage> _rawImageForVideo;
    Ref<Text> _appName;
    int index = 0;  // the data set shown

    // For the clip's button: the store page of the app shown.
    void OpenURL();

  protected:
    void Awake() override;
};

}  // namespace vindrel
