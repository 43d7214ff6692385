/*
 * Maps elapsed scaled time to a cell of the sheet and points the target image's UV rectangle at
 * it. The position lives in time_ alone; frame_ remembers which cell was last set, so Show can
 * skip repeats. Play assigns the texture and shows the current cell, then Update moves time_ on.
 * Both check Valid first, which rules out zero divisors.
 */
#include "engine/effects/video_player.h"

#include <algorithm>
#include <cmath>

#include "engine/game_object.h"
#include "engine/log.h"

namespace vindrel {

bool VideoClip::Valid() const {
    return columns > 0 && rows > 0 && frameCount > 0 && frameCount <= columns * rows && frameRate > 0 &&
           std::isfinite(frameRate);
}

float VideoClip::Length() const {
    return Valid() ? float(frameCount) / frameRate : 0.f;
}

// With 4 columns and 2 rows, index 5 is column 1, row 1, so the cell starts at u = 0.25, v = 0
// before the inset.
Rect VideoClip::FrameUv(int index) const {
    if (!Valid()) return {0, 0, 1, 1};
    index = std::clamp(index, 0, frameCount - 1);
    const float w = 1.f / float(columns), h = 1.f / float(rows);
    const int col = index % columns, row = index / columns;
    // Row 0 is the top of the picture, which is v = 1.
    Rect uv{float(col) * w, 1.f - float(row + 1) * h, w, h};
    const float tx = sheet.pixelSize.x > 0 ? 0.5f / sheet.pixelSize.x : 0.f;
    const float ty = sheet.pixelSize.y > 0 ? 0.5f / sheet.pixelSize.y : 0.f;
    return {uv.x + tx, uv.y + ty, uv.width - 2 * tx, uv.height - 2 * ty};
}

void VideoPlayer::Play() {
    if (!clip.Valid()) {
        playing_ = false;
        if (!warned_)
            LogWarning("VideoPlayer: '" + gameObject().name() + "' has no playable clip (" + clip.name + ")");
        warned_ = true;
        return;
    }
    playing_ = true;
    if (targetRawImage) targetRawImage->SetTexture(clip.sheet.texture);
    frame_ = -1;  // the clip may have changed since the last frame shown
    // After a single pass time_ equals the length: 12 frames at 12 a second would give index 12,
    // held to 11.
    Show(std::min(int(time_ * clip.frameRate), clip.frameCount - 1));
}

void VideoPlayer::Pause() {
    playing_ = false;
}

void VideoPlayer::Stop() {
    playing_ = false;
    time_ = 0;
    frame_ = -1;
}

void VideoPlayer::OnEnable() {
    if (playOnAwake) {
        Stop();
        Play();
    }
}

void VideoPlayer::OnDisable() {
    Stop();
}

void VideoPlayer::Update() {
    if (!playing_) return;
    if (!clip.Valid()) {  // changed while playing
        Play();
        return;
    }
    const double length = clip.Length();
    time_ += double(time().deltaTime) * double(std::max(playbackSpeed, 0.f));  // no reverse play
    if (time_ >= length) {
        if (isLooping) {
            // The overshoot carries over: at length 1, a time of 2.3 becomes 0.3, with one event
            // for both wraps.
            time_ = std::fmod(time_, length);
        } else {
            time_ = length;
            playing_ = false;
        }
        loopPointReached.OnNext(Unit{});
    }
    Show(std::min(int(time_ * clip.frameRate), clip.frameCount - 1));
}

void VideoPlayer::Show(int index) {
    if (index == frame_) return;
    frame_ = index;
    if (targetRawImage) targetRawImage->SetUvRect(clip.FrameUv(index));
}

}  // namespace vindrel
