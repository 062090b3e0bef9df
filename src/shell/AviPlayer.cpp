/*
 * Plays a movie file: PlayFile opens it, hides the cursor and starts picture and sound, and
 * DrawFrame then copies the current picture into an image for the caller. OpenAhead can do the
 * slow open earlier on a thread; PlayFile takes over that movie when the path matches and
 * otherwise opens the file itself. The whole sound track goes into one sound buffer that runs
 * beside the picture. Stop undoes all of this and also runs before each new movie and in the
 * destructor.
 */
#include "shell/AviPlayer.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <thread>

#include "engine2d/image/MyImage.h"
#include "foundation/io/Log.h"
#include "platform/Cursor.h"
#include "platform/SoundDevice.h"
#include "shell/FileDefs.h"
#include "shell/SoundX.h"

namespace {

// The movie OpenAhead opens, and its thread; only the main thread reads it, after the join.
struct SOpenedAhead {
  std::string strPath;
  std::unique_ptr<plat::MoviePlayer> pMovie;
  HRESULT hr = E_FAIL;
  std::thread thread;
};

SOpenedAhead& OpenedAhead() {
  static SOpenedAhead ahead;
  return ahead;
}

// The movie opened ahead for the path, moved into the player once its thread is done; false
// when none was opened for it or its open failed (the caller then opens the file itself).
bool TakeOpenedAhead(const char* pszPath, plat::MoviePlayer& movie) {
  // A different path leaves the movie opened ahead in place for a later call. Reading the path and
  // pointer before the join is fine because the thread writes only the movie object and hr.
  SOpenedAhead& ahead = OpenedAhead();
  if (!ahead.pMovie || !pszPath || ahead.strPath != pszPath) return false;
  if (ahead.thread.joinable()) ahead.thread.join();
  const bool bOpened = ahead.hr == S_OK;
  if (bOpened) movie = std::move(*ahead.pMovie);
  ahead.pMovie.reset();
  ahead.strPath.clear();
  return bOpened;
}

}  // namespace

void CAviPlayer::OpenAhead(const std::string& strPath) {
  // Joins any earlier thread first; assigning to a std::thread that is still joinable would
  // terminate the program.
  ForgetOpenedAhead();
  SOpenedAhead& ahead = OpenedAhead();
  ahead.strPath = strPath;
  ahead.pMovie = std::make_unique<plat::MoviePlayer>();
  ahead.hr = E_FAIL;
  plat::MoviePlayer* pMovie = ahead.pMovie.get();
  HRESULT* pResult = &ahead.hr;
  // The thread gets its own copy of the path and plain pointers, so the movie must stay allocated
  // until the join.
  ahead.thread = std::thread([pMovie, pResult, strPath] { *pResult = pMovie->Open(strPath.c_str()); });
}

void CAviPlayer::ForgetOpenedAhead() {
  SOpenedAhead& ahead = OpenedAhead();
  // Waits for a running open, since the thread still writes into the movie released next.
  if (ahead.thread.joinable()) ahead.thread.join();
  ahead.pMovie.reset();
  ahead.strPath.clear();
}

CAviPlayer::~CAviPlayer() { Stop(); }

bool CAviPlayer::Play(int32_t nFileId) {
  const std::string strPath = FILE_GetFileName(nFileId);
  if (strPath.empty()) {
    LogMessage(LOG_ERROR, "CAviPlayer::Play: no movie file for id %d\n", nFileId);
    return false;
  }
  return PlayFile(strPath.c_str());
}

bool CAviPlayer::PlayFile(const char* pszPath) {
  Stop();
  // A failed open ahead leaves m_Movie untouched, and the file is then tried again here.
  if (!TakeOpenedAhead(pszPath, m_Movie) && m_Movie.Open(pszPath) != S_OK) {
    LogMessage(LOG_ERROR, "CAviPlayer::Play: cannot open movie \"%s\": %s\n",
               pszPath ? pszPath : "", m_Movie.GetError().c_str());
    return false;
  }
  m_nLength = static_cast<int32_t>(m_Movie.GetDuration());
  m_nWidth = m_Movie.GetWidth();
  m_nHeight = m_Movie.GetHeight();
  plat::ShowCursor(false);
  m_bCursorHidden = true;
  m_Movie.Play();
  m_bPlaying = true;
  StartSoundTrack();
  return true;
}

