#include "engine/video/VideoPlayer.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Texture.h"
#include "engine/video/VideoDecoder.h"

namespace engine {

namespace {

// Frame times are rounded to the stream's ticks; a frame this close to due counts as due.
constexpr double kTimeTolerance = 1e-4;
// A long frame (a hitch, a stop in the debugger) moves the clip on by at most this much, so one
// update never decodes more than a third of a second of pictures.
constexpr double kMaximumStep = Time::kMaximumDeltaTime;
// Guards against a stream of pictures that are all due at once.
constexpr int kMaximumReadsPerUpdate = 600;

} // namespace

const char* videoStateName(VideoState state) {
    switch (state) {
    case VideoState::Idle:
        return "idle";
    case VideoState::Playing:
        return "playing";
    case VideoState::Failed:
        return "failed";
    }
    return "idle";
}

VideoPlayer::VideoPlayer() = default;

VideoPlayer::VideoPlayer(const VideoPlayer& other)
    : Cloneable<VideoPlayer, Behaviour>(other), m_path(other.m_path), m_looping(other.m_looping),
      m_playOnAwake(other.m_playOnAwake), m_target(other.m_target) {}

VideoPlayer::~VideoPlayer() = default;

void VideoPlayer::setPath(std::filesystem::path path) {
    stop();
    m_state = VideoState::Idle;
    m_error.clear();
    m_path = std::move(path);
}

void VideoPlayer::setTargetImage(Ref<RawImage> image) {
    m_target = std::move(image);
    attachTexture();
}

int VideoPlayer::width() const {
    return m_width;
}
int VideoPlayer::height() const {
    return m_height;
}

bool VideoPlayer::isPrepared() const {
    return m_decoder && m_decoder->isOpen();
}

bool VideoPlayer::prepare() {
    return isPrepared() || open();
}

void VideoPlayer::play() {
    if (m_state == VideoState::Playing) return;
    if (!prepare()) return;
    m_state = VideoState::Playing;
    m_framesShown = 0;
    advance(0.0);
}

void VideoPlayer::stop() {
    if (m_decoder) m_decoder->close();
    if (m_state == VideoState::Playing) m_state = VideoState::Idle;
    m_hasPending = false;
}

bool VideoPlayer::open() {
    m_width = m_height = 0;
    if (m_path.empty()) {
        fail("no file to play");
        return false;
    }
    if (!m_decoder) m_decoder = std::make_unique<VideoDecoder>();
    if (!m_decoder->open(m_path)) {
        fail(m_decoder->error());
        return false;
    }
    m_width = m_decoder->width();
    m_height = m_decoder->height();
    if (!m_texture || m_texture->width() != m_width || m_texture->height() != m_height) {
        m_texture = std::make_shared<Texture>(Image(m_width, m_height));
        m_texture->wrap = TextureWrap::Clamp;
    }
    attachTexture();
    m_state = VideoState::Idle;
    m_error.clear();
    m_clock = 0;
    m_clipEnd = 0;
    m_hasPending = false;
    m_tookAnyFrame = false;
    return true;
}

void VideoPlayer::fail(const std::string& why) {
    m_state = VideoState::Failed;
    m_error = why;
    m_hasPending = false;
    if (m_decoder) m_decoder->close();
    Log::warning("video " + m_path.string() + ": " + why);
}

void VideoPlayer::advance(double seconds) {
    m_clock += seconds;
    bool changed = false;
    bool ended = false;
    for (int reads = 0; reads < kMaximumReadsPerUpdate; ++reads) {
        if (!m_hasPending) {
            VideoDecoder::Read read = m_decoder->readFrame();
            if (read == VideoDecoder::Read::Error) return fail(m_decoder->error());
            if (read == VideoDecoder::Read::End) {
                if (!m_tookAnyFrame) return fail("the clip has no pictures");
                if (m_clock + kTimeTolerance < m_clipEnd) break; // the last picture is still on screen
                if (!m_looping) {
                    ended = true;
                    break;
                }
                if (!m_decoder->rewind()) return fail(m_decoder->error());
                m_clock = std::max(0.0, m_clock - m_clipEnd);
                m_clipEnd = 0;
                continue;
            }
            m_hasPending = true;
        }
        if (m_decoder->pendingTime() > m_clock + kTimeTolerance) break;
        m_clipEnd = std::max(m_clipEnd, m_decoder->pendingTime() + m_decoder->pendingDuration());
        m_decoder->takeFrame();
        m_hasPending = false;
        m_tookAnyFrame = true;
        changed = true;
    }
    // The last picture may have been taken in this same update: it is shown before the file closes.
    if (changed) showCurrentFrame();
    if (ended && m_state == VideoState::Playing) stop();
}

void VideoPlayer::showCurrentFrame() {
    // Converted straight into the texture's own pixels, so showing a frame allocates nothing.
    bool converted = false;
    m_texture->editPixels([&](std::vector<std::uint8_t>& rgba) { converted = m_decoder->convertFrame(rgba); });
    if (!converted) return fail("cannot convert the picture: " + m_decoder->error());
    ++m_framesShown;
}

void VideoPlayer::attachTexture() {
    if (!m_texture) return;
    RawImage* target = m_target ? m_target.get() : (isAttached() ? getComponent<RawImage>() : nullptr);
    if (target) target->setTexture(m_texture);
}

void VideoPlayer::onEnable() {
    if (m_playOnAwake && !m_path.empty()) play();
}

void VideoPlayer::onDisable() {
    stop();
}

void VideoPlayer::onDestroy() {
    stop();
    m_decoder.reset();
}

void VideoPlayer::update() {
    if (m_state == VideoState::Playing) advance(std::min<double>(Time::unscaledDeltaTime(), kMaximumStep));
}

void VideoPlayer::remapReferences(const CloneMap& map) {
    m_target = map.map(m_target);
}

} // namespace engine
