#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/net/Http.h"

namespace engine {
class VideoPlayer;
}

namespace QuarrixSDKSlim {

// How far the promotion clip has come.
enum class eVideoAdState {
    None,        // nothing asked for: no address, or the component has not started
    Downloading, // the text is on its way (until the clip starts)
    Failed,      // the request, the Base64 text, the write or the clip itself failed
    Playing,     // the clip started; it goes on whenever the window shows
};

// "none", "downloading", "failed", "playing".
const char* ToString(eVideoAdState i_State);

// Fetches a promotion clip once, as a Base64 text from VideoAdUrlBase64, stores it as
// "VideoAd.mp4" in the data folder and plays it from there, looping in the video player on its
// first child object. A failed fetch leaves an older stored clip as it was.
class VideoAdPlayer : public engine::Behaviour {
  public:
    static constexpr const char* k_AdName = "VideoAd.mp4";

    // Found among the children when unset.
    engine::Ref<engine::VideoPlayer> VideoPlayer;
    bool PlayWhenReady = true;
    std::string VideoAdUrlBase64;
    std::string VideoAdUrlMP4; // not used
    // Limits of the fetch.
    std::size_t MaxDownloadBytes = 16 * 1024 * 1024;
    double TimeoutSeconds = 30.0;

    eVideoAdState State() const { return m_State; }
    // Where the clip is stored: "VideoAd.mp4" in the data folder.
    static std::filesystem::path ClipPath();

    // Standard Base64 (RFC 4648) with or without its padding; line breaks and spaces between the
    // characters are skipped. False for any other character, misplaced padding or a length that
    // no bytes can have, and for a text that holds no bytes at all.
    static bool DecodeBase64(std::string_view i_Text, std::string& o_Bytes);

    void Reset();

  protected:
    void start() override;
    void update() override;
    void onDestroy() override;

  private:
    void onDownloaded(const engine::HttpResult& i_Result);
    void fail(const std::string& i_Why);

    eVideoAdState m_State = eVideoAdState::None;
    engine::HttpHandle m_Request;
    bool m_ClipStored = false; // this run's download is on disk and opened
};

} // namespace QuarrixSDKSlim
