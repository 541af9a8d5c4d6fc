/*
 * Gives the video code FFmpeg's functions through a table of pointers filled at run time, so the
 * program itself needs no link to FFmpeg. One macro list names each call with its library; it is
 * expanded here into the table's members and in the loader into the symbol lookups, so the two
 * cannot drift apart. Callers fetch the table with get() and must check it for null before calling
 * through it. The FFmpeg headers supply the types and version numbers, and are wrapped in extern
 * "C" because they are plain C headers.
 */
#pragma once

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/log.h>
#include <libavutil/pixdesc.h>
#include <libswscale/swscale.h>
}

#include <string>

namespace engine {

// The FFmpeg calls the video decoder makes, looked up when the first clip is opened. Loading
// FFmpeg and the hundred libraries behind it costs tens of milliseconds and many megabytes at
// start-up, so a run that never plays a clip never loads it.
#define GLIDEPATH_FFMPEG_FUNCTIONS(X)                                                                        \
    X(avutil, av_dict_free)                                                                                  \
    X(avutil, av_dict_set)                                                                                   \
    X(avutil, av_frame_alloc)                                                                                \
    X(avutil, av_frame_free)                                                                                 \
    X(avutil, av_frame_get_buffer)                                                                           \
    X(avutil, av_frame_move_ref)                                                                             \
    X(avutil, av_frame_unref)                                                                                \
    X(avutil, av_get_pix_fmt_name)                                                                           \
    X(avutil, av_log_set_level)                                                                              \
    X(avutil, av_strerror)                                                                                   \
    X(swscale, sws_freeContext)                                                                              \
    X(swscale, sws_getCachedContext)                                                                         \
    X(swscale, sws_getCoefficients)                                                                          \
    X(swscale, sws_scale)                                                                                    \
    X(swscale, sws_setColorspaceDetails)                                                                     \
    X(avcodec, av_packet_alloc)                                                                              \
    X(avcodec, av_packet_free)                                                                               \
    X(avcodec, av_packet_unref)                                                                              \
    X(avcodec, avcodec_alloc_context3)                                                                       \
    X(avcodec, avcodec_flush_buffers)                                                                        \
    X(avcodec, avcodec_free_context)                                                                         \
    X(avcodec, avcodec_open2)                                                                                \
    X(avcodec, avcodec_parameters_to_context)                                                                \
    X(avcodec, avcodec_receive_frame)                                                                        \
    X(avcodec, avcodec_send_packet)                                                                          \
    X(avformat, av_find_best_stream)                                                                         \
    X(avformat, av_find_input_format)                                                                        \
    X(avformat, av_guess_frame_rate)                                                                         \
    X(avformat, av_read_frame)                                                                               \
    X(avformat, av_seek_frame)                                                                               \
    X(avformat, avformat_close_input)                                                                        \
    X(avformat, avformat_find_stream_info)                                                                   \
    X(avformat, avformat_open_input)

// Each member has the name of the function it points to, so ff->av_read_frame(...) reads like a
// direct call. To use another FFmpeg call, add it to the list above; its first argument must be
// avutil, swscale, avcodec or avformat, because the loader uses that word as the name of its
// library handle. One missing symbol fails the whole load, so a table from get() has every pointer
// set.
struct FfmpegLibrary {
// The type comes from FFmpeg's own declaration, so a signature cannot be mistyped here. decltype
// does not evaluate its operand and so creates no link dependency, and the leading :: names the
// global function, not the member of the same name. The library argument is ignored in this
// expansion.
#define GLIDEPATH_FFMPEG_POINTER(lib, name) decltype(&::name) name = nullptr;
    GLIDEPATH_FFMPEG_FUNCTIONS(GLIDEPATH_FFMPEG_POINTER)
#undef GLIDEPATH_FFMPEG_POINTER

    // Loaded once per process and never unloaded; null when a library or a call is missing,
    // with loadError() saying which.
    static const FfmpegLibrary* get();
    // Empty after a successful load. It may be called before get(), since either one triggers the
    // single load; a failure is remembered too, so a later call does not try again.
    static const std::string& loadError();
};

} // namespace engine
