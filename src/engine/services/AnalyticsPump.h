#pragma once

#include "engine/core/SceneService.h"

namespace engine {

// Posts the analytics collector's due batches at the end of each frame of its scene; their
// answers come back at the start of a later frame with the other HTTP completions.
class AnalyticsPump : public SceneService {
  public:
    void endOfFrame() override;
};

} // namespace engine
