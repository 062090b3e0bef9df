/*
 * Plays a movie by reading its pictures through the FFmpeg libraries and keeping one on show while
 * the next waits, already decoded, until the clock reaches its time. Open runs OpenDecoder, which
 * builds a Decoder and leaves its first picture in place, and then DecodeAudio, which reads the
 * same file a second time into m_audio. UpdateTo pulls pictures through Decoder::Next until the
 * next one is not yet due, and DrawFrame converts the one on show. OpenDecoder depends on m_path
 * being set, and UpdateTo runs it again to go back in time. A failed open goes through Fail, which
 * drops the Decoder, so a non-null m_pDecoder between calls means a picture is ready.
 */
#include "platform/MoviePlayer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <mutex>


#include "platform/Clock.h"
#include "platform/FilmLibraries.h"
#include "platform/FileSystem.h"

namespace plat {

namespace {

// The film libraries; the player calls them only once OpenDecoder has loaded them.
const FilmLibraries& FilmCalls() { return *LoadFilmLibraries(); }

// Larger pictures are refused: no film of the game comes near, and a corrupt header must not
// make us allocate gigabytes.
constexpr int kMaxSide = 8192;
// Pictures the decoder rejects in a row before the rest of the file is given up as unreadable.
constexpr int kMaxBadPackets = 64;
// Spacing of pictures when the file gives no usable frame rate, equal to 25 pictures a second.
constexpr int64_t kDefaultFrameMs = 40;
constexpr AVRational kMilliseconds{1, 1000};

// Needs the libraries loaded, so OpenDecoder calls it only after LoadFilmLibraries has succeeded.
// The level is global to the library, hence once per process.
void QuietLibraryLog() {
  // The library would write its complaints about damaged files to stderr; the caller reports
  // failures in its own log instead.
  static std::once_flag once;
  std::call_once(once, [] { FilmCalls().av_log_set_level(AV_LOG_QUIET); });
}

std::string ErrorText(int err) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  FilmCalls().av_strerror(err, text, sizeof(text));
  return text;
}

// Milliseconds between `start` and `ts` (both in `base`), or -1 when the stamps are unusable.
int64_t StampToMs(int64_t ts, int64_t start, AVRational base) {
  // A zero or negative time base would make the rescaling below meaningless.
  if (ts == AV_NOPTS_VALUE || base.num <= 0 || base.den <= 0) return -1;
  int64_t rel = 0;
  // Stamps come from the file, so two extreme values could overflow a plain subtraction.
  if (__builtin_sub_overflow(ts, start, &rel)) return -1;
  // With a base of 1/90000, a stamp 9000 ticks after the start gives 100 ms.
  int64_t ms = FilmCalls().av_rescale_q(rel, base, kMilliseconds);
  // The rescaler answers the lowest int64 when the result does not fit, which counts as unusable.
  // Any other negative time is a picture stamped before the start and is moved to 0.
  if (ms < 0) return ms == std::numeric_limits<int64_t>::min() ? -1 : 0;
  return ms;
}

}  // namespace

// All FFmpeg state of one open movie. It is never wound back: going back in time means building a
// new one, which is why its flags only need their starting values here.
struct MoviePlayer::Decoder {
  AVFormatContext* format = nullptr;
  AVCodecContext* codec = nullptr;
  AVPacket* packet = nullptr;
  AVFrame* shown = nullptr;  // the picture on show
  AVFrame* ahead = nullptr;  // the next picture, decoded ahead to know when it is due
  SwsContext* scaler = nullptr;
  uint8_t* scratch = nullptr;
  size_t scratchSize = 0;

  // Index in format->streams of the stream whose packets Next hands to the decoder.
  int stream = -1;
  AVRational timeBase{0, 1};
  int64_t startStamp = 0;
  int64_t shownMs = 0;
  int64_t aheadMs = 0;
  // Time of the first picture, which may be above 0; UpdateTo compares with it to see whether
  // there is anything earlier to go back to.
  int64_t firstMs = 0;
  int64_t frameMs = kDefaultFrameMs;
  bool haveAhead = false;
  bool draining = false;  // the file is read to its end; the decoder gives what it still holds
  bool ended = false;     // no picture follows the one on show
  uint32_t durationMs = 0;
  double framesPerSecond = 0;

