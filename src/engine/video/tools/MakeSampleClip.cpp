// make_sample_clip: encodes a short synthetic clip, so tests and demos never need a downloaded one.
//
//   make_sample_clip OUT [--size WxH] [--frames N] [--fps N] [--format NAME] [--audio-only]
//
// The picture is a dark blue field (20, 40, 160) with a red bar (230, 40, 30), 32 pixels wide and
// as tall as the frame, that starts at the left edge and moves 8 pixels right each frame, wrapping
// round at the right edge. The video is MPEG-4 Part 2 from FFmpeg's own encoder at a fine fixed
// quantiser, a key frame every 10 frames and no B-frames. --format names the FFmpeg muxer (mp4 by
// default; avi or matroska make the same clip in another container). --audio-only writes one
// second of a 440 Hz AAC tone and no picture. The output is bit-exact: the same arguments give the
// same bytes.
//
// Defaults: 320x240, 30 frames, 30 frames per second.

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <numbers>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Stored in R, G, B order because paintBar copies the three bytes as they are into the RGB24
// buffer that sws_scale reads.
constexpr std::uint8_t kBackground[3] = {20, 40, 160};
constexpr std::uint8_t kBar[3] = {230, 40, 30};
constexpr int kBarWidth = 32;
// At the default width of 320 the bar is back at the left edge after 40 frames (40 * 8 = 320). The
// default 30 frames end with it at x = 232, so that clip never shows the bar split by the edge.
constexpr int kBarStep = 8;

// parse() overwrites only what the command line names, so these initial values are the defaults. A
// tone uses just out and format; size, frames and fps have no effect on it.
struct Options {
    std::string out;
    int width = 320;
    int height = 240;
    int frames = 30;
    int fps = 30;
    std::string format = "mp4";
    bool audioOnly = false;
};

// FFmpeg calls report failure as a negative code, while zero and positive results count as
// success. Throwing lets the destructors of ClipWriter and the frame clean up on the way to
// main().
void check(int result, const char* what) {
    if (result >= 0) return;
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(result, text, sizeof text);
    throw std::runtime_error(std::string(what) + ": " + text);
}

// The counterpart of check() for calls that signal failure with a null pointer and give no error
// code.
void require(bool ok, const char* what) {
    if (!ok) throw std::runtime_error(what);
}

// Owns the muxer, one encoder and its stream; writes every packet the encoder gives.
class ClipWriter {
  public:
    // Leaves the encoder unopened on purpose: the caller fills in size, rate and format through
    // codec() and then calls begin(). The container comes first because its flags decide how the
    // encoder must be set up.
    ClipWriter(const Options& options, const AVCodec* codec) {
        check(avformat_alloc_output_context2(&m_format, nullptr, options.format.c_str(), options.out.c_str()),
              "container");
        // Muxer and encoder each need their own bit-exact flag; otherwise either could write
        // library version text, and the bytes would change with the FFmpeg build.
        m_format->flags |= AVFMT_FLAG_BITEXACT;
        m_stream = avformat_new_stream(m_format, nullptr);
        require(m_stream != nullptr, "stream");
        m_codec = avcodec_alloc_context3(codec);
        require(m_codec != nullptr, "encoder");
        m_codec->flags |= AV_CODEC_FLAG_BITEXACT;
        // Containers such as MP4 keep the encoder's setup data in the file header instead of in
        // the packets. The encoder has to know this before avcodec_open2, so it cannot wait until
        // begin().
        if (m_format->oformat->flags & AVFMT_GLOBALHEADER) m_codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        m_packet = av_packet_alloc();
        require(m_packet != nullptr, "packet");
    }
    // The output file is closed before the format context goes, because pb is reached through that
    // context. m_stream is not freed here as it belongs to m_format. No trailer is written, so a
    // clip is complete only if end() ran.
    ~ClipWriter() {
        avcodec_free_context(&m_codec);
        av_packet_free(&m_packet);
        if (m_format && m_format->pb) avio_closep(&m_format->pb);
        avformat_free_context(m_format);
    }
    ClipWriter(const ClipWriter&) = delete;
    ClipWriter& operator=(const ClipWriter&) = delete;

    AVCodecContext* codec() { return m_codec; }

