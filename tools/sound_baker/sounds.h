// The game's sounds as recipes for the baker: each one a few notes of the instruments in
// synth.h, normalised to its peak level. The names are the ones the game plays them by.
#pragma once
#include <string>
#include <vector>

#include "synth.h"

namespace vindrel::sound {

struct Baked {
    std::string name;
    double peak;  // the highest absolute sample the sound is scaled to
    Buffer buffer;
};

// Every sound of the game, synthesised.
std::vector<Baked> MakeSounds();

}  // namespace vindrel::sound
