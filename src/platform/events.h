// Plain-data events a backend hands to the engine once per frame.
#pragma once
#include <cstdint>

namespace vindrel {

enum class PlatformEventType : uint8_t {
    PointerDown,    // a finger, pen or mouse button went down
    PointerMove,    // it moved (also hover moves of a mouse with no button, pointerId -1)
    PointerUp,      // it was lifted
    PointerCancel,  // the platform took it away (treated as an up)
    Pause,          // focus lost, minimised or page hidden
    Resume,         // focus back, restored or page shown
    Resize,         // window or drawable size changed, or its pixels were lost: width/height in pixels
    Quit,           // the user closed the game
};

struct PlatformEvent {
    PlatformEventType type;
    int pointerId = 0;          // 0 = mouse or first finger; fingers count up from there
    float x = 0, y = 0;         // window pixels, origin top-left, y down
    int width = 0, height = 0;  // for Resize
};

}  // namespace vindrel
