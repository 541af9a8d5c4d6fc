#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace QuarrixSDKSlim::MenuManagerV1 {

class MenuScreenBase;

// The screens root: registers every screen below it with the menu manager when it is created.
class MenuScreensRefs : public engine::Behaviour {
  public:
    // Authoring aid: the screens on the root's direct children (reloadScreensList).
    std::vector<engine::Ref<MenuScreenBase>> ScreensList;
    // The registry, by screen name.
    std::unordered_map<std::string, engine::Ref<MenuScreenBase>> MenuScreenList;

    // The first registration of a name wins; later ones are ignored.
    void AddScreen(const std::string& i_Name, MenuScreenBase* i_MenuScreenBase);
    // The registered screen of that name, or null.
    MenuScreenBase* Find(const std::string& i_Name) const;
    // Registered screens in the order they were added.
    const std::vector<std::string>& RegistrationOrder() const { return m_RegistrationOrder; }

    void HideAllScreens();
    void reloadScreensList();

  protected:
    void awake() override;

  private:
    std::vector<std::string> m_RegistrationOrder;
};

} // namespace QuarrixSDKSlim::MenuManagerV1
