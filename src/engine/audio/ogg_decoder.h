// OggDecoder: an Ogg Vorbis file decoded to mono PCM a slice at a time, so a long tune can be
// decoded over several frames without holding any of them up. Channels beyond the first are
// mixed down. Damaged or foreign data ends in a reason, never a crash, and a stream longer
// than MAX_SECONDS or at an unusable rate is refused (a corrupt length cannot exhaust memory).
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/pcm_sound.h"

namespace vindrel {

class OggDecoder {
  public:
    static constexpr int MAX_SECONDS = 120;
    enum class Status { More, Done, Failed };

    OggDecoder();
    ~OggDecoder();
    OggDecoder(const OggDecoder&) = delete;
    OggDecoder& operator=(const OggDecoder&) = delete;

    // Takes the whole file. Failed (with error()) when it is not a Vorbis stream we can play.
    Status Open(std::vector<unsigned char> bytes);
    // Appends at most `maxFrames` more samples (a little more when a codec frame straddles
    // the limit) to the sound; Done once the stream has ended.
    Status Decode(int maxFrames);
    // The samples so far (all of them once Done); the rate is known after Open.
    PcmSound& sound() { return sound_; }
    const std::string& error() const { return error_; }

  private:
    struct Stream;
    Status Fail(std::string why);

    std::vector<unsigned char> bytes_;
    std::unique_ptr<Stream> stream_;
    PcmSound sound_;
    std::string error_;
    long maxSamples_ = 0;
    Status status_ = Status::Failed;
};

// Decodes a whole file at once; false with the reason in `error`.
bool DecodeOgg(std::vector<unsigned char> bytes, PcmSound& out, std::string& error);

}  // namespace vindrel
