/*
 * Walks the object tree under each root of the world into one flat JSON list, and turns finished
 * dumps into text.
 */
#include "app/scene_dump.h"

#include <algorithm>

#include "engine/ui/text.h"
#include "engine/world.h"

namespace vindrel {

nlohmann::json SceneDumpJson(World& world) {
    nlohmann::json objects = nlohmann::json::array();
    for (GameObject* root : world.Roots())
        root->Walk([&](GameObject& o) {
            auto corners = o.transform().GetWorldCorners();
            // The inverted starting bounds let the first corner set all four sides. Taking the
            // extremes over the corners gives a rotated object its enclosing upright box.
            float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
            for (Vec3 c : corners) {
                Vec2 w = world.WorldToWindow(c.xy());
                x0 = std::min(x0, w.x), y0 = std::min(y0, w.y), x1 = std::max(x1, w.x),
                y1 = std::max(y1, w.y);
            }
            nlohmann::json j = {{"path", o.Path()},
                                {"active", o.activeInHierarchy()},
                                {"rect", {{"x", x0}, {"y", y0}, {"width", x1 - x0}, {"height", y1 - y0}}}};
            if (auto* text = o.GetComponent<Text>()) j["text"] = text->text();
            objects.push_back(std::move(j));
        });
    return {{"scene", world.activeSceneName()}, {"objects", objects}};
}

std::string DumpText(const nlohmann::json& dump, int indent) {
    // With the default indent of -1 the whole dump comes out on a single line.
    return dump.dump(indent, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace vindrel
