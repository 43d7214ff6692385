// Bakes the game's sounds at build time: synthesises each one (sounds.cpp), checks its
// waveform (level, length, clean start and end, a seamless loop) and writes it as Ogg Vorbis,
// mono, with a manifest (sounds.json) of what was written. A sound that fails its checks
// fails the build. The output depends only on the source: the same files every bake.
//
// usage: vindrel_sound_baker --out DIR [--quality Q] [--wav DIR]
//   Q: Vorbis VBR quality, -0.1 to 1; --wav also writes each sound as 16-bit WAV (to listen to).
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "sounds.h"

namespace fs = std::filesystem;
using vindrel::sound::Baked;
using vindrel::sound::RATE;

namespace {

constexpr double MAX_PEAK = 0.9;      // headroom for the mixer and the codec's ringing
constexpr double MAX_ONE_SHOT = 2.5;  // seconds
constexpr double MIN_LOOP = 10, MAX_LOOP = 60;

struct Figures {
    double peak = 0, rms = 0, maxStep = 0;
};

Figures Measure(const std::vector<float>& s) {
    Figures f;
    double sum = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        f.peak = std::max(f.peak, double(std::abs(s[i])));
        sum += double(s[i]) * s[i];
        if (i > 0) f.maxStep = std::max(f.maxStep, double(std::abs(s[i] - s[i - 1])));
    }
    f.rms = s.empty() ? 0 : std::sqrt(sum / double(s.size()));
    return f;
}

// Empty when the sound is fit to ship, else what is wrong with it.
std::string Check(const Baked& b, const std::vector<float>& s, const Figures& f) {
    for (float v : s)
        if (!std::isfinite(v)) return "a sample is not a number";
    if (f.peak > MAX_PEAK) return "peak " + std::to_string(f.peak) + " leaves no headroom";
    if (f.peak < 0.05) return "nearly silent (peak " + std::to_string(f.peak) + ")";
    const double seconds = double(s.size()) / RATE;
    if (b.buffer.loop()) {
        if (seconds < MIN_LOOP || seconds > MAX_LOOP) return "a loop of " + std::to_string(seconds) + " s";
        // Played round, the last sample runs into the first: that step must be no larger than
        // the steps inside the sound, or the loop clicks.
        const double seam = std::abs(double(s.front()) - double(s.back()));
        if (seam > f.maxStep) return "the loop's seam jumps by " + std::to_string(seam);
    } else {
        if (seconds > MAX_ONE_SHOT) return "too long for a one-shot (" + std::to_string(seconds) + " s)";
        if (std::abs(s.front()) > 0.02) return "starts with a click";
        if (s.back() != 0.0f) return "does not end in silence";
    }
    return "";
}

// Ogg Vorbis of mono float samples; false with a message on an encoder error.
bool Encode(const std::vector<float>& s, float quality, int serial, std::vector<unsigned char>& out,
            std::string& error) {
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, 1, RATE, quality) != 0) {
        vorbis_info_clear(&info);
        error = "the encoder refused quality " + std::to_string(quality);
        return false;
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_comment_add_tag(&comment, "ENCODER", "vindrel_sound_baker");
    vorbis_dsp_state dsp;
    vorbis_block block;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, serial);
    auto write = [&](const ogg_page& page) {
        out.insert(out.end(), page.header, page.header + page.header_len);
        out.insert(out.end(), page.body, page.body + page.body_len);
    };
    ogg_packet header, commentPacket, codebooks;
    vorbis_analysis_headerout(&dsp, &comment, &header, &commentPacket, &codebooks);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &commentPacket);
    ogg_stream_packetin(&stream, &codebooks);
    ogg_page page;
    while (ogg_stream_flush(&stream, &page) != 0) write(page);  // audio starts on a fresh page

    constexpr size_t CHUNK = 1024;
    size_t at = 0;
    bool ended = false;
    while (!ended) {
        const size_t n = std::min(CHUNK, s.size() - at);
        if (n > 0) {
            float** buffer = vorbis_analysis_buffer(&dsp, int(n));
            std::memcpy(buffer[0], s.data() + at, n * sizeof(float));
        }
        vorbis_analysis_wrote(&dsp, int(n));  // 0 marks the end
        at += n;
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page) != 0) {
                    write(page);
                    if (ogg_page_eos(&page)) ended = true;
                }
            }
        }
        if (n == 0 && !ended) {
            while (ogg_stream_flush(&stream, &page) != 0) write(page);
            ended = true;
        }
    }
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return true;
}

