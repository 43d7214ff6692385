// A small seeded random source for effects. Its sequence is fixed by the seed on every
// compiler and standard library (the <random> distributions are not), so particle tests and
// goldens agree between the desktop and web builds.
#pragma once
#include <cstdint>

namespace vindrel {

class EffectRandom {
  public:
    explicit EffectRandom(uint32_t seed = 0) { Reseed(seed); }
    void Reseed(uint32_t seed) {
        state_ = uint64_t(seed) * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull;
        Next();
    }
    // PCG-XSH-RR, 32 bits out of 64 bits of state.
    uint32_t Next() {
        const uint64_t old = state_;
        state_ = old * 6364136223846793005ull + 1442695040888963407ull;
        const uint32_t xorshifted = uint32_t(((old >> 18u) ^ old) >> 27u);
        const uint32_t rot = uint32_t(old >> 59u);
        return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
    }
    // Uniform in [0, 1).
    float Value() { return float(Next() >> 8) * (1.0f / 16777216.0f); }
    float Range(float min, float max) { return min + (max - min) * Value(); }

  private:
    uint64_t state_ = 0;
};

}  // namespace vindrel
