/*
 * Turns pictures and optional sound, both supplied by callbacks, into a complete film held in
 * memory. EncodeFilm checks the numbers and Encode sets up the container and encoders, then asks
 * for whichever of picture or sound is due next. EncodeAndWrite passes each frame through its
 * encoder to the muxer, whose output reaches a MemorySink through SinkWrite and SinkSeek. The
 * steps share one Encoding, whose destructor also cleans up after a failure halfway. The order is
 * fixed: encoders open before the header, and are drained before the trailer.
 */
#include "sampledata/FilmEncoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
}

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <memory>

#include "sampledata/SampleImages.h"

namespace sampledata {

namespace {

// The muxer writes into memory; the AVI muxer seeks back to fill in its headers.
struct MemorySink {
  std::vector<uint8_t> bytes;
  // May lie before the end, after a seek back, or past it; the next write then grows the bytes.
  int64_t position = 0;
};

int SinkWrite(void* opaque, uint8_t* buf, int size) {
  auto* sink = static_cast<MemorySink*>(opaque);
  if (size < 0) return AVERROR(EINVAL);
  // Writing overwrites first and grows only past the end. With 10 bytes held and position 4, 3
  // bytes replace 4 to 6 and the size stays 10; at position 8, 4 bytes give end 12 and a resize to
  // 12.
  const size_t end = static_cast<size_t>(sink->position) + static_cast<size_t>(size);
  if (end > sink->bytes.size()) sink->bytes.resize(end);
  std::memcpy(sink->bytes.data() + sink->position, buf, static_cast<size_t>(size));
  sink->position = static_cast<int64_t>(end);
  return size;
}

int64_t SinkSeek(void* opaque, int64_t offset, int whence) {
  auto* sink = static_cast<MemorySink*>(opaque);
  const int64_t size = static_cast<int64_t>(sink->bytes.size());
  // A size query, not a move: the position must stay where it is.
  if (whence & AVSEEK_SIZE) return size;
  int64_t to = offset;
  // AVSEEK_FORCE is only a hint that may be combined with the origin, so it is masked out before
  // the comparison.
  switch (whence & ~AVSEEK_FORCE) {
    case SEEK_SET: break;
    case SEEK_CUR: to = sink->position + offset; break;
    case SEEK_END: to = size + offset; break;
    default: return AVERROR(EINVAL);
  }
  if (to < 0) return AVERROR(EINVAL);
  sink->position = to;
  return to;
}

// Everything the encoding holds, released in the right order whatever step fails.
struct Encoding {
  // The I/O context keeps a pointer to this member, so an Encoding must stay at one address while
  // it is in use.
  MemorySink sink;
  AVFormatContext* format = nullptr;
  AVIOContext* io = nullptr;
  AVCodecContext* video = nullptr;
  AVCodecContext* audio = nullptr;
  AVStream* videoStream = nullptr;
  AVStream* audioStream = nullptr;
  AVFrame* frame = nullptr;
  AVPacket* packet = nullptr;

  ~Encoding() {
    av_packet_free(&packet);
    av_frame_free(&frame);
    avcodec_free_context(&video);
    avcodec_free_context(&audio);
    if (io) {
      // The buffer is freed through the context because the library may have replaced the one
      // first allocated; avio_context_free leaves it to the caller.
      av_freep(&io->buffer);
      avio_context_free(&io);
    }
    if (format) {
      // The I/O context is already gone, so the format must not keep a pointer to it. Freeing the
      // format also frees both streams, which is why they are not released separately.
      format->pb = nullptr;
      avformat_free_context(format);
    }
  }
};

std::string AvError(const char* step, int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, text, sizeof text);
  return std::string(step) + ": " + text;
}

// Sends one frame (null: the end) and writes every packet the encoder hands back.
int EncodeAndWrite(Encoding& e, AVCodecContext* codec, AVStream* stream, AVFrame* frame) {
  // The loop below empties the encoder each time, so it has room for the next frame here.
  int rc = avcodec_send_frame(codec, frame);
  if (rc < 0) return rc;
  for (;;) {
    rc = avcodec_receive_packet(codec, e.packet);
    // EAGAIN means the encoder wants more input, EOF that it is fully drained; both end the call
    // successfully.
    if (rc == AVERROR(EAGAIN) || rc == AVERROR_EOF) return 0;
    if (rc < 0) return rc;
    // Writing the header may change the stream's time base, so it is read afresh here. With
    // 1/90000, picture 1 at 24 per second becomes 3750.
    av_packet_rescale_ts(e.packet, codec->time_base, stream->time_base);
    e.packet->stream_index = stream->index;
    // Takes over the packet's data and leaves the packet blank, ready for the next receive.
    rc = av_interleaved_write_frame(e.format, e.packet);
    if (rc < 0) return rc;
  }
}

uint8_t Clamp8(double v) { return static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 255L)); }

