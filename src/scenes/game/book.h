// The page-curl book over the whole screen and the pager that turns it between days. The book
// is the topmost part of the game screen: its leaf carries a capture of everything on screen.
// Its spine runs along the canvas's left edge, so the right page is the screen and the left
// page lies off it; the leaf's corner is pulled from the bottom right to beyond the left edge.
// Nothing of it takes pointer input, so the next day can be drawn on while the leaf turns.
#pragma once

namespace vindrel {

class BookInfinity;
class Canvas;
class GameObject;
class SceneKit;
class StageFlip;

struct BookRefs {
    BookInfinity& book;
    StageFlip& pager;
};

BookRefs BuildBook(SceneKit& kit, GameObject& root, Canvas& canvas);

}  // namespace vindrel
