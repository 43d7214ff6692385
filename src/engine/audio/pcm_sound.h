// PcmSound: one decoded sound as the mixer plays it: mono float samples at their own rate.
#pragma once
#include <vector>

namespace vindrel {

struct PcmSound {
    int sampleRate = 0;
    std::vector<float> samples;  // -1 … 1
};

}  // namespace vindrel
