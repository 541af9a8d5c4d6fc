#pragma once

#include "engine/core/Behaviour.h"

namespace engine {

class RenderQueue;

// A behaviour that puts something on screen. The renderer asks every live one, once per camera,
// to add what it draws; layer is checked against the camera's culling mask first.
class Renderable : public Behaviour {
public:
    Renderable() = default;
    Renderable(const Renderable& other) = default;
    virtual void collect(RenderQueue& queue) const = 0;
};

} // namespace engine
