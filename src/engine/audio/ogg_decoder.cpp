// Ogg Vorbis through stb_vorbis (Debian's libstb-dev, header-only, so every target, the web
// included, decodes the same way); see ogg_decoder.h. This file is compiled outside unity
// batches: stb_vorbis defines short macro names of its own.
#include "engine/audio/ogg_decoder.h"

#include <algorithm>
#include <utility>

#define STB_VORBIS_NO_STDIO
#define STB_VORBIS_NO_PUSHDATA_API
#include <stb_vorbis.h>

namespace vindrel {

namespace {
constexpr int MIN_RATE = 8000, MAX_RATE = 96000;
}  // namespace

// Owns the stb_vorbis handle, so dropping stream_ closes the decoder on every path. It is defined
// here to keep stb_vorbis out of the header.
struct OggDecoder::Stream {
    stb_vorbis* vorbis = nullptr;
    ~Stream() {
        if (vorbis) stb_vorbis_close(vorbis);
    }
};

// Both are defaulted here, where Stream is complete, because unique_ptr must be able to delete it.
OggDecoder::OggDecoder() = default;
OggDecoder::~OggDecoder() = default;

OggDecoder::Status OggDecoder::Fail(std::string why) {
    error_ = std::move(why);
    stream_.reset();
    status_ = Status::Failed;
    return status_;
}

OggDecoder::Status OggDecoder::Open(std::vector<unsigned char> bytes) {
    // stb_vorbis reads from this memory in place, so the bytes must stay put for as long as
    // stream_ is open.
    bytes_ = std::move(bytes);
    sound_ = {};
    error_.clear();
    if (bytes_.empty()) return Fail("the file is empty");
    // The cap also keeps the size well within the int that stb_vorbis takes.
    if (bytes_.size() > size_t(16) << 20) return Fail("the file is larger than 16 MiB");
    int code = 0;
    stream_ = std::make_unique<Stream>();
    stream_->vorbis = stb_vorbis_open_memory(bytes_.data(), int(bytes_.size()), &code, nullptr);
    if (!stream_->vorbis)
        return Fail("not an Ogg Vorbis stream (decoder error " + std::to_string(code) + ")");
    const stb_vorbis_info info = stb_vorbis_get_info(stream_->vorbis);
    if (info.channels < 1) return Fail("the stream has no channels");
    if (info.sample_rate < unsigned(MIN_RATE) || info.sample_rate > unsigned(MAX_RATE))
        return Fail("unusable sample rate " + std::to_string(info.sample_rate));
    sound_.sampleRate = int(info.sample_rate);
    // At 48000 Hz this comes to 120 * 48000 = 5760000 mono samples.
    maxSamples_ = long(MAX_SECONDS) * sound_.sampleRate;
    // The length the stream claims is only a hint for the buffer: a damaged one is capped.
    const unsigned claimed = stb_vorbis_stream_length_in_samples(stream_->vorbis);
    if (claimed > 0) sound_.samples.reserve(std::min<size_t>(claimed, size_t(maxSamples_)));
    status_ = Status::More;
    return status_;
}

OggDecoder::Status OggDecoder::Decode(int maxFrames) {
    // Before Open the status is Failed, so an early call returns that and never touches the null
    // stream_. Done and Failed are final until the next Open.
    if (status_ != Status::More) return status_;
    long decoded = 0;
    // The count is checked only between codec frames, so a call overshoots by less than one frame.
    // A limit of 0 decodes nothing and leaves the status at More.
    while (decoded < maxFrames) {
        int channels = 0;
        float** output = nullptr;
        const int n = stb_vorbis_get_frame_float(stream_->vorbis, &channels, &output);
        // No more frames means the normal end if samples were gathered, but a stream that gave
        // none counts as a failure.
        if (n <= 0) {
            if (sound_.samples.empty()) return Fail("the stream holds no audio");
            stream_.reset();
            status_ = Status::Done;
            return status_;
        }
        // Checked before appending, so the sound never grows past maxSamples_ whatever length the
        // stream claimed.
        if (long(sound_.samples.size()) + n > maxSamples_)
            return Fail("longer than " + std::to_string(MAX_SECONDS) + " s");
        // The channels are averaged, not summed, so the mixdown is no louder than its loudest
        // channel: 0.5 and -0.1 give 0.2.
        const float scale = 1.0f / float(channels);
        for (int i = 0; i < n; ++i) {
            float sum = 0;
            for (int c = 0; c < channels; ++c) sum += output[c][i];
            sound_.samples.push_back(sum * scale);
        }
        decoded += n;
    }
    return status_;
}

bool DecodeOgg(std::vector<unsigned char> bytes, PcmSound& out, std::string& error) {
    OggDecoder decoder;
    OggDecoder::Status status = decoder.Open(std::move(bytes));
    while (status == OggDecoder::Status::More) status = decoder.Decode(1 << 16);
    // On failure `out` is left as it was; only `error` is written.
    if (status == OggDecoder::Status::Failed) {
        error = decoder.error();
        return false;
    }
    out = std::move(decoder.sound());
    return true;
}

}  // namespace vindrel