    // Call once, after the encoder fields are set and before the first encode(). The parameters
    // are copied after the encoder is opened, since opening is what produces its setup data for
    // the header.
    void begin(const char* path) {
        check(avcodec_open2(m_codec, m_codec->codec, nullptr), "open encoder");
        check(avcodec_parameters_from_context(m_stream->codecpar, m_codec), "stream parameters");
        // Only a request: avformat_write_header may pick another time base for the stream, which
        // is why encode() rescales each packet instead of assuming the two are equal.
        m_stream->time_base = m_codec->time_base;
        if (!(m_format->oformat->flags & AVFMT_NOFILE))
            check(avio_open(&m_format->pb, path, AVIO_FLAG_WRITE), path);
        check(avformat_write_header(m_format, nullptr), "header");
    }
    // A null frame drains the encoder.
    void encode(const AVFrame* frame) {
        check(avcodec_send_frame(m_codec, frame), "encode");
        // One frame can yield no packet or several, so this reads until the encoder wants more
        // input (EAGAIN) or is fully drained (EOF). Neither is an error.
        for (;;) {
            int r = avcodec_receive_packet(m_codec, m_packet);
            if (r == AVERROR(EAGAIN) || r == AVERROR_EOF) return;
            check(r, "encode");
            // Every picture lasts one tick of the frame rate, the last one included.
            if (m_packet->duration <= 0 && m_codec->codec_type == AVMEDIA_TYPE_VIDEO) m_packet->duration = 1;
            // Converts times from encoder ticks to the stream's. With the MP4 muxer, 1/30 becomes
            // 1/15360, so a packet at tick 1 is written at 512. The duration is scaled too, so it
            // must be set before this.
            av_packet_rescale_ts(m_packet, m_codec->time_base, m_stream->time_base);
            m_packet->stream_index = m_stream->index;
            // The muxer takes over the packet's data and leaves m_packet blank, so the same packet
            // can serve the next round.
            check(av_interleaved_write_frame(m_format, m_packet), "write");
        }
    }
    // Draining comes first so that packets the encoder still holds get in before the trailer
    // closes the file. The encoder takes no more frames afterwards.
    void end() {
        encode(nullptr);
        check(av_write_trailer(m_format), "trailer");
    }

  private:
    AVFormatContext* m_format = nullptr;
    AVStream* m_stream = nullptr;
    AVCodecContext* m_codec = nullptr;
    AVPacket* m_packet = nullptr;
};

// av_frame_free wants the address of a pointer and nulls it; here that is the local copy f.
struct FrameDeleter {
    void operator()(AVFrame* f) const { av_frame_free(&f); }
};
using FramePtr = std::unique_ptr<AVFrame, FrameDeleter>;

// The frame has no pixel or sample storage yet. Format and dimensions must be set before
// av_frame_get_buffer can allocate it.
FramePtr makeFrame() {
    FramePtr frame(av_frame_alloc());
    require(frame != nullptr, "frame");
    return frame;
}

// Writes every pixel, so nothing of the previous bar is left in the reused buffer.
void paintBar(std::vector<std::uint8_t>& rgb, int width, int height, int index) {
    const int left = (index * kBarStep) % width;
    for (int x = 0; x < width; ++x) {
        // Distance of x to the right of the bar's left edge, going round the frame. With width 320
        // and index 39, left is 312: columns 312 to 319 give 0 to 7 and columns 0 to 23 give 8 to
        // 31, so the bar shows on both sides. Adding width keeps the left operand of % from going
        // negative.
        const bool bar = (x - left + width) % width < kBarWidth;
        const std::uint8_t* colour = bar ? kBar : kBackground;
        for (int y = 0; y < height; ++y)
            std::memcpy(&rgb[(static_cast<std::size_t>(y) * width + x) * 3], colour, 3);
    }
}

void writeVideo(const Options& o) {
    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_MPEG4);
    require(codec != nullptr, "this FFmpeg has no MPEG-4 encoder");
    ClipWriter writer(o, codec);
    AVCodecContext* c = writer.codec();
    c->width = o.width;
    c->height = o.height;
    // One tick per picture, so the frame index serves directly as pts below.
    c->time_base = AVRational{1, o.fps};
    c->framerate = AVRational{o.fps, 1};
    c->pix_fmt = AV_PIX_FMT_YUV420P;
    c->gop_size = 10;
    c->max_b_frames = 0;
    // Makes the encoder hold a fixed quantiser instead of aiming for a bit rate. The quality is in
    // lambda units, 118 per quantiser step, so quantiser 2 is 236.
    c->flags |= AV_CODEC_FLAG_QSCALE;
    c->global_quality = FF_QP2LAMBDA * 2;
    writer.begin(o.out.c_str());

    FramePtr frame = makeFrame();
    frame->format = c->pix_fmt;
    frame->width = o.width;
    frame->height = o.height;
    check(av_frame_get_buffer(frame.get(), 0), "frame buffer");
    SwsContext* sws = sws_getContext(o.width, o.height, AV_PIX_FMT_RGB24, o.width, o.height,
                                     AV_PIX_FMT_YUV420P, SWS_BILINEAR, nullptr, nullptr, nullptr);
    require(sws != nullptr, "colour conversion");
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(o.width) * o.height * 3);
    // sws is a raw pointer, so it is released by hand on both the normal and the throwing path;
    // writer and frame release themselves.
    try {
        for (int i = 0; i < o.frames; ++i) {
            // The encoder may still hold a reference to the last picture's buffers. This gives the
            // frame its own copy in that case, so painting cannot alter a picture already handed
            // over.
            check(av_frame_make_writable(frame.get()), "frame buffer");
            paintBar(rgb, o.width, o.height, i);
            const std::uint8_t* src[1] = {rgb.data()};
            const int srcStride[1] = {o.width * 3};
            sws_scale(sws, src, srcStride, 0, o.height, frame->data, frame->linesize);
            frame->pts = i;
            frame->quality = c->global_quality;
            writer.encode(frame.get());
        }
        writer.end();
    } catch (...) {
        sws_freeContext(sws);
        throw;
    }
    sws_freeContext(sws);
}

