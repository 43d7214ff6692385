// What the room holds: its pieces in drawing order (the items bought one after another, and the
// things shown only for a range of room levels), the places where a character may stand and the
// characters. Positions are pixels of the room picture (1000 × 1100, origin top-left, y down);
// each piece's art is baked at its box's size.
#pragma once
#include <span>

namespace vindrel {

struct RoomPiece {
    const char* name;
    const char* art;
    float x, y, w, h;                   // box in room pixels
    int item = 0;                       // buying order (1-based); 0: not for sale, shown by level instead
    int startLevel = 0, endLevel = -1;  // pieces not for sale: shown from … to (−1: no end)
    const char* title = nullptr;        // items: the name the buy screen announces
    float effectX = -1, effectY = -1;   // items: where the new-item sparkle plays (−1: centre)
};

struct RoomCharacter {
    const char* name;
    const char* art;
    float w, h;  // drawn standing on its place (bottom centre)
};

struct RoomPlace {
    const char* name;
    float x, y;                       // the feet point, room pixels
    std::span<const int> characters;  // indices into RoomCharacters()
};

constexpr float ROOM_WIDTH = 1000;
constexpr float ROOM_HEIGHT = 1100;

std::span<const RoomPiece> RoomPieces();
std::span<const RoomCharacter> RoomCharacters();
std::span<const RoomPlace> RoomPlaces();

}  // namespace vindrel
