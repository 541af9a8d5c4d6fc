#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/UiTexture.h"

namespace engine {

class VideoDecoder;

enum class VideoState { Idle, Playing, Failed };

// "idle", "playing", "failed".
const char* videoStateName(VideoState state);

// Plays the picture of an MP4 file onto a RawImage: the MP4 demuxer on a local file only, one
// video stream of at most 1920x1080 (see VideoDecoder). Anything else, or a broken stream, puts
// the player in the failed state with a reason; nothing throws.
//
// Playback runs on unscaled time, so a paused game (time scale 0) still shows a moving clip.
// Each frame is converted to RGBA into one texture that lives as long as the clip's size stays
// the same; its pixels are kept on the CPU and the renderer uploads them when it draws, so a
// headless run decodes without any GL context.
class VideoPlayer : public Cloneable<VideoPlayer, Behaviour> {
  public:
    VideoPlayer();
    // A copy takes the settings, never the open file or the frame shown by the original.
    VideoPlayer(const VideoPlayer& other);
    VideoPlayer& operator=(const VideoPlayer&) = delete;
    ~VideoPlayer() override;

    const std::filesystem::path& path() const { return m_path; }
    // A new path stops what plays and clears a failure; the next prepare() or play() opens it.
    void setPath(std::filesystem::path path);
    bool isLooping() const { return m_looping; }
    void setLooping(bool looping) { m_looping = looping; }
    // Play from the start whenever the player becomes enabled in an active object (default on).
    bool playOnAwake() const { return m_playOnAwake; }
    void setPlayOnAwake(bool playOnAwake) { m_playOnAwake = playOnAwake; }
    // Where the frames are shown; while unset, the RawImage on this object.
    const Ref<RawImage>& targetImage() const { return m_target; }
    void setTargetImage(Ref<RawImage> image);

    // Opens the file and checks that it can be played, without playing. False (and failed) when
    // it cannot; true at once when already prepared or playing.
    bool prepare();
    bool isPrepared() const;
    // From the start, showing the first frame at once; nothing changes while already playing.
    void play();
    // Closes the file; the last frame stays on the texture. A clip that is not looping stops
    // by itself once its last picture has had its time.
    void stop();

    VideoState state() const { return m_state; }
    bool isPlaying() const { return m_state == VideoState::Playing; }
    // Why the last open or playback failed; empty if it has not.
    const std::string& error() const { return m_error; }
    // New pictures put on the texture since play(), across loops.
    std::uint64_t framesShown() const { return m_framesShown; }
    // The picture size of the clip last opened; 0 when it could not be opened.
    int width() const;
    int height() const;
    // Seconds into the clip (back to 0 at each loop).
    double time() const { return m_clock; }
    // The picture shown; null until a clip is first prepared.
    const UiTexture& texture() const { return m_texture; }

  protected:
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;
    void update() override;
    void remapReferences(const CloneMap& map) override;

  private:
    bool open();
    void fail(const std::string& why);
    void advance(double seconds);
    void showCurrentFrame();
    void attachTexture();

    std::filesystem::path m_path;
    bool m_looping = false;
    bool m_playOnAwake = true;
    Ref<RawImage> m_target;

    std::unique_ptr<VideoDecoder> m_decoder;
    UiTexture m_texture;
    VideoState m_state = VideoState::Idle;
    std::string m_error;
    std::uint64_t m_framesShown = 0;
    double m_clock = 0;        // seconds into the clip
    double m_clipEnd = 0;      // end of the latest frame taken, which is the clip's end after the last one
    bool m_hasPending = false; // the decoder holds a frame that is not due yet
    bool m_tookAnyFrame = false;
    int m_width = 0;
    int m_height = 0;
};

} // namespace engine
