#pragma once

// The noisy props of the disturbance levels (an alarm clock, a phone, a
// vacuum cleaner with its plug), as level content writes them: one scene of
// each for every test that makes them ring, hum and fall silent.

namespace game::testing {

inline constexpr const char* kClock = R"({ "name": "Clock", "position": [0.8, 0.1, 0.8],
  "children": [ { "name": "Ring" } ],
  "components": [ { "type": "BoxCollider", "size": [0.2, 0.2, 0.2] },
                  { "type": "Clock", "canvas": { "ref": "Ring" } } ] })";
inline constexpr const char* kPhone = R"({ "name": "Phone", "position": [0.8, 0.05, 0.8],
  "children": [ { "name": "Ring" }, { "name": "Screen", "components": [ { "type": "MeshRenderer" } ] } ],
  "components": [ { "type": "BoxCollider", "isTrigger": true, "size": [0.2, 0.1, 0.3] },
                  { "type": "MobilePhone", "canvas": { "ref": "Ring" },
                    "screen": { "ref": "Screen", "component": "MeshRenderer" } } ] })";
/// The cleaner beside the plug that switches it off.
inline constexpr const char* kCleaner = R"({ "name": "Room", "children": [
  { "name": "Cleaner", "position": [0.8, 0.2, 0.8], "children": [ { "name": "Noise" } ],
    "components": [ { "type": "RigidBody", "isKinematic": true, "useGravity": false },
                    { "type": "BoxCollider", "isTrigger": true, "size": [0.3, 0.4, 0.3] },
                    { "type": "VacuumCleaner", "canvas": { "ref": "Cleaner/Noise" } } ] },
  { "name": "Plug", "position": [-0.8, 0.1, 0.8],
    "components": [ { "type": "RigidBody", "isKinematic": true, "useGravity": false },
                    { "type": "BoxCollider", "isTrigger": true, "size": [0.1, 0.1, 0.1] },
                    { "type": "Plug", "vacuumCleaner": { "ref": "Cleaner", "component": "VacuumCleaner" } } ] } ] })";

}  // namespace game::testing