// The canvas into the frame's 4:2:0 planes (ITU-R BT.601, studio range).
void ToYuv(const CMyImage& img, AVFrame* f) {
  const int w = img.m_nWidth, h = img.m_nHeight;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const uint32_t c = img.GetPixelColor(x, y);
      const double r = ColorRed(c), g = ColorGreen(c), b = ColorBlue(c);
      // Rows are addressed by linesize, which may be wider than the picture. Black gives 16 and
      // white 235.
      f->data[0][y * f->linesize[0] + x] = Clamp8(16.0 + 0.25679 * r + 0.50413 * g + 0.09791 * b);
    }
  // Halves are rounded up so that odd sizes keep their last row and column: width 5 gives 3 chroma
  // columns.
  for (int y = 0; y < (h + 1) / 2; ++y)
    for (int x = 0; x < (w + 1) / 2; ++x) {
      double r = 0, g = 0, b = 0;
      int n = 0;
      for (int dy = 0; dy < 2; ++dy)
        for (int dx = 0; dx < 2; ++dx) {
          // At an odd edge only the pixels inside count. The block's first pixel is always inside,
          // so n is at least 1 for the divisions.
          if (2 * x + dx >= w || 2 * y + dy >= h) continue;
          const uint32_t c = img.GetPixelColor(2 * x + dx, 2 * y + dy);
          r += ColorRed(c);
          g += ColorGreen(c);
          b += ColorBlue(c);
          ++n;
        }
      r /= n;
      g /= n;
      b /= n;
      f->data[1][y * f->linesize[1] + x] = Clamp8(128.0 - 0.14822 * r - 0.29099 * g + 0.43922 * b);
      f->data[2][y * f->linesize[2] + x] = Clamp8(128.0 + 0.43922 * r - 0.36779 * g - 0.07143 * b);
    }
}

bool Fail(std::string* error, const std::string& why) {
  if (error) *error = why;
  return false;
}

bool OpenVideo(Encoding& e, const FilmFormat& format, std::string* error) {
  const bool mpeg1 = format.container == FilmContainer::MpegProgram;
  const AVCodec* codec = avcodec_find_encoder(mpeg1 ? AV_CODEC_ID_MPEG1VIDEO : AV_CODEC_ID_MPEG4);
  if (!codec) return Fail(error, "no MPEG video encoder");
  e.videoStream = avformat_new_stream(e.format, nullptr);
  e.video = avcodec_alloc_context3(codec);
  if (!e.videoStream || !e.video) return Fail(error, "no memory for the video stream");
  AVCodecContext* c = e.video;
  c->width = format.width;
  c->height = format.height;
  // One tick per picture, so a frame's pts is simply its picture number.
  c->time_base = AVRational{1, format.framesPerSecond};
  c->framerate = AVRational{format.framesPerSecond, 1};
  c->pix_fmt = AV_PIX_FMT_YUV420P;
  c->gop_size = format.framesPerSecond;
  c->max_b_frames = 0;
  c->thread_count = 1;
  // A fixed quantiser: clear pictures without a rate controller's guesses.
  c->flags |= AV_CODEC_FLAG_QSCALE | AV_CODEC_FLAG_BITEXACT;
  // Quantiser 3 in the library's lambda units. Encode copies it to every picture's quality, which
  // a fixed quantiser reads.
  c->global_quality = FF_QP2LAMBDA * 3;
  c->bit_rate = 0;
  if (mpeg1) c->rc_buffer_size = 0;
  // Must be set before avcodec_open2, which then puts the codec headers in extradata; the
  // parameters copied after opening carry them to the muxer.
  if (e.format->oformat->flags & AVFMT_GLOBALHEADER) c->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  int rc = avcodec_open2(c, codec, nullptr);
  if (rc < 0) return Fail(error, AvError("video encoder", rc));
  e.videoStream->time_base = c->time_base;
  rc = avcodec_parameters_from_context(e.videoStream->codecpar, c);
  if (rc < 0) return Fail(error, AvError("video stream", rc));
  return true;
}