// 16-bit mono PCM in a RIFF WAVE file.
std::vector<unsigned char> Wav(const std::vector<float>& s) {
    std::vector<unsigned char> out;
    auto put = [&](uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) out.push_back(static_cast<unsigned char>(v >> (8 * i)));
    };
    auto tag = [&](const char* t) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<unsigned char>(t[i]));
    };
    const uint32_t data = uint32_t(s.size() * 2);
    tag("RIFF");
    put(36 + data, 4);
    tag("WAVE");
    tag("fmt ");
    put(16, 4);
    put(1, 2);  // PCM
    put(1, 2);  // mono
    put(RATE, 4);
    put(RATE * 2, 4);
    put(2, 2);
    put(16, 2);
    tag("data");
    put(data, 4);
    for (float v : s) put(uint32_t(int16_t(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767))), 2);
    return out;
}

int Serial(const std::string& name) {
    uint32_t h = 2166136261u;  // FNV-1a: a fixed stream serial per sound, so bakes repeat
    for (unsigned char c : name) h = (h ^ c) * 16777619u;
    return int(h & 0x7fffffff);
}

bool WriteFile(const fs::path& path, const void* data, size_t size) {
    const fs::path temp = path.string() + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary);
        out.write(static_cast<const char*>(data), std::streamsize(size));
        if (!out) return false;
    }
    std::error_code ec;
    fs::rename(temp, path, ec);
    return !ec;
}

}  // namespace

int main(int argc, char** argv) {
    std::string outDir, wavDir;
    float quality = 0.3f;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--out" && i + 1 < argc) {
            outDir = argv[++i];
        } else if (a == "--quality" && i + 1 < argc) {
            quality = std::strtof(argv[++i], nullptr);
        } else if (a == "--wav" && i + 1 < argc) {
            wavDir = argv[++i];
        } else {
            std::fprintf(stderr, "usage: vindrel_sound_baker --out DIR [--quality Q] [--wav DIR]\n");
            return 2;
        }
    }
    if (outDir.empty()) {
        std::fprintf(stderr, "vindrel_sound_baker: --out is required\n");
        return 2;
    }
    std::error_code ec;
    fs::create_directories(outDir, ec);
    if (!wavDir.empty()) fs::create_directories(wavDir, ec);
    nlohmann::ordered_json manifest;
    manifest["rate"] = RATE;
    int failures = 0;
    for (const Baked& b : vindrel::sound::MakeSounds()) {
        const std::vector<float> s = b.buffer.Samples();
        const Figures f = Measure(s);
        if (std::string problem = Check(b, s, f); !problem.empty()) {
            std::fprintf(stderr, "vindrel_sound_baker: %s: %s\n", b.name.c_str(), problem.c_str());
            ++failures;
            continue;
        }
        std::vector<unsigned char> ogg;
        std::string error;
        const fs::path file = fs::path(outDir) / (b.name + ".ogg");
        if (!Encode(s, quality, Serial(b.name), ogg, error) || !WriteFile(file, ogg.data(), ogg.size())) {
            std::fprintf(stderr, "vindrel_sound_baker: %s: cannot write %s %s\n", b.name.c_str(),
                         file.string().c_str(), error.c_str());
            ++failures;
            continue;
        }
        if (!wavDir.empty()) {
            const std::vector<unsigned char> wav = Wav(s);
            if (!WriteFile(fs::path(wavDir) / (b.name + ".wav"), wav.data(), wav.size()))
                std::fprintf(stderr, "vindrel_sound_baker: cannot write %s.wav in %s\n", b.name.c_str(),
                             wavDir.c_str());
        }
        manifest["sounds"][b.name] = {{"file", b.name + ".ogg"},
                                      {"samples", s.size()},
                                      {"loop", b.buffer.loop()},
                                      {"peak", std::round(f.peak * 1000) / 1000},
                                      {"rms", std::round(f.rms * 1000) / 1000},
                                      {"bytes", ogg.size()}};
    }
    if (failures > 0) return 1;
    const std::string text = manifest.dump(2) + "\n";
    if (!WriteFile(fs::path(outDir) / "sounds.json", text.data(), text.size())) {
        std::fprintf(stderr, "vindrel_sound_baker: cannot write %s/sounds.json\n", outDir.c_str());
        return 1;
    }
    return 0;
}
