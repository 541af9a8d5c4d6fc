#pragma once

namespace glidepath {

// Tells the engine the creation and update priority of every manager type (eExecutionOrder).
// Safe to call more than once; it must run before the managers are added to a scene.
void RegisterExecutionOrder();

} // namespace glidepath
