// Text: a label drawn from the UI font atlas in its rect, with size, alignment, line
// spacing and wrapping. It is laid out when drawn; frames without changes are not drawn.
#pragma once
#include <string>

#include "engine/text/text_layout.h"
#include "engine/ui/graphic.h"

namespace vindrel {

class Text : public Graphic {
  public:
    Text() { SetRaycastTarget(false); }
    const std::string& text() const { return text_; }
    void SetText(std::string text);
    float fontSize() const { return settings_.fontSize; }
    void SetFontSize(float size);
    TextAnchor alignment() const { return settings_.alignment; }
    void SetAlignment(TextAnchor anchor);
    void SetLineSpacing(float spacing);
    void SetWrap(bool wrap);
    void SetShrinkToFit(bool shrink);
    const TextSettings& settings() const { return settings_; }
    void Populate(UiPainter& painter) override;

  private:
    std::string text_;
    TextSettings settings_;
};

}  // namespace vindrel
