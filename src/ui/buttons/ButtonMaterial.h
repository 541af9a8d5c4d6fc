#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/ui/Graphic.h"

namespace QuarrixSDKSlim {

// A material for interface graphics, shared by the graphics that use it. Its float properties
// are kept by name; "_Desaturate" (0 full colour, 1 grey) is the one the UI draws with, and
// setting it greys every graphic using the material at once, as a shader property would.
class ButtonMaterial {
  public:
    static constexpr const char* k_Desaturate = "_Desaturate";

    std::string Name;

    // The same properties, used by no graphic yet: a button's own copy.
    std::shared_ptr<ButtonMaterial> Copy() const;
    // The graphic draws with this material from now on.
    void Use(engine::Graphic& i_Graphic);
    bool IsUsedBy(const engine::Graphic& i_Graphic) const;

    void SetFloat(const std::string& i_Name, float i_Value);
    float GetFloat(const std::string& i_Name) const; // 0 when never set

  private:
    std::map<std::string, float> m_Floats;
    std::vector<engine::Ref<engine::Graphic>> m_Users;
};

} // namespace QuarrixSDKSlim
