/*
 * Maps a level to a position in a row of progress parts and colours and animates the row to match.
 * Levels up to firstPartCount run through a short row once; later levels cycle through all the
 * parts. SetCurrentPhaseFromLevelBefore stores the position and the parts shown, and
 * SetCurrentPhaseComplete relies on both, so it comes second.
 */
#include "game/meta/present_progress.h"

#include "engine/game_object.h"
#include "engine/log.h"

namespace vindrel {

namespace {
int Mod(int a, int n) {
    return n > 0 ? a % n : 0;
}  // the signed remainder, as specified
}  // namespace

// With firstPartCount 3 and 5 parts, level 3 gives 2, level 4 gives 0, level 8 gives 4 and level 9
// gives 0 again.
int PresentProgress::GetIndexFromLevel(int level) const {
    int f = firstPartCount, n = int(_progressParts.size());
    return f >= level ? Mod(level - 1, f) : Mod(level - f - 1, n);
}

// True at the last position of a row: levels 3 and 8 in a setup of 3 and 5. With no parts, levels
// past the first row give false.
bool PresentProgress::IsPresentPhase(int level) const {
    int length = firstPartCount >= level ? firstPartCount : int(_progressParts.size());
    return GetIndexFromLevel(level) + 1 == length;
}

void PresentProgress::BuildAnimatorsIfAbsent() {
    if (_progressAnimators) return;
    _progressAnimators.emplace();
    for (auto& part : _progressParts) {
        Animator* animator = part ? part->GetComponent<Animator>() : nullptr;
        // Parts without an animator still get an empty entry, so both lists share their indices.
        _progressAnimators->push_back(Ref<Animator>(animator));
    }
    for (auto& a : *_progressAnimators)
        if (a) a->SetFloat("Speed", 0);
}

// `position` is the place in the visible row, which in the short row can differ from the part's
// index in _progressParts.
void PresentProgress::Show(Image& part, Animator* animator, int position) {
    part.gameObject().SetActive(true);
    part.SetColor(position < currentIndex    ? _colorComplete
                  : position == currentIndex ? _colorCurrent
                                             : _colorNotComplete);
    if (animator) {
        animator->SetFloat("Speed", position == currentIndex ? 1.f : 0.f);
        animator->CrossFade(Animator::CURRENT_STATE, 0, -1, 0);  // every layer, no offset
    }
}

void PresentProgress::SetCurrentPhaseFromLevelBefore(int level) {
    currentIndex = GetIndexFromLevel(level);
    BuildAnimatorsIfAbsent();
    // Left empty for the full row, where CurrentPart then returns currentIndex itself.
    shownParts_.clear();
    if (firstPartCount >= level) {
        _SetCurrentPhaseFromLevelBeforeUntil3(level);
        return;
    }
    for (size_t i = 0; i < _progressParts.size(); ++i)
        if (_progressParts[i]) Show(*_progressParts[i], (*_progressAnimators)[i].get(), int(i));
}

void PresentProgress::_SetCurrentPhaseFromLevelBeforeUntil3(int) {
    // The first F - 1 parts of the row and the gift part.
    std::vector<size_t> shown;
    size_t n = _progressParts.size();
    // With firstPartCount 3 and 5 parts this picks 0 and 1, and the gift adds 4. The second
    // condition keeps the last part from being picked twice when there are few parts.
    for (int i = 0; i < firstPartCount - 1 && size_t(i) + 1 < n; ++i) shown.push_back(size_t(i));
    if (n > 0) shown.push_back(n - 1);
    shownParts_ = shown;
    // Hides everything first, as an earlier full row may have left the middle parts visible.
    for (auto& part : _progressParts)
        if (part) part->gameObject().SetActive(false);
    Log("currentIndex: " + std::to_string(currentIndex));
    for (size_t p = 0; p < shown.size(); ++p) {
        auto& part = _progressParts[shown[p]];
        if (!part) continue;
        part->gameObject().SetActive(true);
        Log("currentIndex: " + std::to_string(currentIndex));
        Show(*part, (*_progressAnimators)[shown[p]].get(), int(p));
    }
}

// Turns the row position into a part index: in the short row 0, 1, 4, position 2 is part 4.
int PresentProgress::CurrentPart() const {
    if (currentIndex >= 0 && size_t(currentIndex) < shownParts_.size())
        return int(shownParts_[size_t(currentIndex)]);
    return currentIndex;
}

void PresentProgress::SetCurrentPhaseComplete() {
    BuildAnimatorsIfAbsent();
    // A negative or too large index matches no part, so nothing is coloured and every animator
    // gets speed 0.
    int part = CurrentPart();
    if (part >= 0 && size_t(part) < _progressParts.size() && _progressParts[size_t(part)])
        _progressParts[size_t(part)]->SetColor(_colorComplete);
    for (size_t i = 0; i < _progressAnimators->size(); ++i)
        if (Animator* a = (*_progressAnimators)[i].get()) {
            a->SetFloat("Speed", int(i) == part ? 1.f : 0.f);
            a->CrossFade(Animator::CURRENT_STATE, 0, -1, 0);
        }
}

}  // namespace vindrel
