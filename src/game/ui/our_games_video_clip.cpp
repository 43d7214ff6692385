/*
 * Labels the clip once on waking and turns a tap into the address of the data set at index.
 */
#include "game/ui/our_games_video_clip.h"

#include "engine/log.h"
#include "game/config/remote_config_data_store.h"
#include "game/ui/open_url.h"

namespace vindrel {

void OurGamesVideoClip::Awake() {
    RemoteConfigDataStore* config = RemoteConfigDataStore::Instance(world());
    if (_appName && config) _appName->SetText(config->OurNewAppName.Value);
}

void OurGamesVideoClip::OpenURL() {
    // An empty list refuses every index; with two sets, 1 opens the second and 2 only logs.
    if (index < 0 || size_t(index) >= _ourGameDatas.size()) {
        LogWarning("OurGamesVideoClip: no app data set " + std::to_string(index) + ", nothing to open");
        return;
    }
    OpenUrl(_ourGameDatas[size_t(index)].URL(), "OurGamesVideoClip");
}

}  // namespace vindrel
