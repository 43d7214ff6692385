// AssetFetch: asset files a target brings in only when the game needs them (the web page
// fetches them over the network). Desktop and headless runs read every file from disk and
// install none: a file that is not there then is missing for good.
#pragma once
#include <string>

namespace vindrel {

class AssetFetch {
  public:
    enum class Availability { Pending, Ready, Failed };
    virtual ~AssetFetch() = default;
    // Asks for the file, ahead of the files fetched in the background, and says where it
    // stands now. Asking again is free; a Ready file can be read with the usual file readers.
    virtual Availability Need(const std::string& relativePath) = 0;
    // The same, in the background: behind every file someone Needs (art loaded but not shown).
    virtual Availability Want(const std::string& relativePath) { return Need(relativePath); }
};

}  // namespace vindrel
