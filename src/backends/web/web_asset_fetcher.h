// No platform service: how the web target gets its asset files (desktop and headless read them
// from disk), written into the file system the game's readers use.
//
// Fetches asset files over HTTP in the background and writes each into emscripten's
// in-memory file system once it has fully arrived, so code that reads files (std::ifstream)
// finds either the whole file or none.
//
// Requests queue in order; an urgent request goes to the front. A few fetches run at once;
// a failed fetch is retried twice after a pause, then the file is Failed (its readers see it
// missing and fall back as they do for any missing file). Requesting a file again is free.
// State is kept on the page (Module.vindrelFetch), which also exposes the urgent files'
// progress to the loading screen.
#pragma once
#include <string>

namespace vindrel::web {

enum class AssetState { Unknown, Queued, Fetching, Ready, Failed };

class WebAssetFetcher {
  public:
    // Files are fetched from `baseUrl` + path (relative to the page) into `fsRoot` + "/" + path.
    WebAssetFetcher(std::string baseUrl, std::string fsRoot);

    void Request(const std::string& relativePath, bool urgent = false);
    AssetState State(const std::string& relativePath) const;
    // Ready or Failed: nothing more will happen to the file.
    bool Settled(const std::string& relativePath) const;
};

}  // namespace vindrel::web
