#include "platform/draw_list.h"

#include <algorithm>

namespace vindrel {

namespace {
constexpr uint32_t MAX_VERTICES_PER_COMMAND = 65536;  // 16-bit indices
}

DrawListBuilder::DrawListBuilder(DrawList& list) : list_(list) {
    list_.vertices.clear();
    list_.indices.clear();
    list_.commands.clear();
    list_.params.clear();
}

bool DrawListBuilder::Matches(const DrawCommand& cmd, const DrawStyle& style) const {
    if (cmd.op != DrawOp::Draw || cmd.texture != style.texture || cmd.blend != style.blend) return false;
    std::string_view a = cmd.material.empty() ? std::string_view("default") : std::string_view(cmd.material);
    std::string_view b = style.material.empty() ? std::string_view("default") : style.material;
    if (a != b || cmd.paramCount != style.paramCount) return false;
    for (size_t i = 0; i < style.paramCount; ++i)
        if (!(list_.params[cmd.paramOffset + i] == style.params[i])) return false;
    return true;
}

DrawListBuilder::Span DrawListBuilder::Add(const DrawStyle& style, int vertexCount, int indexCount) {
    vertexCount = std::max(vertexCount, 0);
    indexCount = std::max(indexCount, 0);
    const auto vertexStart = static_cast<uint32_t>(list_.vertices.size());
    const auto indexStart = static_cast<uint32_t>(list_.indices.size());
    DrawCommand* cmd = list_.commands.empty() ? nullptr : &list_.commands.back();
    if (!cmd || !Matches(*cmd, style) ||
        vertexStart + static_cast<uint32_t>(vertexCount) - cmd->vertexOffset > MAX_VERTICES_PER_COMMAND) {
        DrawCommand next;
        next.op = DrawOp::Draw;
        next.texture = style.texture;
        next.blend = style.blend;
        next.material = std::string(style.material);
        next.vertexOffset = vertexStart;
        next.indexOffset = indexStart;
        next.paramOffset = static_cast<uint32_t>(list_.params.size());
        next.paramCount = static_cast<uint32_t>(style.paramCount);
        list_.params.insert(list_.params.end(), style.params, style.params + style.paramCount);
        list_.commands.push_back(std::move(next));
        cmd = &list_.commands.back();
    }
    cmd->indexCount += static_cast<uint32_t>(indexCount);
    list_.vertices.resize(vertexStart + static_cast<size_t>(vertexCount));
    list_.indices.resize(indexStart + static_cast<size_t>(indexCount));
    return {list_.vertices.data() + vertexStart, list_.indices.data() + indexStart,
            static_cast<uint16_t>(vertexStart - cmd->vertexOffset)};
}

void DrawListBuilder::AddQuad(const DrawStyle& style, const DrawVertex (&corners)[4]) {
    Span s = Add(style, 4, 6);
    std::copy(corners, corners + 4, s.vertices);
    const uint16_t b = s.base;
    const uint16_t idx[6] = {b, static_cast<uint16_t>(b + 1), static_cast<uint16_t>(b + 2),
                             b, static_cast<uint16_t>(b + 2), static_cast<uint16_t>(b + 3)};
    std::copy(idx, idx + 6, s.indices);
}

void DrawListBuilder::PushMask(const DrawVertex* corners, int count) {
    count = std::clamp(count, 0, 65535);
    DrawCommand cmd;
    cmd.op = DrawOp::PushMask;
    cmd.vertexOffset = static_cast<uint32_t>(list_.vertices.size());
    cmd.indexOffset = static_cast<uint32_t>(list_.indices.size());
    list_.vertices.insert(list_.vertices.end(), corners, corners + count);
    for (int i = 1; i + 1 < count; ++i) {
        list_.indices.push_back(0);
        list_.indices.push_back(static_cast<uint16_t>(i));
        list_.indices.push_back(static_cast<uint16_t>(i + 1));
    }
    cmd.indexCount = static_cast<uint32_t>(list_.indices.size()) - cmd.indexOffset;
    masks_.push_back(list_.commands.size());
    list_.commands.push_back(std::move(cmd));
}

void DrawListBuilder::PopMask() {
    if (masks_.empty()) return;
    DrawCommand pop = list_.commands[masks_.back()];
    masks_.pop_back();
    pop.op = DrawOp::PopMask;
    list_.commands.push_back(std::move(pop));
}

int DrawListBuilder::Finish() {
    int open = MaskDepth();
    while (!masks_.empty()) PopMask();
    return open;
}

}  // namespace vindrel
