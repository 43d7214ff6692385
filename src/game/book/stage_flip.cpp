#include "game/book/stage_flip.h"

#include <cmath>

#include "engine/game_object.h"
#include "engine/log.h"
#include "game/ui/game_sound.h"

namespace vindrel {

namespace {
// The corner's arch: from (xc + xl, -h) up to (xc, 0) over the spine and down to (xc - xl, -h).
Vec3 OnArch(float x, float xc, float xl, float h) {
    return {x, -h * (x - xc) * (x - xc) / (xl * xl), 0};
}
}  // namespace

void StageFlip::Awake() {
    if (!ControledBook) ControledBook = Ref<BookInfinity>(GetComponent<BookInfinity>());
    if (!ControledBook) {
        LogError("StageFlip: no book to turn; the next stage will simply appear");
        return;
    }
    Ref<StageFlip> self(this);
    AddSubscription(ControledBook->OnFlip.Subscribe([self](Unit) {
        if (self) self->PageFlipped();
    }));
}

void StageFlip::FlipRightPage() {
    if (isFlipping) return;
    if (!ControledBook || AnimationFramesCount < 1) return;  // nothing to turn: the stage flow goes on
    const Vec3 ebr = ControledBook->EndBottomRight(), ebl = ControledBook->EndBottomLeft();
    const float n = float(AnimationFramesCount);
    const float xc = (ebr.x + ebl.x) * 0.5f;
    const float xl = (ebr.x - ebl.x) * 0.5f * 0.9f;
    const float h = std::fabs(ebr.y) * 0.9f;
    if (!(xl > 0)) {  // a book not set up yet (or without a page) has no arch to follow
        LogWarning("StageFlip: the book has no page to turn yet");
        return;
    }
    isFlipping = true;
    GameSound::Play(GameSound::PAGE);
    StartCoroutine(FlipRTL(xc, xl, h, PageFlipTime / n, 2 * xl / n));
}

Routine StageFlip::FlipRTL(float xc, float xl, float h, float frameTime, float dx) {
    float x = xc + xl;
    Ref<BookInfinity> book = ControledBook;
    if (!book) co_return;
    co_await book->DragRightPageToPoint(OnArch(x, xc, xl, h));
    for (int i = 0; i < AnimationFramesCount; ++i) {
        if (!book) co_return;
        book->UpdateBookRTLToPoint(OnArch(x, xc, xl, h));
        co_await Seconds(frameTime);
        x -= dx;
    }
    if (book) book->ReleasePage();
}

}  // namespace vindrel
