#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>

namespace engine {

// Reads the picture of an MP4 file frame by frame (FFmpeg inside). Only the MP4 demuxer on a
// local file is used, and only one video stream of at most kMaxWidth x kMaxHeight; anything else
// is refused by open() with a reason. Other streams (sound) are dropped unread.
//
// Frames come in two steps so that a caller running late can skip pictures without converting
// them: readFrame() decodes the next one as the pending frame, takeFrame() makes it the current
// one, convertFrame() turns the current one into RGBA.
class VideoDecoder {
  public:
    static constexpr int kMaxWidth = 1920;
    static constexpr int kMaxHeight = 1080;

    enum class Read { Frame, End, Error };

    VideoDecoder();
    ~VideoDecoder();
    VideoDecoder(const VideoDecoder&) = delete;
    VideoDecoder& operator=(const VideoDecoder&) = delete;

    // False, with error() saying why, when the file cannot be played.
    bool open(const std::filesystem::path& path);
    void close();
    bool isOpen() const;

    // The picture size; 0 while closed.
    int width() const;
    int height() const;

    // Decodes the next frame into the pending slot. End once the stream is used up; Error (with
    // error()) on a broken stream, after which the decoder stays unusable until reopened.
    Read readFrame();
    // When the pending frame is due, in seconds from the start of the clip, and how long it lasts.
    double pendingTime() const;
    double pendingDuration() const;
    void takeFrame();
    // Writes the current frame into rgba: width() x height() pixels, 4 bytes each, rows from the
    // top. False when there is no current frame or the buffer has the wrong size.
    bool convertFrame(std::span<std::uint8_t> rgba);
    // Back to the first frame; the current frame is kept until the next takeFrame().
    bool rewind();

    const std::string& error() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace engine