bool OpenAudio(Encoding& e, const FilmFormat& format, std::string* error) {
  const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_MP2);
  if (!codec) return Fail(error, "no MPEG audio encoder");
  e.audioStream = avformat_new_stream(e.format, nullptr);
  e.audio = avcodec_alloc_context3(codec);
  if (!e.audioStream || !e.audio) return Fail(error, "no memory for the audio stream");
  AVCodecContext* c = e.audio;
  c->sample_fmt = AV_SAMPLE_FMT_S16;
  c->sample_rate = format.sampleRate;
  // One channel, matching the mono samples that the sound callback delivers.
  av_channel_layout_default(&c->ch_layout, 1);
  c->bit_rate = 64000;
  // One tick per sample, so a sound frame's pts is the number of its first sample.
  c->time_base = AVRational{1, format.sampleRate};
  c->thread_count = 1;
  c->flags |= AV_CODEC_FLAG_BITEXACT;
  if (e.format->oformat->flags & AVFMT_GLOBALHEADER) c->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  int rc = avcodec_open2(c, codec, nullptr);
  if (rc < 0) return Fail(error, AvError("audio encoder", rc));
  e.audioStream->time_base = c->time_base;
  rc = avcodec_parameters_from_context(e.audioStream->codecpar, c);
  if (rc < 0) return Fail(error, AvError("audio stream", rc));
  return true;
}