  // Fields start out null and these functions accept null, so a Decoder abandoned halfway through
  // OpenDecoder is released the same way as a complete one.
  ~Decoder() {
    FilmCalls().sws_freeContext(scaler);
    FilmCalls().av_free(scratch);
    FilmCalls().av_frame_free(&shown);
    FilmCalls().av_frame_free(&ahead);
    FilmCalls().av_packet_free(&packet);
    FilmCalls().avcodec_free_context(&codec);
    FilmCalls().avformat_close_input(&format);
  }

  // Decodes the next picture into `out` and its time into `ms`; false at the end of the movie,
  // where a read error or a file that stops mid-picture also ends it.
  bool Next(AVFrame* out, int64_t previousMs, int64_t* ms) {
    // Counted per call, so each picture delivered gives the file a fresh allowance.
    int badPackets = 0;
    for (;;) {
      // Pictures are asked for before packets are fed, because one packet may yield several
      // pictures or none. Only when the decoder answers EAGAIN does the loop read more of the
      // file.
      int err = FilmCalls().avcodec_receive_frame(codec, out);
      if (err == 0) {
        if (out->width <= 0 || out->height <= 0 || out->width > kMaxSide ||
            out->height > kMaxSide || out->format < 0) {
          FilmCalls().av_frame_unref(out);
          if (++badPackets > kMaxBadPackets) return false;
          continue;
        }
        // A picture without a usable stamp is placed one frame after the previous one. At 25 per
        // second the opening call passes -40, so an unstamped first picture lands on 0 and a
        // following unstamped one on 40.
        int64_t t = StampToMs(out->best_effort_timestamp, startStamp, timeBase);
        *ms = t >= 0 ? t : previousMs + frameMs;
        return true;
      }
      if (err == AVERROR_EOF) return false;
      if (err != AVERROR(EAGAIN)) {
        // A damaged picture: skip it, but give up on a file that yields nothing else.
        if (++badPackets > kMaxBadPackets) return false;
        continue;
      }
      // Once draining there is nothing left to feed, so a decoder still asking for input has to
      // end the movie or the loop would never stop.
      if (draining) return false;
      err = FilmCalls().av_read_frame(format, packet);
      if (err < 0) {
        draining = true;
        // A null packet tells the decoder that no more input comes. It then hands out the pictures
        // it held back for reordering and finally answers AVERROR_EOF.
        FilmCalls().avcodec_send_packet(codec, nullptr);
        continue;
      }
      if (packet->stream_index == stream) {
        err = FilmCalls().avcodec_send_packet(codec, packet);
        if (err < 0 && err != AVERROR(EAGAIN) && ++badPackets > kMaxBadPackets) {
          FilmCalls().av_packet_unref(packet);
          return false;
        }
      }
      // av_read_frame gives the packet a reference to its data, which must be dropped before the
      // packet is reused, also for packets of other streams.
      FilmCalls().av_packet_unref(packet);
    }
  }
};

// These are defaulted here rather than in the header because unique_ptr needs the complete Decoder
// to destroy it.
MoviePlayer::MoviePlayer() = default;
MoviePlayer::~MoviePlayer() = default;
MoviePlayer::MoviePlayer(MoviePlayer&&) noexcept = default;
MoviePlayer& MoviePlayer::operator=(MoviePlayer&&) noexcept = default;

// Destroys the Decoder, so a caller holding a reference into it must return without using it
// again. The reason stays in m_error and IsFinished turns true.
void MoviePlayer::Fail(const std::string& what) {
  m_error = what + ": " + m_path;
  m_pDecoder.reset();
  m_bFinished = true;
}

