/*
 * Downloads a Base64 text, decodes it, stores the bytes as a clip and hands that file to a video
 * player. start sends the request, onDownloaded does the decoding, writing and preparing in one
 * go, and update starts playback and moves the state on by polling the player each frame. The
 * steps share m_State and m_ClipStored; a step that goes wrong ends in fail, which records the
 * state and logs the reason.
 */
#include "ads/VideoAdPlayer.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <system_error>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/video/VideoPlayer.h"

namespace QuarrixSDKSlim {

namespace {

constexpr double k_MaxConnectSeconds = 10.0;
constexpr const char* k_PartSuffix = ".part";

// The value of each Base64 character, -1 for characters outside the alphabet.
constexpr std::array<int, 256> base64Values() {
    std::array<int, 256> values{};
    values.fill(-1);
    constexpr std::string_view alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    // 'A' gets 0, 'a' 26, '0' 52, '+' 62 and '/' 63. The cast to unsigned char keeps the index
    // within 0 to 255 where char is signed.
    for (std::size_t i = 0; i < alphabet.size(); ++i)
        values[static_cast<unsigned char>(alphabet[i])] = static_cast<int>(i);
    return values;
}

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Written beside the clip and renamed over it only when every byte is on disk, so a failed
// write never leaves a broken clip where an older good one was.
bool writeClip(const std::filesystem::path& i_File, const std::string& i_Bytes) {
    std::error_code ec;
    // The error is not looked at here: without the folder the stream below fails to open, and that
    // is caught after close().
    std::filesystem::create_directories(i_File.parent_path(), ec);
    std::filesystem::path part = i_File;
    part += k_PartSuffix;
    {
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        out.write(i_Bytes.data(), static_cast<std::streamsize>(i_Bytes.size()));
        // Closed before the test, because buffered bytes may reach the disk only now and a full
        // disk would show up here.
        out.close();
        if (!out) {
            std::filesystem::remove(part, ec);
            return false;
        }
    }
    // Both names are in one folder, so the rename stays on one file system and replaces an older
    // clip in a single step.
    std::filesystem::rename(part, i_File, ec);
    if (ec) {
        std::filesystem::remove(part, ec);
        return false;
    }
    return true;
}

} // namespace

const char* ToString(eVideoAdState i_State) {
    switch (i_State) {
    case eVideoAdState::None:
        return "none";
    case eVideoAdState::Downloading:
        return "downloading";
    case eVideoAdState::Failed:
        return "failed";
    case eVideoAdState::Playing:
        return "playing";
    }
    return "none";
}

std::filesystem::path VideoAdPlayer::ClipPath() {
    return engine::Application::dataDir() / k_AdName;
}

bool VideoAdPlayer::DecodeBase64(std::string_view i_Text, std::string& o_Bytes) {
    static constexpr std::array<int, 256> values = base64Values();
    std::string bytes;
    bytes.reserve(i_Text.size() / 4 * 3);
    unsigned int bits = 0;
    int bitCount = 0;
    std::size_t symbols = 0; // alphabet characters and padding, whitespace left out
    std::size_t padding = 0;
    for (char c : i_Text) {
        if (isSpace(c)) continue;
        if (c == '=') {
            ++padding;
            ++symbols;
            continue;
        }
        const int value = values[static_cast<unsigned char>(c)];
        if (value < 0 || padding > 0) return false; // a stranger, or data after the padding
        ++symbols;
        // Each character adds 6 bits, and a byte leaves as soon as 8 are there. For "TWFu" the
        // values 19 and 22 make 1238 with 12 bits; shifted right by 4 that is 77, 'M', and 4 bits
        // stay for the next byte.
        bits = ((bits << 6) | static_cast<unsigned int>(value)) & 0xFFFFu; // 14 bits are ever pending
        bitCount += 6;
        if (bitCount >= 8) {
            bitCount -= 8;
            bytes.push_back(static_cast<char>((bits >> bitCount) & 0xFF));
        }
    }
    // "TQ==" has 2 data characters and 4 symbols and passes, as does "TQ"; "TQ=" has 3 symbols and
    // "TWFu=" has 5, so both are refused.
    const std::size_t data = symbols - padding;
    // One character of a group carries only 6 bits: no byte ends there.
    if (data % 4 == 1 || padding > 2) return false;
    // Padding, when present, completes the last group exactly.
    if (padding > 0 && symbols % 4 != 0) return false;
    if (bytes.empty()) return false;
    // Assigned only on success: after a false return the caller's string is unchanged.
    o_Bytes = std::move(bytes);
    return true;
}

void VideoAdPlayer::Reset() {
    if (!VideoPlayer) VideoPlayer = gameObject().getComponentInChildren<engine::VideoPlayer>(true);
}

void VideoAdPlayer::start() {
    Reset();
    if (VideoAdUrlBase64.empty()) return;
    engine::HttpRequest request;
    request.url = VideoAdUrlBase64;
    request.timeoutSeconds = TimeoutSeconds;
    // Connecting gets at most 10 of the whole time: a TimeoutSeconds of 30 gives 10, one of 5
    // gives 5.
    request.connectTimeoutSeconds = std::min(TimeoutSeconds, k_MaxConnectSeconds);
    request.maxBytes = MaxDownloadBytes;
    // Destroyed first, the request is cancelled and never calls back.
    request.owner = engine::Ref<engine::Object>(*this);
    // Set before the request goes out, so that it cannot overwrite a state set by the answer.
    m_State = eVideoAdState::Downloading;
    engine::Ref<VideoAdPlayer> self(*this);
    m_Request = engine::Http::get(std::move(request), [self](engine::HttpResult i_Result) {
        if (self) self->onDownloaded(i_Result);
    });
}

void VideoAdPlayer::onDownloaded(const engine::HttpResult& i_Result) {
    m_Request = {};
    if (!i_Result.ok()) {
        std::string why = std::string("the download failed: ") + engine::httpErrorKindName(i_Result.error);
        if (i_Result.status != 0) why += " (status " + std::to_string(i_Result.status) + ")";
        return fail(why);
    }
    std::string clip;
    if (!DecodeBase64(i_Result.body, clip)) return fail("the answer is not a Base64 text");
    const std::filesystem::path file = ClipPath();
    if (!writeClip(file, clip)) return fail("the clip could not be written to " + file.string());
    engine::VideoPlayer* player = VideoPlayer.get();
    if (!player) return fail("no video player to show the clip");
    player->setPath(file);
    if (!player->prepare()) return fail("the clip cannot be played: " + player->error());
    // Set last, once the new file is prepared: update must not take an older clip still playing
    // for this download.
    m_ClipStored = true;
}

void VideoAdPlayer::update() {
    engine::VideoPlayer* player = VideoPlayer.get();
    if (!player) return;
    if (PlayWhenReady && player->isPrepared() && !player->isPlaying()) {
        // The player sits on the first child, so that object is switched on before play() is
        // called.
        if (gameObject().transform().childCount() > 0)
            gameObject().transform().child(0).gameObject().setActive(true);
        player->play();
    }
    if (m_State == eVideoAdState::Downloading && m_ClipStored && player->isPlaying())
        m_State = eVideoAdState::Playing;
    // fail leaves the Playing state, so a broken clip is logged once and not on every frame.
    if (m_State == eVideoAdState::Playing && player->state() == engine::VideoState::Failed)
        fail("the clip stopped: " + player->error());
}

void VideoAdPlayer::onDestroy() {
    engine::Http::cancel(m_Request);
    m_Request = {};
}

void VideoAdPlayer::fail(const std::string& i_Why) {
    m_State = eVideoAdState::Failed;
    // Never the address: it may carry a key.
    engine::Log::warning("cross-promotion clip: " + i_Why);
}

} // namespace QuarrixSDKSlim
