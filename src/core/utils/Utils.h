#pragma once

#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace QuarrixSDKSlim {

// Small services shared by several managers: muting every sound around a full-screen ad, and the
// store pages of apps.
class Utils {
  public:
    // Mutes the sources of the active scene that are playing and not muted, and remembers them.
    static void MuteAllAudioSources();
    // Unmutes the sources the last mute remembered that still exist; others stay as they are.
    static void UnMuteAllAudioSources();

    // The store's deep link for the app, or "" when i_GooglePlayId is empty. i_AppStoreId is the
    // other platform's identifier and is not used here.
    static std::string GetUrlStore(const std::string& i_GooglePlayId, const std::string& i_AppStoreId);
    // Opens the app's store page and reports it with the category "OpenStoreURL"; nothing for an
    // empty identifier.
    static void OpenUrlStore(const std::string& i_GooglePlayId, const std::string& i_AppStoreId);
    // The same for a cross-promoted app, reported with the category "OpenCrossPromoUrlStore".
    static void OpenCrossPromoUrlStore(const std::string& i_GooglePlayId, const std::string& i_AppStoreId);

    // Raised with (category, identifier) when a store page is opened; the analytics manager
    // listens and logs it (label "None", value 0, no parameters).
    static engine::Event<const std::string&, const std::string&>& OnStoreUrlOpened();

  private:
    static void openStore(const std::string& i_Category, const std::string& i_GooglePlayId);

    inline static std::vector<engine::Ref<engine::AudioSource>> s_MutedSources;
};

} // namespace QuarrixSDKSlim