bool Encode(Encoding& e, const FilmFormat& format, std::string* error) {
  const char* muxer = format.container == FilmContainer::MpegProgram ? "mpeg" : "avi";
  int rc = avformat_alloc_output_context2(&e.format, nullptr, muxer, nullptr);
  if (rc < 0 || !e.format) return Fail(error, AvError("container", rc));
  // No library versions or times in the file: the same film gives the same bytes.
  e.format->flags |= AVFMT_FLAG_BITEXACT;
  constexpr int kBuffer = 1 << 16;
  auto* buffer = static_cast<unsigned char*>(av_malloc(kBuffer));
  if (!buffer) return Fail(error, "no memory for the output");
  e.io = avio_alloc_context(buffer, kBuffer, 1, &e.sink, nullptr, SinkWrite, SinkSeek);
  if (!e.io) {
    // Until the context exists nothing else owns the buffer, and Encoding's destructor would not
    // find it.
    av_free(buffer);
    return Fail(error, "no memory for the output");
  }
  e.format->pb = e.io;
  if (!OpenVideo(e, format, error)) return false;
  if (format.sound && !OpenAudio(e, format, error)) return false;
  e.frame = av_frame_alloc();
  e.packet = av_packet_alloc();
  if (!e.frame || !e.packet) return Fail(error, "no memory for frames");
  rc = avformat_write_header(e.format, nullptr);
  if (rc < 0) return Fail(error, AvError("header", rc));

  CMyImage canvas;
  if (!MakeCanvas(canvas, format.width, format.height))
    return Fail(error, "no memory for a picture");
  // 64-bit arithmetic with the fraction dropped: 25 pictures at 24 per second and 22050 Hz give
  // 22968 samples.
  const int64_t totalSamples =
      static_cast<int64_t>(format.frameCount) * format.sampleRate / format.framesPerSecond;
  // The encoder fixes its frame size when opened, 1152 samples for layer II.
  const int audioFrame = e.audio ? e.audio->frame_size : 0;
  int nextPicture = 0;
  int64_t nextSample = 0;
  std::vector<int16_t> samples;
  // Pictures and sound in time order, so the muxer interleaves them closely.
  while (nextPicture < format.frameCount || (e.audio && nextSample < totalSamples)) {
    // Compares the two start times by cross-multiplying, without rounding; a tie goes to the
    // picture. At 24 per second and 22050 Hz the order begins picture 0, sound 0, picture 1, since
    // 1152 * 24 is not below 22050.
    const bool soundFirst =
        e.audio && nextSample < totalSamples &&
        (nextPicture >= format.frameCount ||
         nextSample * format.framesPerSecond < int64_t{nextPicture} * format.sampleRate);
    // The one frame serves both kinds, and an encoder may still hold its last buffer, so each turn
    // drops the reference and allocates anew.
    av_frame_unref(e.frame);
    if (soundFirst) {
      e.frame->format = AV_SAMPLE_FMT_S16;
      e.frame->nb_samples = audioFrame;
      e.frame->sample_rate = format.sampleRate;
      rc = av_channel_layout_copy(&e.frame->ch_layout, &e.audio->ch_layout);
      if (rc >= 0) rc = av_frame_get_buffer(e.frame, 0);
      if (rc < 0) return Fail(error, AvError("sound frame", rc));
      // The last frame is padded with silence.
      samples.assign(static_cast<size_t>(audioFrame), 0);
      // For 22050 samples the twentieth frame starts at 21888 and takes 162; the other 990 stay
      // zero.
      const int64_t take = std::min<int64_t>(audioFrame, totalSamples - nextSample);
      format.sound(static_cast<uint32_t>(nextSample), static_cast<uint32_t>(take), samples.data());
      std::memcpy(e.frame->data[0], samples.data(), samples.size() * sizeof(int16_t));
      e.frame->pts = nextSample;
      nextSample += audioFrame;
      rc = EncodeAndWrite(e, e.audio, e.audioStream, e.frame);
      if (rc < 0) return Fail(error, AvError("sound", rc));
    } else {
      // The canvas is reused, so a callback that paints only part of it must not inherit the
      // previous picture.
      canvas.ClearPixels();
      if (!format.picture(nextPicture, canvas)) return Fail(error, "a picture could not be drawn");
      e.frame->format = AV_PIX_FMT_YUV420P;
      e.frame->width = format.width;
      e.frame->height = format.height;
      rc = av_frame_get_buffer(e.frame, 0);
      if (rc < 0) return Fail(error, AvError("picture frame", rc));
      ToYuv(canvas, e.frame);
      e.frame->pts = nextPicture;
      e.frame->quality = e.video->global_quality;
      ++nextPicture;
      rc = EncodeAndWrite(e, e.video, e.videoStream, e.frame);
      if (rc < 0) return Fail(error, AvError("picture", rc));
    }
  }
  // A null frame makes each encoder give up what it still holds, which must be written before the
  // trailer. A failure in any of these three steps is reported as "trailer".
  rc = EncodeAndWrite(e, e.video, e.videoStream, nullptr);
  if (rc >= 0 && e.audio) rc = EncodeAndWrite(e, e.audio, e.audioStream, nullptr);
  if (rc >= 0) rc = av_write_trailer(e.format);
  if (rc < 0) return Fail(error, AvError("trailer", rc));
  // Pushes what the I/O buffer still holds into the sink, before EncodeFilm takes its bytes.
  avio_flush(e.io);
  return true;
}

}  // namespace

FilmContainer FilmContainerOfPath(const std::string& path) {
  std::string lower = path;
  // The cast matters because tolower is undefined for negative char values other than EOF.
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  auto ends = [&](const char* s) {
    const size_t n = std::strlen(s);
    // The length test comes first, since the subtraction would wrap for a path shorter than the
    // ending.
    return lower.size() >= n && lower.compare(lower.size() - n, n, s) == 0;
  };
  return ends(".mpg") || ends(".mpeg") ? FilmContainer::MpegProgram : FilmContainer::Avi;
}

std::vector<uint8_t> EncodeFilm(const FilmFormat& format, std::string* error) {
  // Positive rates also keep the divisor in Encode from being zero. A missing sound callback is
  // allowed, a missing picture callback is not.
  if (format.width <= 0 || format.height <= 0 || format.width > 4096 || format.height > 4096 ||
      format.framesPerSecond <= 0 || format.framesPerSecond > 120 || format.frameCount <= 0 ||
      format.sampleRate <= 0 || !format.picture) {
    Fail(error, "film numbers out of range");
    return {};
  }
  // The library would otherwise report its work on the console.
  av_log_set_level(AV_LOG_ERROR);
  Encoding e;
  if (!Encode(e, format, error)) return {};
  // Moved out before e is destroyed; after a failure the partial bytes are dropped with it
  // instead.
  return std::move(e.sink.bytes);
}

}  // namespace sampledata
