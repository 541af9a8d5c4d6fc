#pragma once

#include <string>

namespace glidepath {

// The scene tags colliders carry; each value's name is the tag. "Player" is the plane's main
// collider, "Parts" its breakable parts (harmless to each other), "Runway" the landing strips'
// volumes, "Wheel" the landing gear, "Button" the on-screen control areas.
enum class eTags { Plane = 0, Parts = 1, Player = 2, Runway = 3, Wheel = 4, Button = 5 };

// The scene's physics layers, declared by name only.
enum class eLayers {};

inline const char* ToString(eTags i_Tag) {
    switch (i_Tag) {
    case eTags::Plane:
        return "Plane";
    case eTags::Parts:
        return "Parts";
    case eTags::Player:
        return "Player";
    case eTags::Runway:
        return "Runway";
    case eTags::Wheel:
        return "Wheel";
    case eTags::Button:
        return "Button";
    }
    return "";
}

} // namespace glidepath
