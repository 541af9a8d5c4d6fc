#pragma once

#include "engine/core/Behaviour.h"

namespace glidepath {

// A windmill's wind zone (a trigger volume): every physics step the plane's "Player" collider stays
// inside, the plane is pushed back along its own heading with m_Power per second.
class Windmill : public engine::Behaviour {
  public:
    inline static const char* const k_PlayerTag = "Player";

    float m_Power = 0.0f;

  protected:
    void onTriggerStay(engine::Collider& i_Other) override;

  private:
    bool m_HasPushed = false;
    double m_LastPushTime = 0.0;
};

} // namespace glidepath
