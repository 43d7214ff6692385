// A headless world with an event system, a 540x960 window (canvas scale 0.5) and helpers to
// build UI elements and to press, move and release at world points through the real frame
// loop (window pixels in, as a backend would send them).
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/runner.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"

namespace vindrel::test {

// Records every pointer event it gets as "<object>.<Event>", with a copy of the event data.
class Probe : public Component,
              public IPointerDownHandler,
              public IPointerUpHandler,
              public IPointerEnterHandler,
              public IPointerExitHandler,
              public IPointerClickHandler,
              public IBeginDragHandler,
              public IDragHandler,
              public IEndDragHandler {
  public:
    Probe(std::vector<std::string>* log, std::vector<PointerEventData>* events = nullptr)
        : log_(log), events_(events) {}
    void OnPointerDown(PointerEventData& d) override { Add("Down", d); }
    void OnPointerUp(PointerEventData& d) override { Add("Up", d); }
    void OnPointerEnter(PointerEventData& d) override { Add("Enter", d); }
    void OnPointerExit(PointerEventData& d) override { Add("Exit", d); }
    void OnPointerClick(PointerEventData& d) override { Add("Click", d); }
    void OnBeginDrag(PointerEventData& d) override { Add("BeginDrag", d); }
    void OnDrag(PointerEventData& d) override { Add("Drag", d); }
    void OnEndDrag(PointerEventData& d) override { Add("EndDrag", d); }

  private:
    void Add(const char* what, const PointerEventData& d) {
        log_->push_back(gameObject().name() + "." + what);
        if (events_) events_->push_back(d);
    }
    std::vector<std::string>* log_;
    std::vector<PointerEventData>* events_;
};

class UiFixture : public ::testing::Test {
  protected:
    UiFixture() { world.AddSystem(&events); }

    GameObject& MakeCanvas() {
        GameObject& c = world.CreateObject("Canvas");
        c.AddComponent<Canvas>();
        return c;
    }
    // An element with an Image (a raycast target) centred at `pos` in its parent.
    GameObject& Element(GameObject& parent, const std::string& name, Vec2 pos, Vec2 size) {
        GameObject& o = world.CreateObject(name, &parent);
        o.transform().SetAnchoredPosition(pos);
        o.transform().SetSize(size);
        o.AddComponent<Image>();
        return o;
    }
    // Window pixels of a world point (canvas scale 0.5, window 540x960).
    static Vec2 Window(Vec2 world) { return {(world.x + 540) / 2, (960 - world.y) / 2}; }
    void Down(Vec2 w) { runner.PointerDown(Window(w)); }
    void Move(Vec2 w) { runner.PointerMove(Window(w)); }
    void Up(Vec2 w) { runner.PointerUp(Window(w)); }
    void Tap(Vec2 w) {
        Down(w);
        Up(w);
        runner.Frame();
    }
    std::vector<std::string> HitsAt(Vec2 worldPoint) {
        std::vector<RaycastResult> hits;
        events.RaycastAll(world.WorldToScreen(worldPoint), hits);
        std::vector<std::string> out;
        for (auto& h : hits) out.push_back(h.gameObject->name());
        return out;
    }

    HeadlessRunner runner;
    World& world = runner.world();
    EventSystem events{world};
    std::vector<std::string> log;
};

using Log = std::vector<std::string>;

}  // namespace vindrel::test
