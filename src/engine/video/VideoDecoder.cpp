#include "engine/video/VideoDecoder.h"

#include "engine/video/FfmpegLibrary.h"

#include <cstring>

namespace engine {

namespace {

// The MP4 demuxer's name as FFmpeg registers it, and the only protocol: a local file.
constexpr const char* kFormatWhitelist = "mov,mp4,m4a,3gp,3g2,mj2";
constexpr const char* kProtocolWhitelist = "file";

std::string describe(const FfmpegLibrary& ff, int error) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    ff.av_strerror(error, text, sizeof text);
    return text;
}

const std::string kMaxText =
    std::to_string(VideoDecoder::kMaxWidth) + "x" + std::to_string(VideoDecoder::kMaxHeight);

std::string sizeText(const AVCodecParameters* par) {
    return std::to_string(par->width) + "x" + std::to_string(par->height);
}

bool tooLarge(const AVCodecParameters* par) {
    return par->width > VideoDecoder::kMaxWidth || par->height > VideoDecoder::kMaxHeight;
}

// FFmpeg copies some colour fields straight from the stream, so a damaged clip can hold a number
// that is none of the enum's values: read the bits as an int and treat a stranger as `fallback`.
template <class Enum> int knownOr(const Enum& field, int count, int fallback) {
    static_assert(sizeof(Enum) == sizeof(int));
    int value = 0;
    std::memcpy(&value, &field, sizeof value);
    return value >= 0 && value < count ? value : fallback;
}

std::int64_t frameDurationTicks(const AVFrame* frame) {
#if LIBAVUTIL_VERSION_INT >= AV_VERSION_INT(57, 30, 100)
    return frame->duration;
#else
    return frame->pkt_duration;
#endif
}

} // namespace

struct VideoDecoder::Impl {
    const FfmpegLibrary* ff = nullptr; // set by the first open
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    AVPacket* packet = nullptr;
    AVFrame* pending = nullptr;
    AVFrame* current = nullptr;
    AVFrame* converted = nullptr; // the converter's RGBA output, padded as FFmpeg wants
    SwsContext* sws = nullptr;
    int swsColorspace = -1;
    int swsRange = -1;
    int stream = -1;
    int width = 0;
    int height = 0;
    double timeBase = 0; // seconds per stream tick
    std::int64_t startTicks = 0;
    double nominalDuration = 0; // seconds per frame by the stream's frame rate
    double pendingTime = 0;
    double pendingDuration = 0;
    bool broken = false;
    std::string error;

    ~Impl() { close(); }

    void close() {
        if (ff) {
            ff->avcodec_free_context(&codec);
            ff->avformat_close_input(&format);
            ff->av_packet_free(&packet);
            ff->av_frame_free(&pending);
            ff->av_frame_free(&current);
            ff->av_frame_free(&converted);
            ff->sws_freeContext(sws);
        }
        sws = nullptr;
        swsColorspace = swsRange = -1;
        stream = -1;
        width = height = 0;
        broken = false;
    }

    bool fail(std::string why) {
        error = std::move(why);
        close();
        return false;
    }