HRESULT MoviePlayer::Open(const char* path) {
  // Closing comes before the path check, so even a refused path leaves no earlier movie open.
  Close();
  m_error.clear();
  if (!path || !*path) {
    m_error = "no movie file named";
    return E_INVALIDARG;
  }
  m_path = ResolvePath(path);
  HRESULT hr = OpenDecoder();
  // The sound is optional: DecodeAudio reports nothing, and a failure there leaves the movie open
  // but silent or with a shortened track.
  if (hr == S_OK) DecodeAudio();
  m_bPlaying = false;
  return hr;
}

namespace {

// Sample i of channel c of a decoded frame, as a float of -1..1; 0 for a format we do not read.
float AudioSample(const AVFrame* f, int c, int i) {
  const int channels = f->ch_layout.nb_channels;
  const bool planar = FilmCalls().av_sample_fmt_is_planar(static_cast<AVSampleFormat>(f->format)) != 0;
  // Planar formats keep one buffer per channel, packed ones a single buffer with the channels
  // interleaved. In packed stereo, sample 3 of the right channel is at 3 * 2 + 1 = 7.
  const uint8_t* base = planar ? f->extended_data[c] : f->extended_data[0];
  const int at = planar ? i : i * channels + c;
  switch (f->format) {
    case AV_SAMPLE_FMT_U8:
    case AV_SAMPLE_FMT_U8P:
      // Unsigned 8-bit sound is centred on 128: 0 becomes -1, 128 becomes 0 and 255 becomes about
      // 0.992.
      return (static_cast<float>(base[at]) - 128.0f) / 128.0f;
    case AV_SAMPLE_FMT_S16:
    case AV_SAMPLE_FMT_S16P: {
      int16_t v;
      // Copying the bytes avoids reading through a pointer of another type or alignment.
      std::memcpy(&v, base + static_cast<size_t>(at) * 2, 2);
      return static_cast<float>(v) / 32768.0f;
    }
    case AV_SAMPLE_FMT_S32:
    case AV_SAMPLE_FMT_S32P: {
      int32_t v;
      std::memcpy(&v, base + static_cast<size_t>(at) * 4, 4);
      return static_cast<float>(v) / 2147483648.0f;
    }
    case AV_SAMPLE_FMT_FLT:
    case AV_SAMPLE_FMT_FLTP: {
      float v;
      std::memcpy(&v, base + static_cast<size_t>(at) * 4, 4);
      // NaN would pass through clamp unchanged and reach lround in DecodeAudio, so values that are
      // not finite become silence.
      return std::isfinite(v) ? std::clamp(v, -1.0f, 1.0f) : 0.0f;
    }
    case AV_SAMPLE_FMT_DBL:
    case AV_SAMPLE_FMT_DBLP: {
      double v;
      std::memcpy(&v, base + static_cast<size_t>(at) * 8, 8);
      return std::isfinite(v) ? static_cast<float>(std::clamp(v, -1.0, 1.0)) : 0.0f;
    }
    default:
      return 0.0f;
  }
}

}  // namespace

