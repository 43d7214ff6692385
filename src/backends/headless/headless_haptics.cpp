// Haptics without a vibrator (desktop, headless); see headless_haptics.h.
#include "backends/headless/headless_haptics.h"

namespace vindrel {

void HeadlessHaptics::LightImpact() {
    if (log_) log_->Write(LogLevel::Info, "haptics: light impact");
}

}  // namespace vindrel
