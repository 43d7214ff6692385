// PresentProgress: the gift progress bar. Levels fall into phases (a short first phase, then
// phases as long as the row); the current level's part is highlighted and animated, and the
// last part of a phase is the gift.
#pragma once
#include <optional>
#include <vector>

#include "engine/component.h"
#include "engine/effects/animator.h"
#include "engine/ui/image.h"

namespace vindrel {

class PresentProgress : public Component {
  public:
    std::vector<Ref<Image>> _progressParts;
    Color _colorComplete{1, 0.8f, 0.3f, 1}, _colorCurrent{1, 1, 1, 1}, _colorNotComplete{0.6f, 0.6f, 0.6f, 1};
    int currentIndex = 0;
    int firstPartCount = 3;

    int GetIndexFromLevel(int level) const;
    void SetCurrentPhaseFromLevelBefore(int level);
    void SetCurrentPhaseComplete();
    bool IsPresentPhase(int level) const;

  protected:
    void Start() override { BuildAnimatorsIfAbsent(); }

  private:
    void BuildAnimatorsIfAbsent();
    void _SetCurrentPhaseFromLevelBeforeUntil3(int level);
    void Show(Image& part, Animator* animator, int position);
    // The full-row index of the part the current level shows on (the gift part at the last
    // level of the first phase, which the row index alone would miss).
    int CurrentPart() const;
    std::optional<std::vector<Ref<Animator>>> _progressAnimators;
    std::vector<size_t> shownParts_;  // full-row indices shown in the first phase; empty after
};

}  // namespace vindrel
