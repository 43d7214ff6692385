// vindrel: the game and its support tools in one binary.
#include "engine/log.h"

int main(int, char**) {
    vindrel::Log("vindrel: nothing to play yet");
    return 0;
}