// Uses its own format context, so reading the whole track does not move the position from which
// Decoder::Next reads pictures. Whatever was decoded before an error is kept.
void MoviePlayer::DecodeAudio() {
  m_audio.clear();
  AVDictionary* options = nullptr;
  FilmCalls().av_dict_set(&options, "protocol_whitelist", "file", 0);
  AVFormatContext* format = nullptr;
  const std::string url = "file:" + m_path;
  int err = FilmCalls().avformat_open_input(&format, url.c_str(), nullptr, &options);
  // The open call leaves unused options in the dictionary, which stays ours to free whether or not
  // it succeeded.
  FilmCalls().av_dict_free(&options);
  if (err < 0) return;
  FilmCalls().avformat_find_stream_info(format, nullptr);
  const AVCodec* codec = nullptr;
  const int stream = FilmCalls().av_find_best_stream(format, AVMEDIA_TYPE_AUDIO, -1, -1, &codec, 0);
  AVCodecContext* ctx = nullptr;
  AVPacket* packet = FilmCalls().av_packet_alloc();
  AVFrame* frame = FilmCalls().av_frame_alloc();
  // Left and right at the track's own rate first; resampled once the track is read.
  std::vector<float> left, right;
  int rate = 0;
  if (stream >= 0 && codec && packet && frame) {
    // Discarding the other streams lets the demuxer drop their packets instead of returning them
    // here.
    for (unsigned i = 0; i < format->nb_streams; ++i)
      if (static_cast<int>(i) != stream) format->streams[i]->discard = AVDISCARD_ALL;
    ctx = FilmCalls().avcodec_alloc_context3(codec);
    if (ctx && FilmCalls().avcodec_parameters_to_context(ctx, format->streams[stream]->codecpar) >= 0) {
      ctx->thread_count = 1;
      if (FilmCalls().avcodec_open2(ctx, codec, nullptr) >= 0) {
        bool draining = false;
        int bad = 0;
        for (;;) {
          err = FilmCalls().avcodec_receive_frame(ctx, frame);
          if (err == 0) {
            const int channels = frame->ch_layout.nb_channels;
            // The values come from the file, so they are bounded before use. A change of rate
            // midway is refused because the whole track is resampled with one rate.
            if (channels <= 0 || channels > 64 || frame->sample_rate < 1000 ||
                frame->sample_rate > 384000 || (rate && frame->sample_rate != rate)) {
              FilmCalls().av_frame_unref(frame);
              if (++bad > kMaxBadPackets) break;
              continue;
            }
            rate = frame->sample_rate;
            // The cap counts samples per side: at 48000 Hz it is 48000 * 600 = 28,800,000.
            const size_t limit = static_cast<size_t>(rate) * kMaxAudioSeconds;
            for (int i = 0; i < frame->nb_samples && left.size() < limit; ++i) {
              const float l = AudioSample(frame, 0, i);
              left.push_back(l);
              // Mono is doubled to both sides; channels beyond the second are ignored.
              right.push_back(channels > 1 ? AudioSample(frame, 1, i) : l);
            }
            FilmCalls().av_frame_unref(frame);
            if (left.size() >= limit) break;
            continue;
          }
          if (err == AVERROR_EOF || draining) break;
          if (err != AVERROR(EAGAIN)) {
            if (++bad > kMaxBadPackets) break;
            continue;
          }
          if (FilmCalls().av_read_frame(format, packet) < 0) {
            draining = true;
            FilmCalls().avcodec_send_packet(ctx, nullptr);
            continue;
          }
          if (packet->stream_index == stream && FilmCalls().avcodec_send_packet(ctx, packet) < 0 &&
              ++bad > kMaxBadPackets) {
            FilmCalls().av_packet_unref(packet);
            break;
          }
          FilmCalls().av_packet_unref(packet);
        }
      }
    }
  }
  // Every path past a successful open arrives here, and the free functions accept what was never
  // allocated.
  FilmCalls().av_frame_free(&frame);
  FilmCalls().av_packet_free(&packet);
  FilmCalls().avcodec_free_context(&ctx);
  FilmCalls().avformat_close_input(&format);
  if (left.empty() || rate <= 0) return;
  // Linear interpolation to the device's rate.
  const uint64_t outCount = static_cast<uint64_t>(left.size()) * kAudioRate / rate;
  m_audio.resize(static_cast<size_t>(outCount) * 2);
  for (uint64_t o = 0; o < outCount; ++o) {
    // Position in the source of output pair o. From 11025 Hz, pair 1 falls at 0.5, halfway between
    // samples 0 and 1.
    const double pos = static_cast<double>(o) * rate / kAudioRate;
    const size_t i = static_cast<size_t>(pos);
    const double t = pos - static_cast<double>(i);
    // The last pairs can lie beyond the final sample's position, so the right-hand neighbour stops
    // at that sample.
    const size_t j = std::min(i + 1, left.size() - 1);
    const double l = left[i] * (1.0 - t) + left[j] * t;
    const double r = right[i] * (1.0 - t) + right[j] * t;
    // Scaling by 32767 rather than 32768 keeps a full +1 within int16_t.
    m_audio[2 * o] = static_cast<int16_t>(std::lround(std::clamp(l, -1.0, 1.0) * 32767.0));
    m_audio[2 * o + 1] = static_cast<int16_t>(std::lround(std::clamp(r, -1.0, 1.0) * 32767.0));
  }
}

