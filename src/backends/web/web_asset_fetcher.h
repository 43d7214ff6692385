// How the web target gets its asset files (desktop and headless read them from disk), written
// into the file system the game's readers use; also the AssetFetch service through which the
// game asks for the files it fetches only when needed (the stage list's thumbnails).
//
// Fetches asset files over HTTP in the background and writes each into emscripten's
// in-memory file system once it has fully arrived, so code that reads files (ReadFile)
// finds either the whole file or none.
//
// Requests queue in order; an urgent request goes to the front, and no background fetch
// starts while an urgent one is under way (on a slow link they would share it). A few fetches
// run at once; each arrived file is also put into the service worker's cache of the build, so
// it is there offline; a failed fetch is retried twice after a pause, then the file is Failed (its readers
// see it missing and fall back as they do for any missing file). Requesting a file again is free. State is
// kept on the page (Module.vindrelFetch), which also exposes the urgent files' progress to the loading
// screen.
#pragma once
#include <string>

#include "platform/asset_fetch.h"

namespace vindrel::web {

enum class AssetState { Unknown, Queued, Fetching, Ready, Failed };

class WebAssetFetcher final : public AssetFetch {
  public:
    // Files are fetched from `baseUrl` + path (relative to the page) into `fsRoot` + "/" + path.
    WebAssetFetcher(std::string baseUrl, std::string fsRoot);

    void Request(const std::string& relativePath, bool urgent = false);
    AssetState State(const std::string& relativePath) const;
    // Ready or Failed: nothing more will happen to the file.
    bool Settled(const std::string& relativePath) const;
    // An urgent Request, and the file's state as the game reads it.
    Availability Need(const std::string& relativePath) override;
    // A background Request, and the file's state as the game reads it.
    Availability Want(const std::string& relativePath) override;
};

}  // namespace vindrel::web
