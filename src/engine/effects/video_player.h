// VideoPlayer: plays a short picture sequence (a VideoClip) into a RawImage, the way a video
// would play through an image widget. A clip is one texture holding its frames in a grid, left
// to right and top to bottom, baked at build time like all the game's art; the player shows a
// frame by pointing the image's UV rectangle at it, so a frame costs no upload.
//
// Time is the game's scaled time: a paused game (time scale 0) holds the clip. The player asks
// for a redraw only when the frame it shows changes, and only while it is live (its object
// active, the component enabled): a hidden clip costs nothing and keeps a still screen still.
// With playOnAwake, it starts from the first frame each time it becomes live; it stops when
// it is disabled or hidden.
#pragma once
#include <string>

#include "engine/component.h"
#include "engine/reactive.h"
#include "engine/ref.h"
#include "engine/ui/image.h"

namespace vindrel {

struct VideoClip {
    std::string name;
    Sprite sheet;  // the whole texture and its pixel size
    int columns = 1;
    int rows = 1;
    int frameCount = 1;  // at most columns × rows; the last cells may be empty
    float frameRate = 12;

    // Seconds of one pass (0 for an empty clip).
    float Length() const;
    // The part of the sheet frame `index` covers (v up), half a texel in from the cell's edges
    // so that filtering never reaches into the neighbouring frame.
    Rect FrameUv(int index) const;
    // A clip whose grid, count and rate make sense; the player plays nothing else.
    bool Valid() const;
};

class VideoPlayer : public Component {
  public:
    VideoClip clip;
    Ref<RawImage> targetRawImage;
    bool playOnAwake = true;
    bool isLooping = true;
    float playbackSpeed = 1;  // below 0 holds the clip
    // One item each time a looping clip wraps to its start, or a single pass ends.
    EventStream<Unit> loopPointReached;

    // From where it stopped or was paused (the first frame after Stop).
    void Play();
    void Pause();
    // Back to the first frame, not playing.
    void Stop();
    bool isPlaying() const { return playing_; }
    double playbackTime() const { return time_; }  // seconds into the clip
    int frame() const { return frame_; }

  protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

  private:
    void Show(int index);

    bool playing_ = false;
    bool warned_ = false;
    double time_ = 0;
    int frame_ = -1;  // shown on the target; -1 before the first
};

}  // namespace vindrel
