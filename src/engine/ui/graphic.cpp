#include "engine/ui/graphic.h"

#include <algorithm>
#include <cmath>

#include "engine/game_object.h"
#include "engine/world.h"

namespace vindrel {

void Material::SetFloat(const std::string& key, float value) {
    for (MaterialParam& p : values)
        if (p.name == key) {
            p.value = value;
            return;
        }
    values.push_back({key, value});
}

float Material::GetFloat(const std::string& key, float fallback) const {
    for (const MaterialParam& p : values)
        if (p.name == key) return p.value;
    return fallback;
}

void Graphic::Touch() {
    gameObject().world().MarkChanged();
}

void Graphic::SetColor(Color c) {
    if (c == color_) return;
    color_ = c;
    Touch();
}

void Graphic::SetMaterialFloat(const std::string& key, float value) {
    material_.SetFloat(key, value);
    Touch();
}

Rgba8 ToRgba8(Color c) {
    auto b = [](float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    return {b(c.r), b(c.g), b(c.b), b(c.a)};
}

}  // namespace vindrel