void CAviPlayer::StartSoundTrack() {
  const std::vector<int16_t>& samples = m_Movie.GetAudio();
  if (samples.empty() || !g_pSoundX || !g_pSoundX->m_pDS || !g_pSoundX->m_bMusicOn) return;
  const size_t nBytes = samples.size() * sizeof(int16_t);
  if (nBytes < plat::DSBSIZE_MIN || nBytes > plat::DSBSIZE_MAX) return;
  plat::WaveFormat wf;
  wf.wFormatTag = plat::WAVE_FORMAT_PCM;
  wf.nChannels = 2;
  wf.nSamplesPerSec = plat::MoviePlayer::kAudioRate;
  wf.wBitsPerSample = 16;
  // Two channels of 2 bytes each make 4 bytes per sample frame.
  wf.nBlockAlign = 4;
  wf.nAvgBytesPerSec = wf.nSamplesPerSec * wf.nBlockAlign;
  plat::SoundBufferDesc desc;
  desc.dwFlags = plat::DSBCAPS_CTRLVOLUME;
  desc.dwBufferBytes = static_cast<DWORD>(nBytes);
  desc.lpwfxFormat = &wf;
  plat::SoundBuffer* pBuffer = nullptr;
  if (FAILED(g_pSoundX->m_pDS->CreateSoundBuffer(&desc, &pBuffer)) || !pBuffer) {
    LogMessage(LOG_WARNING, "CAviPlayer::Play: no sound buffer for the film's sound track\n");
    return;
  }
  void* p1 = nullptr;
  void* p2 = nullptr;
  DWORD n1 = 0, n2 = 0;
  if (FAILED(pBuffer->Lock(0, 0, &p1, &n1, &p2, &n2, plat::DSBLOCK_ENTIREBUFFER))) {
    delete pBuffer;
    return;
  }
  std::memcpy(p1, samples.data(), std::min<size_t>(n1, nBytes));
  pBuffer->Unlock(p1, n1, p2, n2);
  // Maps 0..10000 to the buffer's attenuation in hundredths of a decibel: 10000 gives 0 (full),
  // 7000 gives -3000 (-30 dB).
  pBuffer->SetVolume(std::clamp(g_pSoundX->m_nMusicVolume, 0, 10000) - 10000);
  pBuffer->Play(0, 0, 0);
  m_pSoundTrack = pBuffer;
}

void CAviPlayer::Stop() {
  // Each part is undone only if its own flag or pointer is set, so repeated calls do nothing and
  // the cursor is shown once per hide.
  if (m_pSoundTrack) {
    m_pSoundTrack->Stop();
    delete m_pSoundTrack;
    m_pSoundTrack = nullptr;
  }
  if (m_bPlaying) {
    m_Movie.Close();
    m_bPlaying = false;
  }
  if (m_bCursorHidden) {
    plat::ShowCursor(true);
    m_bCursorHidden = false;
  }
}

bool CAviPlayer::IsFinished() {
  if (!m_bPlaying) return true;
  // Update also notices the end of a movie whose length the file does not state.
  m_Movie.Update();
  return m_Movie.IsFinished();
}

HRESULT CAviPlayer::DrawFrame(CMyImage* pImage) {
  if (pImage == nullptr || pImage->m_pPixels == nullptr || pImage->m_nWidth <= 0 ||
      pImage->m_nHeight <= 0)
    return E_FAIL;
  const int nBufW = pImage->m_nWidth;
  const int nBufH = pImage->m_nHeight;
  const int nBytes = CMyImage::GetBytesPerPixel(pImage->m_nFormat);
  // Limited to the pitch so that clearing a row cannot run past it.
  const int nRowBytes = std::min(nBufW * std::max(nBytes, 1), static_cast<int>(pImage->m_nPitch));
  for (int y = 0; y < nBufH; ++y)
    std::memset(pImage->m_pPixels + static_cast<size_t>(y) * pImage->m_nPitch, 0, nRowBytes);
  // Black is opaque in 32-bit buffers.
  if (pImage->m_nFormat == IMGFMT_BGRA32)
    for (int y = 0; y < nBufH; ++y)
      for (int x = 0; x < nBufW; ++x)
        pImage->m_pPixels[static_cast<size_t>(y) * pImage->m_nPitch + x * 4 + 3] = 255;
  // The image is already black here, even though the call fails.
  if (!m_bPlaying || m_nWidth <= 0 || m_nHeight <= 0) return E_FAIL;

  plat::MoviePixels layout;
  switch (pImage->m_nFormat) {
    case IMGFMT_BGRA32:
      layout = plat::MoviePixels::BGRA32;
      break;
    case IMGFMT_BGR24:
      layout = plat::MoviePixels::BGR24;
      break;
    case IMGFMT_RGB565:
      layout = plat::MoviePixels::RGB565;
      break;
    default:
      return E_FAIL;
  }
  m_Movie.Update();
  // The movie's own size, centred; a movie larger than the buffer is shrunk to fit, keeping its
  // proportions.
  int w = m_nWidth;
  int h = m_nHeight;
  if (w > nBufW || h > nBufH) {
    // Compares proportions by cross-multiplying, in 64 bits against overflow. A 1280 x 720 movie
    // in 800 x 600: 768000 > 576000, so the width limits, h = 720 * 800 / 1280 = 450, and y
    // becomes 75.
    if (static_cast<int64_t>(w) * nBufH > static_cast<int64_t>(h) * nBufW) {
      h = static_cast<int>(static_cast<int64_t>(h) * nBufW / w);
      w = nBufW;
    } else {
      w = static_cast<int>(static_cast<int64_t>(w) * nBufH / h);
      h = nBufH;
    }
    // Integer division can give 0 for a very flat or narrow movie.
    w = std::max(w, 1);
    h = std::max(h, 1);
  }
  const int x = (nBufW - w) / 2;
  const int y = (nBufH - h) / 2;
  uint8_t* pDest = pImage->m_pPixels + static_cast<size_t>(y) * pImage->m_nPitch +
                   static_cast<size_t>(x) * nBytes;
  return m_Movie.DrawFrame(pDest, w, h, pImage->m_nPitch, layout);
}
