// The full-screen movie player a mode owns while a film runs. The game has no separate movie
// window: every frame step draws the movie's picture for the current clock time into the middle
// of the renderer's image buffer (the rest black), which the frame then presents like any other
// 2D screen. A film's sound track plays through the game's sound device from the moment its
// pictures start, while the player's music is switched on and at the music volume, and stops
// with the film; a film without one plays silent.
#pragma once

#include <cstdint>
#include <string>

#include "platform/MoviePlayer.h"

class CMyImage;
namespace plat {
class SoundBuffer;
}

class CAviPlayer {
 public:
  CAviPlayer() = default;
  ~CAviPlayer();
  CAviPlayer(const CAviPlayer&) = delete;
  CAviPlayer& operator=(const CAviPlayer&) = delete;

  // Opens the movie of the data-file id (the running variant's file table), hides the mouse
  // cursor and starts the movie clock. False (logged) when the id names no file or the file
  // cannot be opened and shown; nothing then needs stopping.
  bool Play(int32_t nFileId);
  // Same for a path; Play(id) goes through here.
  bool PlayFile(const char* pszPath);
  // Opens the movie at the path on a thread of its own (the film libraries load there first),
  // for the next PlayFile of that path to take over as it stands instead of opening the file
  // itself: the game's first film opens while its window is being made. Its clock starts when it
  // is played, as any movie's. A movie no one took is let go of by the next OpenAhead or by
  // ForgetOpenedAhead, which waits for the thread. Both are for the main thread.
  static void OpenAhead(const std::string& strPath);
  static void ForgetOpenedAhead();
  // Ends the movie and shows the mouse cursor again; a second call does nothing.
  void Stop();
  // True once the movie's clock has reached its length (and whenever nothing plays).
  bool IsFinished();
  // Decodes the picture for the movie clock and draws it centred into the image (scaled down to
  // fit when larger), clearing the rest to black. E_FAIL when nothing plays, the image has no
  // pixels or its format cannot take a movie picture (palettised buffers are only cleared).
  HRESULT DrawFrame(CMyImage* pImage);

  int32_t m_nLength = 0;  // the movie's length in milliseconds, read after opening
  int32_t m_nWidth = 0;   // size of the movie's pictures
  int32_t m_nHeight = 0;

 private:
  // The sound track in a buffer of the game's sound device, playing; null when silent.
  void StartSoundTrack();
  plat::MoviePlayer m_Movie;
  plat::SoundBuffer* m_pSoundTrack = nullptr;
  bool m_bPlaying = false;
  bool m_bCursorHidden = false;
};