    bool open(const std::filesystem::path& path) {
        close();
        error.clear();
        if (!ff) ff = FfmpegLibrary::get();
        if (!ff) return fail(FfmpegLibrary::loadError());
        AVDictionary* options = nullptr;
        ff->av_dict_set(&options, "format_whitelist", kFormatWhitelist, 0);
        ff->av_dict_set(&options, "protocol_whitelist", kProtocolWhitelist, 0);
        // The "file:" prefix keeps a name with a colon in it from being read as another protocol;
        // forcing the demuxer keeps other formats' probes away from the bytes.
        const std::string url = "file:" + path.string();
        int r = ff->avformat_open_input(&format, url.c_str(), ff->av_find_input_format("mp4"), &options);
        ff->av_dict_free(&options);
        if (r == AVERROR(ENOENT)) return fail("no such file");
        if (r == AVERROR(EACCES)) return fail("cannot read the file");
        if (r < 0) return fail("not an MP4 file (" + describe(*ff, r) + ")");

        const AVCodec* decoder = nullptr;
        r = ff->av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
        if (r == AVERROR_STREAM_NOT_FOUND) return fail("no video stream");
        if (r < 0 || !decoder) return fail("no decoder for its video");
        stream = r;
        for (unsigned i = 0; i < format->nb_streams; ++i)
            if (static_cast<int>(i) != stream) format->streams[i]->discard = AVDISCARD_ALL;

        AVStream* st = format->streams[stream];
        const AVCodecParameters* par = st->codecpar;
        // The header gives the size of most codecs: a clip too large is refused before anything is
        // decoded. For MPEG-4 Part 2 the demuxer leaves it to the decoder, which the stream
        // analysis below runs on the first picture.
        if (tooLarge(par)) return fail(sizeText(par) + " is larger than " + kMaxText);
        if ((r = ff->avformat_find_stream_info(format, nullptr)) < 0)
            return fail("cannot read the video (" + describe(*ff, r) + ")");
        if (par->width <= 0 || par->height <= 0) return fail("the video has no picture size");
        if (tooLarge(par)) return fail(sizeText(par) + " is larger than " + kMaxText);
        width = par->width;
        height = par->height;
        timeBase = av_q2d(st->time_base);
        startTicks = st->start_time == AV_NOPTS_VALUE ? 0 : st->start_time;
        AVRational rate = ff->av_guess_frame_rate(format, st, nullptr);
        // Without a frame rate each picture is held for a 30th of a second, so a clip always has a length.
        nominalDuration = rate.num > 0 && rate.den > 0 ? av_q2d(av_inv_q(rate)) : 1.0 / 30.0;

        codec = ff->avcodec_alloc_context3(decoder);
        packet = ff->av_packet_alloc();
        pending = ff->av_frame_alloc();
        current = ff->av_frame_alloc();
        converted = ff->av_frame_alloc();
        if (!codec || !packet || !pending || !current || !converted) return fail("out of memory");
        // The converter writes whole blocks of pixels and can run past the last pixel of a picture
        // whose size is not a multiple of its block, so it never writes straight into the caller's
        // buffer, which holds exactly width x height pixels.
        converted->format = AV_PIX_FMT_RGBA;
        converted->width = width;
        converted->height = height;
        if (ff->av_frame_get_buffer(converted, 0) < 0) return fail("out of memory");
        if ((r = ff->avcodec_parameters_to_context(codec, par)) < 0) return fail("bad video parameters");
        codec->pkt_timebase = st->time_base;
        codec->thread_count = 1; // decoded on the frame loop's thread; results never depend on timing
        if ((r = ff->avcodec_open2(codec, decoder, nullptr)) < 0)
            return fail(std::string("cannot start the ") + decoder->name + " decoder (" + describe(*ff, r) +
                        ")");
        return true;
    }

    VideoDecoder::Read broke(std::string why) {
        error = std::move(why);
        broken = true;
        return VideoDecoder::Read::Error;
    }

    VideoDecoder::Read readFrame() {
        if (!codec || broken) return VideoDecoder::Read::Error;
        for (;;) {
            int r = ff->avcodec_receive_frame(codec, pending);
            if (r == 0) return acceptPending();
            if (r == AVERROR_EOF) return VideoDecoder::Read::End;
            if (r != AVERROR(EAGAIN)) return broke("decode error (" + describe(*ff, r) + ")");

            r = ff->av_read_frame(format, packet);
            if (r == AVERROR_EOF) {
                if ((r = ff->avcodec_send_packet(codec, nullptr)) < 0 && r != AVERROR_EOF)
                    return broke("decode error (" + describe(*ff, r) + ")");
                continue;
            }
            if (r < 0) return broke("read error (" + describe(*ff, r) + ")");
            if (packet->stream_index != stream) {
                ff->av_packet_unref(packet);
                continue;
            }
            r = ff->avcodec_send_packet(codec, packet);
            ff->av_packet_unref(packet);
            if (r < 0) return broke("decode error (" + describe(*ff, r) + ")");
        }
    }

