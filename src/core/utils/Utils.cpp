/*
 * Silences the active scene's sounds and later restores them, and opens store pages. The two mute
 * calls work as a pair through s_MutedSources: the first fills it, the second empties it. Both
 * public store calls go through openStore, which opens the link and then raises the event under
 * the caller's category.
 */
#include "core/utils/Utils.h"

#include "engine/core/Application.h"
#include "engine/runtime/SceneManager.h"

namespace QuarrixSDKSlim {

namespace {

constexpr const char* k_StoreDeepLink = "market://details?id=";

// The identifier comes from settings or a promoted app's data: encode it so it can only ever be
// the value of the id key, never more query keys or another address.
std::string encodeQueryValue(const std::string& i_Text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    // Unsigned, so that a byte above 127 shifts down to 8 to 15 and not to a negative index.
    for (unsigned char c : i_Text) {
        const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                                c == '-' || c == '_' || c == '.' || c == '~';
        if (unreserved) {
            out += static_cast<char>(c);
        } else {
            // A space, 0x20, becomes %20: the high four bits pick the first digit, the low four
            // the second.
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 0x0F];
        }
    }
    return out;
}

} // namespace

void Utils::MuteAllAudioSources() {
    s_MutedSources.clear();
    engine::Scene* scene = engine::SceneManager::activeScene();
    if (!scene) return;
    for (engine::AudioSource* source : scene->findObjectsOfType<engine::AudioSource>(true)) {
        if (source->isPlaying() && !source->mute()) {
            source->setMute(true);
            s_MutedSources.emplace_back(source);
        }
    }
}

void Utils::UnMuteAllAudioSources() {
    for (const engine::Ref<engine::AudioSource>& source : s_MutedSources)
        if (source) source->setMute(false);
    s_MutedSources.clear();
}

std::string Utils::GetUrlStore(const std::string& i_GooglePlayId, const std::string&) {
    if (i_GooglePlayId.empty()) return "";
    return k_StoreDeepLink + encodeQueryValue(i_GooglePlayId);
}

void Utils::OpenUrlStore(const std::string& i_GooglePlayId, const std::string&) {
    openStore("OpenStoreURL", i_GooglePlayId);
}

void Utils::OpenCrossPromoUrlStore(const std::string& i_GooglePlayId, const std::string&) {
    openStore("OpenCrossPromoUrlStore", i_GooglePlayId);
}

void Utils::openStore(const std::string& i_Category, const std::string& i_GooglePlayId) {
    // GetUrlStore gives "" for an empty identifier, which would otherwise still be opened and
    // reported.
    if (i_GooglePlayId.empty()) return;
    engine::Application::openURL(GetUrlStore(i_GooglePlayId, ""));
    OnStoreUrlOpened().raise(i_Category, i_GooglePlayId);
}

engine::Event<const std::string&, const std::string&>& Utils::OnStoreUrlOpened() {
    // Built on the first call, so listeners can subscribe during static start-up, whatever order
    // the files initialise in.
    static engine::Event<const std::string&, const std::string&> event;
    return event;
}

} // namespace QuarrixSDKSlim