// Builds a new Decoder for m_path and decodes the first picture. It serves both Open and the
// rewind in UpdateTo, so it leaves the clock and m_audio alone.
HRESULT MoviePlayer::OpenDecoder() {
  std::string why;
  if (!LoadFilmLibraries(&why)) {
    Fail("cannot load the film libraries (" + why + ")");
    return E_FAIL;
  }
  QuietLibraryLog();
  // Assigning here also destroys the Decoder of a movie being rewound.
  m_pDecoder = std::make_unique<Decoder>();
  m_bFinished = false;
  Decoder& d = *m_pDecoder;

  // Only plain files: a movie name must never reach the network or another program.
  AVDictionary* options = nullptr;
  FilmCalls().av_dict_set(&options, "protocol_whitelist", "file", 0);
  // The prefix makes FFmpeg take the rest as a plain file path, even if the name contains a colon
  // that would look like a protocol.
  std::string url = "file:" + m_path;
  int err = FilmCalls().avformat_open_input(&d.format, url.c_str(), nullptr, &options);
  FilmCalls().av_dict_free(&options);
  if (err < 0) {
    Fail("cannot open the movie (" + ErrorText(err) + ")");
    return E_FAIL;
  }
  // A file whose stream details cannot all be learnt may still decode: the decoder decides.
  FilmCalls().avformat_find_stream_info(d.format, nullptr);

  const AVCodec* codec = nullptr;
  d.stream = FilmCalls().av_find_best_stream(d.format, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
  if (d.stream < 0 || !codec) {
    Fail(d.stream == AVERROR_DECODER_NOT_FOUND ? "no decoder for the movie's pictures"
                                               : "no pictures in the movie");
    return E_FAIL;
  }
  // The pictures' reader skips every other stream (the sound track is read on its own).
  for (unsigned i = 0; i < d.format->nb_streams; ++i)
    if (static_cast<int>(i) != d.stream) d.format->streams[i]->discard = AVDISCARD_ALL;

  AVStream* st = d.format->streams[d.stream];
  d.codec = FilmCalls().avcodec_alloc_context3(codec);
  if (!d.codec || FilmCalls().avcodec_parameters_to_context(d.codec, st->codecpar) < 0) {
    Fail("cannot set up the movie decoder");
    return E_FAIL;
  }
  d.codec->thread_count = 1;  // the game decodes on its main thread only
  if ((err = FilmCalls().avcodec_open2(d.codec, codec, nullptr)) < 0) {
    Fail("cannot open the movie decoder (" + ErrorText(err) + ")");
    return E_FAIL;
  }
  d.packet = FilmCalls().av_packet_alloc();
  d.shown = FilmCalls().av_frame_alloc();
  d.ahead = FilmCalls().av_frame_alloc();
  if (!d.packet || !d.shown || !d.ahead) {
    Fail("out of memory for the movie");
    return E_FAIL;
  }

  d.timeBase = st->time_base;
  // Some files start counting at a stamp other than 0; subtracting it puts the movie's beginning
  // at time 0.
  d.startStamp = st->start_time != AV_NOPTS_VALUE ? st->start_time : 0;
  AVRational rate = FilmCalls().av_guess_frame_rate(d.format, st, nullptr);
  // The guess has a zero numerator when the rate is unknown, which leaves framesPerSecond at 0 and
  // frameMs at its default.
  if (rate.num > 0 && rate.den > 0) d.framesPerSecond = av_q2d(rate);
  // 25 pictures a second give 40 ms and 29.97 give 33. The limits keep an absurd rate from
  // producing a step of 0 or an endless one.
  if (d.framesPerSecond > 0 && std::isfinite(d.framesPerSecond))
    d.frameMs = std::clamp<int64_t>(std::llround(1000.0 / d.framesPerSecond), 1, 10000);
  else
    d.framesPerSecond = 0;
  // The stream's own length is preferred, with the container's as the fallback. The latter is in
  // microseconds, so 2,500,000 becomes 2500 ms.
  int64_t duration = -1;
  if (st->duration != AV_NOPTS_VALUE && st->duration > 0)
    duration = StampToMs(st->duration, 0, d.timeBase);
  if (duration <= 0 && d.format->duration != AV_NOPTS_VALUE && d.format->duration > 0)
    duration = d.format->duration / (AV_TIME_BASE / 1000);
  if (duration > 0) d.durationMs = static_cast<uint32_t>(std::min<int64_t>(duration, 0xFFFFFFFFll));

  if (!d.Next(d.shown, -d.frameMs, &d.shownMs)) {
    Fail("no picture of the movie can be decoded");
    return E_FAIL;
  }
  d.firstMs = d.shownMs;
  return S_OK;
}

// Leaves m_error alone, so the reason for a failed open can still be read afterwards.
void MoviePlayer::Close() {
  m_pDecoder.reset();
  m_audio.clear();
  m_bPlaying = false;
  m_bFinished = true;
}

bool MoviePlayer::IsOpen() const { return m_pDecoder != nullptr; }

// The size follows the picture on show, so it can change during a movie whose pictures change
// size.
int MoviePlayer::GetWidth() const { return m_pDecoder ? m_pDecoder->shown->width : 0; }
int MoviePlayer::GetHeight() const { return m_pDecoder ? m_pDecoder->shown->height : 0; }
uint32_t MoviePlayer::GetDuration() const { return m_pDecoder ? m_pDecoder->durationMs : 0; }
double MoviePlayer::GetFrameRate() const { return m_pDecoder ? m_pDecoder->framesPerSecond : 0; }

void MoviePlayer::Play() {
  m_dwStartTime = GetTime();
  m_bPlaying = true;
}

// Unsigned subtraction stays right when the clock wraps: a start of 0xFFFFFFF0 and a present time
// of 0x10 give 32 ms.
uint32_t MoviePlayer::GetElapsed() const { return m_bPlaying ? GetTime() - m_dwStartTime : 0; }

HRESULT MoviePlayer::Update() { return UpdateTo(GetElapsed()); }

HRESULT MoviePlayer::UpdateTo(uint32_t elapsedMs) {
  if (!m_pDecoder) return E_FAIL;
  const int64_t t = elapsedMs;
  // The second test avoids pointless reopening: if the first picture is at 80 ms and is on show, a
  // time of 0 has nothing earlier to find and would otherwise reopen the file on each call.
  if (t < m_pDecoder->shownMs && m_pDecoder->shownMs > m_pDecoder->firstMs) {
    // Going back: read the file again from its start.
    if (FAILED(OpenDecoder())) return S_FALSE;
  }
  // Taken only after the rewind, which replaces the object.
  Decoder& d = *m_pDecoder;
  while (!d.ended) {
    // A picture decoded ahead but not yet due stays in d.ahead for later calls.
    if (!d.haveAhead) {
      d.haveAhead = d.Next(d.ahead, d.shownMs, &d.aheadMs);
      if (!d.haveAhead) {
        d.ended = true;
        break;
      }
    }
    // With pictures at 0, 40 and 80 ms and t = 79, the one at 40 goes on show and the one at 80
    // waits. At t = 80 it is due.
    if (d.aheadMs > t) break;
    // Only the pointers change places; the old picture's frame becomes the target of the next
    // decode. Pictures that are already late are passed over this way without being drawn.
    std::swap(d.shown, d.ahead);
    d.shownMs = d.aheadMs;
    d.haveAhead = false;
  }
  // Without a known length, the last picture still gets its full time: at 40 ms a frame, one shown
  // at 960 ends the movie at 1000. The flag is worked out anew on each call, so going back clears
  // it.
  m_bFinished = (d.durationMs > 0 && t >= d.durationMs) || (d.ended && t >= d.shownMs + d.frameMs);
  return m_bFinished ? S_FALSE : S_OK;
}

bool MoviePlayer::IsFinished() const { return !m_pDecoder || m_bFinished; }

uint32_t MoviePlayer::GetFrameTime() const {
  if (!m_pDecoder) return 0;
  return static_cast<uint32_t>(std::min<int64_t>(m_pDecoder->shownMs, 0xFFFFFFFFll));
}

HRESULT MoviePlayer::DrawFrame(void* pixels, int width, int height, int pitch, MoviePixels layout) {
  int bytesPerPixel = 4;
  AVPixelFormat target = AV_PIX_FMT_BGRA;
  switch (layout) {
    case MoviePixels::BGRA32:
      break;
    case MoviePixels::BGR24:
      bytesPerPixel = 3;
      target = AV_PIX_FMT_BGR24;
      break;
    case MoviePixels::RGB565:
      bytesPerPixel = 2;
      target = AV_PIX_FMT_RGB565LE;
      break;
    default:
      return E_INVALIDARG;
  }
  if (!pixels || width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide)
    return E_INVALIDARG;
  // With both sides limited to kMaxSide, a row is at most 8192 * 4 = 32768 bytes, so int is wide
  // enough.
  const int rowBytes = width * bytesPerPixel;
  if (pitch < rowBytes) return E_INVALIDARG;
  if (!m_pDecoder) return E_FAIL;

  Decoder& d = *m_pDecoder;
  const AVFrame* f = d.shown;
  const AVPixelFormat source = static_cast<AVPixelFormat>(f->format);
  if (!FilmCalls().sws_isSupportedInput(source)) return E_FAIL;
  // Returns the same context while sizes and formats are unchanged; otherwise it frees the old one
  // itself and makes another, so the result must replace d.scaler even when null.
  d.scaler = FilmCalls().sws_getCachedContext(d.scaler, f->width, f->height, source, width, height, target,
                                  SWS_BILINEAR, nullptr, nullptr, nullptr);
  if (!d.scaler) return E_FAIL;

  // The scaler may write up to its alignment past a row, so it fills a buffer of our own and
  // only the asked pixels are copied to the caller.
  const int stride = FFALIGN(rowBytes, 64);
  const size_t need = static_cast<size_t>(stride) * static_cast<size_t>(height) + 64;
  // The buffer only grows, and its old contents are not needed, so it is freed and allocated anew.
  // A size of 0 after a failure makes the next call try again.
  if (need > d.scratchSize) {
    FilmCalls().av_free(d.scratch);
    d.scratch = static_cast<uint8_t*>(FilmCalls().av_malloc(need));
    d.scratchSize = d.scratch ? need : 0;
    if (!d.scratch) return E_OUTOFMEMORY;
  }
  uint8_t* planes[4] = {d.scratch, nullptr, nullptr, nullptr};
  int strides[4] = {stride, 0, 0, 0};
  int rows = FilmCalls().sws_scale(d.scaler, f->data, f->linesize, 0, f->height, planes, strides);
  if (rows != height) return E_FAIL;

  uint8_t* out = static_cast<uint8_t*>(pixels);
  // Only rowBytes of each row are written, so the caller's bytes between rows stay untouched.
  for (int y = 0; y < height; ++y)
    std::memcpy(out + static_cast<size_t>(y) * static_cast<size_t>(pitch),
                d.scratch + static_cast<size_t>(y) * static_cast<size_t>(stride),
                static_cast<size_t>(rowBytes));
  return S_OK;
}

}  // namespace plat
