#include "scenes/game/room_content.h"

namespace vindrel {

namespace {

// Drawing order, back to front. The room starts as a move-in: boxes where the bookshelf goes
// and a bare bulb where the pendant lamp hangs; the floor lamp warms the corner from the day it
// comes; the last item strings a garland of flags across the wall.
constexpr RoomPiece PIECES[] = {
    {"Garland", "ui/room/garland.png", 20, 14, 960, 110, 0, 14, -1},
    {"WallPicture", "ui/room/wall_picture.png", 200, 215, 180, 160, 6, 0, -1, "挂画"},
    {"WallClock", "ui/room/wall_clock.png", 830, 130, 110, 110, 11, 0, -1, "挂钟"},
    {"Curtains", "ui/room/curtains.png", 470, 110, 320, 420, 7, 0, -1, "窗帘", 630, 150},
    {"BareBulb", "ui/room/bare_bulb.png", 260, 0, 80, 190, 0, 0, 9},
    {"PendantLamp", "ui/room/pendant_lamp.png", 220, 0, 160, 200, 10, 0, -1, "吊灯", 300, 170},
    {"HangingPlant", "ui/room/hanging_plant.png", 395, 0, 100, 330, 13, 0, -1, "吊兰", 445, 240},
    {"LampGlow", "ui/room/lamp_glow.png", 0, 190, 260, 300, 0, 3, -1},
    {"FloorLamp", "ui/room/floor_lamp.png", 30, 280, 130, 520, 3, 0, -1, "落地灯", 95, 340},
    {"Bookshelf", "ui/room/bookshelf.png", 790, 290, 190, 510, 5, 0, -1, "书架"},
    {"MovingBoxes", "ui/room/boxes.png", 780, 560, 210, 240, 0, 0, 4},
    {"RecordPlayer", "ui/room/record_player.png", 540, 610, 190, 190, 14, 0, -1, "唱片机"},
    {"Sofa", "ui/room/sofa.png", 140, 520, 350, 280, 2, 0, -1, "沙发"},
    {"Cushions", "ui/room/cushions.png", 175, 560, 280, 120, 12, 0, -1, "抱枕"},
    {"Rug", "ui/room/rug.png", 190, 830, 620, 190, 1, 0, -1, "地毯"},
    {"CoffeeTable", "ui/room/coffee_table.png", 390, 830, 220, 140, 8, 0, -1, "茶几"},
    {"PetBed", "ui/room/pet_bed.png", 790, 940, 200, 130, 9, 0, -1, "宠物窝"},
    {"Plant", "ui/room/plant.png", 10, 760, 190, 330, 4, 0, -1, "大盆栽", 105, 860},
};

constexpr RoomCharacter CHARACTERS[] = {
    {"Girl", "ui/room/girl.png", 170, 270},
    {"Puppy", "ui/room/puppy.png", 170, 150},
    {"Kitten", "ui/room/kitten.png", 130, 130},
    {"Pencil", "ui/room/pencil.png", 130, 250},
};

constexpr int GIRL = 0, PUPPY = 1, KITTEN = 2, PENCIL = 3;
constexpr int ON_THE_SILL[] = {KITTEN};
constexpr int RUG_LEFT[] = {GIRL, PENCIL, PUPPY};
constexpr int RUG_RIGHT[] = {GIRL, KITTEN, PENCIL};
constexpr int BY_THE_PET_BED[] = {PUPPY, KITTEN};

constexpr RoomPlace PLACES[] = {
    {"WindowSill", 630, 452, ON_THE_SILL},
    {"RugLeft", 300, 1000, RUG_LEFT},
    {"RugRight", 690, 1010, RUG_RIGHT},
    {"PetCorner", 890, 1045, BY_THE_PET_BED},
};

}  // namespace

std::span<const RoomPiece> RoomPieces() {
    return PIECES;
}

std::span<const RoomCharacter> RoomCharacters() {
    return CHARACTERS;
}

std::span<const RoomPlace> RoomPlaces() {
    return PLACES;
}

}  // namespace vindrel