    VideoDecoder::Read acceptPending() {
        // The buffers were sized from the header; a stream that changes size mid-way is refused.
        if (pending->width != width || pending->height != height)
            return broke("the picture size changed to " + std::to_string(pending->width) + "x" +
                         std::to_string(pending->height));
        std::int64_t ticks = pending->best_effort_timestamp;
        if (ticks == AV_NOPTS_VALUE) ticks = pending->pts;
        const double previousEnd = pendingTime + pendingDuration;
        pendingTime =
            ticks == AV_NOPTS_VALUE ? previousEnd : static_cast<double>(ticks - startTicks) * timeBase;
        const std::int64_t durationTicks = frameDurationTicks(pending);
        pendingDuration = durationTicks > 0 ? static_cast<double>(durationTicks) * timeBase : nominalDuration;
        return VideoDecoder::Read::Frame;
    }

    bool convert(std::span<std::uint8_t> rgba) {
        if (!current || !current->data[0]) return false;
        if (rgba.size() != static_cast<std::size_t>(width) * height * 4) return false;
        auto source = static_cast<AVPixelFormat>(current->format);
        SwsContext* before = sws;
        sws = ff->sws_getCachedContext(sws, width, height, source, width, height, AV_PIX_FMT_RGBA,
                                       SWS_BILINEAR, nullptr, nullptr, nullptr);
        if (!sws) {
            const char* name = ff->av_get_pix_fmt_name(source);
            error = std::string("cannot convert ") + (name ? name : "its") + " pictures";
            return false;
        }
        if (sws != before) swsColorspace = swsRange = -1;
        // Full-range and HD clips carry their own YUV matrix; the converter assumes SD limited range.
        const int colorspace = knownOr(current->colorspace, AVCOL_SPC_NB, AVCOL_SPC_UNSPECIFIED);
        const int range = knownOr(current->color_range, AVCOL_RANGE_NB, AVCOL_RANGE_UNSPECIFIED);
        if (colorspace != swsColorspace || range != swsRange) {
            swsColorspace = colorspace;
            swsRange = range;
            const int matrix = colorspace == AVCOL_SPC_UNSPECIFIED ? SWS_CS_DEFAULT : colorspace;
            ff->sws_setColorspaceDetails(sws, ff->sws_getCoefficients(matrix), range == AVCOL_RANGE_JPEG,
                                         ff->sws_getCoefficients(SWS_CS_DEFAULT), 1, 0, 1 << 16, 1 << 16);
        }
        if (ff->sws_scale(sws, current->data, current->linesize, 0, height, converted->data,
                          converted->linesize) != height)
            return false;
        const std::size_t row = static_cast<std::size_t>(width) * 4;
        for (int y = 0; y < height; ++y)
            std::memcpy(rgba.data() + row * y,
                        converted->data[0] + static_cast<std::ptrdiff_t>(converted->linesize[0]) * y, row);
        return true;
    }

    bool rewind() {
        if (!codec || broken) return false;
        int r = ff->av_seek_frame(format, stream, startTicks, AVSEEK_FLAG_BACKWARD);
        if (r < 0) {
            broke("cannot seek to the start (" + describe(*ff, r) + ")");
            return false;
        }
        ff->avcodec_flush_buffers(codec);
        pendingTime = pendingDuration = 0;
        return true;
    }
};

VideoDecoder::VideoDecoder() : m_impl(std::make_unique<Impl>()) {}
VideoDecoder::~VideoDecoder() = default;

bool VideoDecoder::open(const std::filesystem::path& path) {
    return m_impl->open(path);
}
void VideoDecoder::close() {
    m_impl->close();
}
bool VideoDecoder::isOpen() const {
    return m_impl->codec != nullptr;
}
int VideoDecoder::width() const {
    return m_impl->width;
}
int VideoDecoder::height() const {
    return m_impl->height;
}
VideoDecoder::Read VideoDecoder::readFrame() {
    return m_impl->readFrame();
}
double VideoDecoder::pendingTime() const {
    return m_impl->pendingTime;
}
double VideoDecoder::pendingDuration() const {
    return m_impl->pendingDuration;
}

void VideoDecoder::takeFrame() {
    if (!m_impl->current) return;
    m_impl->ff->av_frame_unref(m_impl->current);
    m_impl->ff->av_frame_move_ref(m_impl->current, m_impl->pending);
}

bool VideoDecoder::convertFrame(std::span<std::uint8_t> rgba) {
    return m_impl->convert(rgba);
}
bool VideoDecoder::rewind() {
    return m_impl->rewind();
}
const std::string& VideoDecoder::error() const {
    return m_impl->error;
}

} // namespace engine
