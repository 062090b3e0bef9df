// Movie playback for the full-screen films: opens a movie file, decodes its pictures in time
// with the game clock and scales them into a pixel buffer the caller shows. A movie's sound track
// (its first audio stream) is decoded whole when it opens, into the sound device's own format,
// for the caller to play beside the pictures; a movie without one is silent.
// Every failure (missing, empty, truncated or corrupt file) is an error result, never a crash.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/WinTypes.h"

namespace plat {

// Layouts DrawFrame can write, in memory order: blue-green-red-alpha (alpha 255),
// blue-green-red, and 16-bit 5-6-5 words with red in the high bits.
enum class MoviePixels { BGRA32, BGR24, RGB565 };

class MoviePlayer {
 public:
  MoviePlayer();
  ~MoviePlayer();
  MoviePlayer(const MoviePlayer&) = delete;
  MoviePlayer& operator=(const MoviePlayer&) = delete;
  // A movie opened in one player goes on in another as it stood (one opened on another thread).
  MoviePlayer(MoviePlayer&&) noexcept;
  MoviePlayer& operator=(MoviePlayer&&) noexcept;

  // Opens the movie at a game path (through ResolvePath) and decodes its first picture, so that a
  // file that cannot be shown fails here. Any movie open before is closed first. Answers S_OK,
  // E_INVALIDARG for a null or empty path, or E_FAIL with GetError() saying why.
  [[nodiscard]] HRESULT Open(const char* path);
  void Close();
  bool IsOpen() const;
  // Why the last Open failed ("" after a success).
  const std::string& GetError() const { return m_error; }

  // Size of the pictures and the movie's length in milliseconds (0 when the file does not say);
  // frames per second (0 when unknown). All 0 while no movie is open.
  int GetWidth() const;
  int GetHeight() const;
  uint32_t GetDuration() const;
  double GetFrameRate() const;

  // Starts the movie clock: the movie's time 0 is now (GetTime). Before Play the time stays 0.
  void Play();
  // Milliseconds of the movie's clock since Play (wraps with GetTime).
  uint32_t GetElapsed() const;

  // Decodes up to the picture to show at the movie's clock (Update) or at `elapsedMs`
  // (UpdateTo): the last picture whose time is not after it. An earlier time rewinds.
  // Answers S_OK while the movie runs, S_FALSE once it has ended (its length is reached, or its
  // last picture has had its time), E_FAIL when no movie is open.
  HRESULT Update();
  HRESULT UpdateTo(uint32_t elapsedMs);
  // True once the movie has ended, and whenever no movie is open.
  bool IsFinished() const;
  // Time of the picture on show, in milliseconds from the movie's start.
  uint32_t GetFrameTime() const;

  // Scales the picture on show to `width` x `height` pixels into `pixels`, whose rows lie `pitch`
  // bytes apart (at least a row of pixels). Writes only those width x height pixels, so a movie
  // can be drawn into the middle of a larger buffer. E_INVALIDARG for a bad buffer, E_FAIL when
  // no movie is open or the picture cannot be converted.
  HRESULT DrawFrame(void* pixels, int width, int height, int pitch, MoviePixels layout);

  // The sound track as 16-bit samples, left and right interleaved, at kAudioRate; empty for a
  // silent movie, for a track that cannot be decoded, and while no movie is open. At most
  // kMaxAudioSeconds of it are kept.
  static constexpr int kAudioRate = 22050;
  static constexpr int kMaxAudioSeconds = 600;
  const std::vector<int16_t>& GetAudio() const { return m_audio; }

 private:
  struct Decoder;
  [[nodiscard]] HRESULT OpenDecoder();
  // Fills m_audio from the file's first audio stream (read on its own).
  void DecodeAudio();
  void Fail(const std::string& what);

  std::unique_ptr<Decoder> m_pDecoder;
  std::string m_path;
  std::string m_error;
  std::vector<int16_t> m_audio;
  uint32_t m_dwStartTime = 0;
  bool m_bPlaying = false;
  bool m_bFinished = false;
};

}  // namespace plat
