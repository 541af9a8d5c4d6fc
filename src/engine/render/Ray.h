#pragma once

// The camera's rays are the physics queries' rays, so a screen point can be cast into the world
// directly: one plain struct (origin, direction), defined with the queries.
#include "engine/physics/Physics.h"
