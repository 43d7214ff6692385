/*
 * Keeps a label's string and settings, with setters that call Touch only when a value really
 * differs, and builds the layout anew from the current values whenever Populate draws it.
 */
#include "engine/ui/text.h"

#include "engine/game_object.h"
#include "engine/ui/ui_painter.h"

namespace vindrel {

void Text::SetText(std::string text) {
    if (text == text_) return;
    text_ = std::move(text);
    Touch();
}

void Text::SetFontSize(float size) {
    if (size == settings_.fontSize) return;
    settings_.fontSize = size;
    Touch();
}

void Text::SetAlignment(TextAnchor anchor) {
    if (anchor == settings_.alignment) return;
    settings_.alignment = anchor;
    Touch();
}

void Text::SetLineSpacing(float spacing) {
    if (spacing == settings_.lineSpacing) return;
    settings_.lineSpacing = spacing;
    Touch();
}

void Text::SetWrap(bool wrap) {
    if (wrap == settings_.wrap) return;
    settings_.wrap = wrap;
    Touch();
}

void Text::SetShrinkToFit(bool shrink) {
    if (shrink == settings_.shrinkToFit) return;
    settings_.shrinkToFit = shrink;
    Touch();
}

void Text::Populate(UiPainter& painter) {
    if (text_.empty()) return;
    // The layout is not kept: UiRenderer calls this once for each enabled outline and once for the
    // label itself, so two outlines mean three layouts.
    TextLayout layout = LayoutText(painter.font(), text_, settings_, transform().rect());
    painter.DrawText(transform(), layout, drawColor());
}

}  // namespace vindrel
