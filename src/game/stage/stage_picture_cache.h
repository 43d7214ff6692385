// StagePictureCache: which days' picture templates ("Stages/NNN_Before", "Stages/NNN_After")
// stay built. The day on screen and the next few stay; every other day's templates are
// unloaded, and with them the textures only they held. A day that comes back later (the stage
// list, the catalogue going round) builds them again from the files.
//
// The next days are built ahead, step by step: their files are decoded on the texture
// library's threads and uploaded a few a frame (TextureLibrary::Preload), then each template
// is built from them, one a step, so neither those frames nor the page turn to the day decode
// a picture.
#pragma once
#include <functional>
#include <string>
#include <vector>

namespace vindrel {

class World;

class StagePictureCache {
  public:
    static constexpr int DAYS_AHEAD = 2;
    // Every picture file a stage shows (StagePictureFiles of its record).
    using Files = std::function<std::vector<std::string>(int stageId)>;

    StagePictureCache(World& world, Files files) : world_(world), files_(std::move(files)) {}
    // The stages whose pictures stay, the day on screen first; the others are unloaded now.
    void Keep(std::vector<int> stageIds);
    // One step of building ahead; false once every kept picture is built.
    bool Step();
    const std::vector<int>& kept() const { return kept_; }

  private:
    static std::vector<std::string> PathsOf(int stageId);
    bool Built(int stageId) const;
    void DropPreloads();

    World& world_;
    Files files_;
    std::vector<int> kept_;
    int preloading_ = 0;  // the stage whose files are being preloaded, 0: none
    std::vector<std::string> preloaded_;
};

}  // namespace vindrel