// begin() must run before the frame is set up, because the AAC encoder chooses frame_size when it
// is opened.
void writeTone(const Options& o) {
    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_AAC);
    require(codec != nullptr, "this FFmpeg has no AAC encoder");
    ClipWriter writer(o, codec);
    AVCodecContext* c = writer.codec();
    constexpr int kRate = 44100;
    c->sample_fmt = AV_SAMPLE_FMT_FLTP;
    c->sample_rate = kRate;
    c->bit_rate = 64000;
    c->time_base = AVRational{1, kRate};
    av_channel_layout_default(&c->ch_layout, 1);
    writer.begin(o.out.c_str());

    FramePtr frame = makeFrame();
    frame->format = c->sample_fmt;
    frame->sample_rate = kRate;
    frame->nb_samples = c->frame_size;
    check(av_channel_layout_copy(&frame->ch_layout, &c->ch_layout), "channel layout");
    check(av_frame_get_buffer(frame.get(), 0), "frame buffer");
    // Steps in whole encoder frames, so the tone runs slightly over a second: with 1024 samples a
    // frame, 44 frames make 45056 samples.
    for (int start = 0; start < kRate; start += c->frame_size) {
        check(av_frame_make_writable(frame.get()), "frame buffer");
        auto* samples = reinterpret_cast<float*>(frame->data[0]);
        // The phase comes from the absolute sample number start + i, so the wave continues without
        // a click from one frame to the next. The format is planar and mono, hence the single
        // plane data[0].
        for (int i = 0; i < c->frame_size; ++i)
            samples[i] =
                0.5f * static_cast<float>(std::sin(2.0 * std::numbers::pi * 440.0 * (start + i) / kRate));
        frame->pts = start;
        writer.encode(frame.get());
    }
    writer.end();
}

// Accepts 1 to 100000 with nothing after the digits: "30x" and an empty string are refused. A
// number too big for long is clamped by strtol and then fails the upper limit.
int positive(const char* text, const char* name) {
    char* end = nullptr;
    long v = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || v <= 0 || v > 100000)
        throw std::invalid_argument(std::string("bad ") + name);
    return static_cast<int>(v);
}

Options parse(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // Moves i on to the value, so the loop does not read it again as an argument. Call it once
        // per option.
        auto value = [&]() -> const char* {
            if (i + 1 >= argc) throw std::invalid_argument(arg + " needs a value");
            return argv[++i];
        };
        if (arg == "--size") {
            std::string size = value();
            // Splits at the first x; "320x240x2" leaves "240x2" for the height, which positive()
            // refuses.
            auto x = size.find('x');
            if (x == std::string::npos) throw std::invalid_argument("bad --size");
            o.width = positive(size.substr(0, x).c_str(), "--size");
            o.height = positive(size.substr(x + 1).c_str(), "--size");
            // YUV420P stores colour at half the width and height, so odd sides would not divide
            // evenly.
            if (o.width % 2 || o.height % 2) throw std::invalid_argument("--size needs even sides");
        } else if (arg == "--frames") {
            o.frames = positive(value(), "--frames");
        } else if (arg == "--fps") {
            o.fps = positive(value(), "--fps");
        } else if (arg == "--format") {
            o.format = value();
        } else if (arg == "--audio-only") {
            o.audioOnly = true;
        } else if (!arg.empty() && arg[0] != '-' && o.out.empty()) {
            // Only the first bare word is the output; a second one finds out already set and is
            // reported as unknown.
            o.out = arg;
        } else {
            throw std::invalid_argument("unknown argument " + arg);
        }
    }
    if (o.out.empty()) throw std::invalid_argument("no output file");
    return o;
}

} // namespace

// Exits with 2 for bad arguments, 1 when encoding fails and 0 on success.
int main(int argc, char** argv) {
    Options options;
    try {
        options = parse(argc, argv);
    } catch (const std::exception& e) {
        std::fprintf(stderr,
                     "make_sample_clip: %s\nusage: make_sample_clip OUT [--size WxH] [--frames N] "
                     "[--fps N] [--format NAME] [--audio-only]\n",
                     e.what());
        return 2;
    }
    av_log_set_level(AV_LOG_ERROR);
    try {
        if (options.audioOnly)
            writeTone(options);
        else
            writeVideo(options);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "make_sample_clip: %s: %s\n", options.out.c_str(), e.what());
        // Unwinding has already destroyed the ClipWriter and closed the file, so no partial clip
        // is left to be mistaken for a good one.
        std::remove(options.out.c_str());
        return 1;
    }
    return 0;
}
