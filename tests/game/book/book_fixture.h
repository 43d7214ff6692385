// A small page-curl book with round numbers, in a logic-only world: the panel is 1201 x 800
// at the world origin with no canvas, so a page is 600 x 800 (the panel's half width less half
// a pixel), the spine bottom is (0, -400), the bottom corners (+-600, -400), the spine top
// (0, 400), radius1 600 and radius2 1000 (a 600-800-1000 triangle).
#pragma once
#include "engine/ui/canvas.h"
#include "engine/ui/rect_mask.h"
#include "game/book/book_infinity.h"
#include "game/book/stage_flip.h"
#include "support/game_fixture.h"

namespace vindrel::test {

struct BookWorld {
    BookWorld() { world.services().prefs = &prefs; }
    MemoryPrefStore prefs;
    HeadlessRunner runner;
    World& world = runner.world();
    World::CurrentScope current{world};

    static constexpr float W = 1201, H = 800, PAGE_W = 600;

    void Build(bool withCanvas = false) {
        World::BuildScope build(world);
        GameObject* parent = nullptr;
        if (withCanvas) {
            canvas = &world.CreateObject("Canvas").AddComponent<Canvas>();
            parent = &canvas->gameObject();
        }
        GameObject& holder = world.CreateObject("Book", parent);
        panel = &world.CreateObject("BookPanel", &holder);
        panel->transform().SetSize({W, H});
        book = &holder.AddComponent<BookInfinity>();
        book->canvas = Ref<Canvas>(canvas);
        book->BookPanel = Ref<GameObject>(panel);
        book->interactable = false;
        book->LeftNext = Page("LeftNext", {-PAGE_W, -H / 2});
        book->RightNext = Page("RightNext", {0, -H / 2});
        book->NextPageClip = Ref<Image>(&Mask("NextPageClip"));
        book->ClippingPlane = Ref<Image>(&Mask("ClippingPlane"));
        book->Left = Page("Left", {0, -H / 2});
        book->Right = Page("Right", {0, -H / 2});
        book->Shadow = Ref<Image>(&Shade("Shadow"));
        book->ShadowLTR = Ref<Image>(&Shade("ShadowLTR"));
        pager = &holder.AddComponent<StageFlip>();
    }
    BookPage Page(const char* name, Vec2 corner) {
        GameObject& page = world.CreateObject(name, panel);
        page.transform().SetSize({PAGE_W, H});
        page.transform().SetPivot({0, 0});
        page.transform().SetAnchoredPosition(corner);
        return {Ref<GameObject>(&page), Ref<Image>(&page.AddComponent<Image>())};
    }
    Image& Mask(const char* name) {
        GameObject& node = world.CreateObject(name, panel);
        node.AddComponent<RectMask>().showMaskGraphic = false;
        return node.AddComponent<Image>();
    }
    Image& Shade(const char* name) {
        GameObject& node = world.CreateObject(name, panel);
        node.transform().SetPivot({1, 0.12f});
        node.SetActive(false);
        return node.AddComponent<Image>();
    }
    GameObject& Of(const BookPage& page) { return *page.Page; }
    GameObject& Of(const Ref<Image>& image) { return image->gameObject(); }
    // World placement (position, rotation) of an object, for "re-parenting keeps it" checks.
    static void ExpectPlaced(const GameObject& o, Vec2 position, float degrees, float tol = 0.02f) {
        EXPECT_NEAR(o.transform().position().x, position.x, tol) << o.name();
        EXPECT_NEAR(o.transform().position().y, position.y, tol) << o.name();
        EXPECT_NEAR(DeltaAngle(o.transform().rotation(), degrees), 0, 0.01f) << o.name();
    }

    Canvas* canvas = nullptr;
    GameObject* panel = nullptr;
    BookInfinity* book = nullptr;
    StageFlip* pager = nullptr;
};

struct BookFixture : ::testing::Test, BookWorld {};

}  // namespace vindrel::test
