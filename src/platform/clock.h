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
