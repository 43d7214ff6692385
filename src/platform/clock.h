// The only source of wall time. Backends read the real clock; the headless runner and
// tests use ManualClock, which moves only when told to.
#pragma once

namespace vindrel {

class Clock {
  public:
    virtual ~Clock() = default;
    // Seconds since an arbitrary origin; never decreases.
    virtual double Now() const = 0;
};

class ManualClock final : public Clock {
  public:
    double Now() const override { return now_; }
    void Advance(double seconds) { now_ += seconds; }

  private:
    double now_ = 0.0;
};

}  // namespace vindrel

#include <chrono>

namespace vindrel {

// The real monotonic clock, for the desktop and web games.
class SteadyClock final : public Clock {
  public:
    double Now() const override {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    }

  private:
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

}  // namespace vindrel
