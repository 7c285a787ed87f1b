// The room model of the room scene that is loaded, for code that looks at the room from outside its
// scene (tools, the content check, tests, benchmarks): the model of the first scene whose container
// holds one, or nullptr when no room scene is loaded.
#pragma once

namespace Karv {

class RoomModel;

RoomModel* LoadedRoomModel();

}  // namespace Karv
