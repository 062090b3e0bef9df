// The film decoding libraries, loaded on first use rather than with the program: they pull in
// about a hundred shared libraries, which the tools and tests that show no film never need (the
// game loads them on a thread of its own as it starts). The film player calls them through this
// table.
#pragma once

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libavutil/mathematics.h>
#include <libswscale/swscale.h>
}

#include <string>

namespace plat {

// Every library function the film player calls.
#define DRAVOLEN_FILM_FUNCTIONS(X)                                                           \
  X(av_dict_free) X(av_dict_set) X(av_find_best_stream) X(av_frame_alloc) X(av_frame_free) \
  X(av_frame_unref) X(av_free) X(av_guess_frame_rate) X(av_log_set_level) X(av_malloc)     \
  X(av_packet_alloc) X(av_packet_free) X(av_packet_unref) X(av_read_frame)                 \
  X(av_rescale_q) X(av_sample_fmt_is_planar) X(av_strerror) X(avcodec_alloc_context3)      \
  X(avcodec_free_context) X(avcodec_open2)                                                 \
  X(avcodec_parameters_to_context) X(avcodec_receive_frame) X(avcodec_send_packet)        \
  X(avformat_close_input) X(avformat_find_stream_info) X(avformat_open_input)              \
  X(sws_freeContext) X(sws_getCachedContext) X(sws_isSupportedInput) X(sws_scale)

struct FilmLibraries {
#define DRAVOLEN_FILM_POINTER(name) decltype(&::name) name = nullptr;
  DRAVOLEN_FILM_FUNCTIONS(DRAVOLEN_FILM_POINTER)
#undef DRAVOLEN_FILM_POINTER
};

// The table, the libraries loaded on the first call (later calls answer at once, from any
// thread). Null when a library or a function cannot be had; pWhy then says which.
const FilmLibraries* LoadFilmLibraries(std::string* pWhy = nullptr);
// Whether the libraries are loaded (a start-up that shows no film leaves them out).
bool FilmLibrariesLoaded();

}  // namespace plat
