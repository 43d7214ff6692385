// The room: its open button on the game screen (top right, with the badge that says the next
// item is affordable) and the room screen, modal while it is shown: the room with its items,
// the coin counter, the buy button and the way back.
#pragma once

namespace vindrel {

class Button;
class GameObject;
class RoomManager;
class SceneKit;

struct RoomButtonRefs {
    Button& open;
    GameObject& badge;
};

// Hidden until the room manager finds the level reached.
RoomButtonRefs BuildRoomButton(SceneKit& kit, GameObject& root);
// Builds the screen (hidden) and hands every part of it, and the open button, to `rooms`.
void BuildRoomScreen(SceneKit& kit, GameObject& root, RoomManager& rooms, const RoomButtonRefs& button);

}  // namespace vindrel
