#pragma once

#include <cstdint>

namespace engine::detail {

// Increases whenever the layer collision matrix changes, so worlds drop contacts it now forbids.
std::uint64_t layerMatrixRevision();

} // namespace engine::detail
