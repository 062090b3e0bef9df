#include "shell/SoundX.h"

#include <algorithm>
#include <cfloat>
#include <vector>

#include "engine3d/Vector3f.h"
#include "foundation/io/Log.h"
#include "foundation/math/RandStream.h"
#include "platform/SoundDevice.h"
#include "shell/FileDefs.h"
#include "shell/GameFlags.h"
#include "sound/Sound.h"

CSoundX* g_pSoundX = nullptr;

namespace {

constexpr LONG kSilent = plat::DSBVOLUME_MIN;
constexpr LONG kFullScale = 10000;  // game volume 10000 = buffer volume 0
constexpr int kRestartPercent = 86;

// The battle kinds in the order they are updated each frame.
constexpr int kUpdateOrder[SOUNDX_BATTLE_KINDS] = {11, 13, 1, 2,  3,  4,  6,  5,  8, 7,
                                                   14, 12, 9, 10, 32, 33, 34, 35, 36};

// Where a request of a shared kind goes: the first of these kinds that has no request yet.
struct SlotOrder {
  int nSoundID;
  std::vector<int> kinds;
};
const SlotOrder kArrowSlots[] = {
    {1, {1, 2, 3, 4}}, {2, {2, 1, 4, 3}}, {3, {3, 2, 1, 4}}, {4, {4, 1}}};
const SlotOrder kGunSlots[] = {
    {5, {5, 6, 7, 8}}, {6, {6, 5, 8, 7}}, {7, {7, 6}}, {8, {8, 5, 6, 7}}};

// The music play lists of the battle by mood, as track numbers (sound id = 52 + track).
const std::vector<int> kPlayListPools[SOUNDX_PLAY_LISTS] = {
    {1, 15, 7, 10},
    {12, 13, 5, 6, 14, 9, 4, 3, 2},
    {11},
    {8},
    {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15},
};
constexpr int kMusicIdBase = 52;
constexpr int kGeneralTracks = 15;

// Appends the pool's tracks to the list in an order drawn on the looks' stream (1), one draw per
// track (the last one too). Only a process with a sound object shuffles: a draw on the battle's
// own stream would set a played replay, or a peer with sound against one without, on another
// course.
void ShuffleInto(std::vector<int> pool, CIntList& list) {
  while (!pool.empty()) {
    int pos = RandomInt(1, static_cast<int>(pool.size()), 1, __FILE__, __LINE__);
    list.AddTail(kMusicIdBase + pool[static_cast<size_t>(pos - 1)]);
    pool.erase(pool.begin() + (pos - 1));
  }
}

float DistanceToFactor(float fLength) {
  if (fLength <= 1000.0f) return 1.0f;
  if (fLength <= 1500.0f) return 0.96f;
  if (fLength <= 2000.0f) return 0.92f;
  if (fLength <= 2500.0f) return 0.88f;
  if (fLength <= 3000.0f) return 0.84f;
  return 0.8f;
}

bool IsPlayingBuffer(CSound* pSound) {
  plat::SoundBuffer* pBuffer = pSound->GetBuffer(0);
  DWORD dwStatus = 0;
  return pBuffer && SUCCEEDED(pBuffer->GetStatus(&dwStatus)) &&
         (dwStatus & plat::DSBSTATUS_PLAYING);
}

}  // namespace

int EffectsLevelToVolume(int nLevel) { return 8000 + 200 * std::clamp(nLevel, 1, 10); }
int MusicLevelToVolume(int nLevel) { return 8000 + 200 * std::clamp(nLevel, 1, 10); }

CSoundX::CSoundX() { Reset(); }

CSoundX::~CSoundX() {
  m_listStreamingSounds.RemoveAll(false);
  m_listSounds.RemoveAll(true);
  Release();
}

void CSoundX::Reset() {
  for (CSound* pSound : m_listSounds.m_lstSounds) pSound->Stop();
  m_listSounds.RemoveAll(true);
  m_listStreamingSounds.RemoveAll(false);
  std::fill(std::begin(m_aryStateFrames), std::end(m_aryStateFrames), 0);
  std::fill(std::begin(m_aryAudible), std::end(m_aryAudible), false);
  std::fill(std::begin(m_aryRequests), std::end(m_aryRequests), 0);
  m_bHoldLastTrack = 0;
  m_nPlayListPos = 0;
  m_nPlayList = 4;
}

HRESULT CSoundX::Init(void* hWnd, bool bStart) {
  m_hWnd = hWnd;
  if (!bStart) return S_OK;
  HRESULT hr = CSoundManager::Init(hWnd, plat::DSSCL_EXCLUSIVE, 2, 22050, 16);
  m_bSoundAvailable = m_bEffectsOn = m_bMusicOn = SUCCEEDED(hr);
  return hr;
}

bool CSoundX::IsMusicID(int nSoundID) {
  return (nSoundID >= 39 && nSoundID <= 51) || (nSoundID >= 53 && nSoundID <= 152);
}

bool CSoundX::IsLoopingID(int nSoundID) {
  return (nSoundID >= 1 && nSoundID <= 14) || (nSoundID >= 32 && nSoundID <= 36) ||
         nSoundID == 39 || (nSoundID >= 45 && nSoundID <= 48) || nSoundID == 52;
}

bool CSoundX::IsKeptID(int nSoundID) {
  return (nSoundID >= 0 && nSoundID <= 17) || (nSoundID >= 19 && nSoundID <= 31) ||
         (nSoundID >= 35 && nSoundID <= 38);
}

int CSoundX::GetBattleKindIndex(int nSoundID) {
  if (nSoundID >= 1 && nSoundID <= 14) return nSoundID - 1;
  if (nSoundID >= 32 && nSoundID <= 36) return nSoundID - 32 + 14;
  return -1;
}

const char* CSoundX::GetDSErrorName(HRESULT hr) {
  switch (hr) {
    case plat::DSERR_INVALIDPARAM:
      return "DSERR_INVALIDPARAM";
    case plat::DSERR_GENERIC:
      return "DSERR_GENERIC";
    case plat::DSERR_CONTROLUNAVAIL:
      return "DSERR_CONTROLUNAVAIL";
    case plat::DSERR_PRIOLEVELNEEDED:
      return "DSERR_PRIOLEVELNEEDED";
    default:
      return "UNKNOWN DS ERROR";
  }
}

CSound* CSoundX::NewSound(const char* pszPath, int nSoundID) {
  // The same wave asked for again (a screen that opens again) keeps the one sound; another wave
  // under the same id is a sound of its own, owned by the list like every other.
  for (CSound* pExisting : m_listSounds.m_lstSounds)
    if (pExisting->GetSoundID() == nSoundID && pszPath && pExisting->m_strPath == pszPath)
      return pExisting;
  CSound* pSound = nullptr;
  HRESULT hr =
      CreateSound(&pSound, nSoundID, pszPath, plat::DSBCAPS_CTRLVOLUME, plat::GUID_NULL, 1);
  if (FAILED(hr) || !pSound) {
    LogMessage(LOG_WARNING, "CSoundX::NewSound - error creating sound %s\n",
               pszPath ? pszPath : "");
    return nullptr;
  }
  m_listSounds.AddTail(pSound);
  return pSound;
}

CSound* CSoundX::NewSoundFromFileID(int nFileID, int nSoundID) {
  return NewSound(FILE_GetFileName(nFileID).c_str(), nSoundID);
}

void CSoundX::SetBufferVolume(CSound* pSound, int nSoundID, LONG lVolume) {
  plat::SoundBuffer* pBuffer = pSound->GetBuffer(0);
  HRESULT hr = pBuffer ? pBuffer->SetVolume(lVolume) : CO_E_NOTINITIALIZED;
  if (FAILED(hr))
    LogMessage(LOG_WARNING, "Error setting buffer (ID:%d) volume: %s\n", nSoundID,
               GetDSErrorName(hr));
}

void CSoundX::DeleteSound(CSound* pSound) {
  m_listSounds.Remove(pSound);
  delete pSound;
}

bool CSoundX::Play(int nSoundID, int nFlags, int nVolume, int nPan, const CPoint2i& ptSource) {
  if (!m_bSoundAvailable) return false;
  if (!ptSource.IsUnset() && !AddSoundSource(nSoundID, ptSource)) return false;
  const bool bMusic = IsMusicID(nSoundID);
  if (nVolume == SOUNDX_CURRENT_VOLUME) nVolume = bMusic ? m_nMusicVolume : m_nEffectsVolume;
  LONG lVolume = static_cast<LONG>(GetDistanceFactor(nSoundID) * static_cast<float>(nVolume) -
                                   static_cast<float>(kFullScale));

  CSound* pSound = FindSound(nSoundID);
  if (!pSound) {
    LogMessage(LOG_WARNING, "CSoundX::Play - unable to find sound #%d\n", nSoundID);
    return false;
  }
  const LONG lPan = std::clamp(nPan, 0, 20000) - SOUNDX_CENTRE_PAN;

  // A one-shot sound asked for again while it plays: near its end it starts over; otherwise it
  // goes on untouched unless the new request is louder. The restarted sound stays loaded (it
  // is released when it is stopped), so it is heard.
  if (pSound->IsPlaying() && !IsLoopingID(nSoundID)) {
    if (pSound->GetPlayPercent() > kRestartPercent) {
      pSound->Stop();
      pSound->Reset();
    } else {
      LONG lCurrent = kSilent;
      plat::SoundBuffer* pBuffer = pSound->GetBuffer(0);
      if (pBuffer && SUCCEEDED(pBuffer->GetVolume(&lCurrent)) && lCurrent >= lVolume) return true;
      pSound->Stop();
      pSound->Reset();
    }
  }

  if (bMusic ? !m_bMusicOn : !m_bEffectsOn) lVolume = kSilent;
  SetBufferVolume(pSound, nSoundID, lVolume);
  // The buffers are made without pan control: the device refuses the pan, which is fine.
  if (plat::SoundBuffer* pBuffer = pSound->GetBuffer(0)) pBuffer->SetPan(lPan);
  pSound->Play(0, static_cast<DWORD>(nFlags));
  return true;
}

float CSoundX::GetDistanceFactor(int nSoundID) const {
  auto itSources = m_mapSoundSources.find(nSoundID);
  if (itSources == m_mapSoundSources.end() || itSources->second.IsEmpty() || !m_pCamera)
    return 1.0f;
  // The battle's reference point shifts the eye into battlefield coordinates; without one the
  // eye is taken as it is, so the nearer the camera comes the louder the sound.
  const CPoint2i offset = m_ptCameraOffset.IsUnset() ? CPoint2i(0, 0) : m_ptCameraOffset;
  const CVector3f eye(m_pCamera->x - static_cast<float>(offset.m_nX), m_pCamera->y,
                      m_pCamera->z - static_cast<float>(offset.m_nY));
  float fFactor = 1.0f;
  float fNearest = FLT_MAX;
  for (int32_t nCell : itSources->second.m_lstValues) {
    auto itRect = m_mapCellRects.find(nCell);
    if (itRect == m_mapCellRects.end()) break;
    const CPoint2i centre = itRect->second.GetCentre();
    auto itHeight = m_mapCellHeights.find(nCell);
    const float fHeight = itHeight == m_mapCellHeights.end() ? -1.0f : itHeight->second;
    const CVector3f source(static_cast<float>(centre.m_nX), fHeight,
                           static_cast<float>(centre.m_nY));
    const float fLength = (source - eye).Length();
    if (fLength < fNearest) {
      fNearest = fLength;
      fFactor = DistanceToFactor(fLength);
    }
  }
  return fFactor;
}

float CSoundX::GetHeightFactor(int nSoundID) const {
  if (!m_pCamera) return 1.0f;
  static const float kLimits[] = {500, 600, 700, 800, 900, 1000, 1100};
  static const float kRising[] = {0.85f, 0.87f, 0.89f, 0.91f, 0.93f, 0.95f, 0.97f, 1.0f};
  static const float kFalling[] = {1.0f, 0.97f, 0.95f, 0.93f, 0.91f, 0.89f, 0.87f, 0.85f};
  const float h = m_pCamera->y;
  size_t row = 0;
  while (row < std::size(kLimits) && h > kLimits[row]) ++row;
  if (nSoundID == 32 || nSoundID == 34) return kRising[row];
  if (nSoundID == 33) return kFalling[row];
  return 1.0f;
}

LONG CSoundX::GetBattleSoundVolume(int nSoundID) const {
  if (!m_bEffectsOn) return kSilent;
  const float fFactor =
      (nSoundID >= 32 && nSoundID <= 34) ? GetHeightFactor(nSoundID) : GetDistanceFactor(nSoundID);
  const int k = GetBattleKindIndex(nSoundID);
  const int R = k >= 0 ? m_aryRequests[k] : 0;
  const bool bHeld = k >= 0 && m_aryStateFrames[k] > 1 && m_aryAudible[k];
  int p = 0;
  switch (nSoundID) {
    case 1:
    case 2:
    case 3:
    case 4:
    case 32:
    case 33:
    case 34:
      p = R > 0 ? 100 : 0;
      break;
    case 35:
    case 36:
      p = R > 0 ? 80 : 0;
      break;
    case 5:
    case 6:
    case 7:
    case 8:
      p = R > 5 ? 100 : (R >= 1 && bHeld) ? 95 : 0;
      break;
    case 9:
      p = R > 8 ? 100 : R > 2 ? 95 : (R >= 1 && bHeld) ? 95 : 0;
      break;
    case 10:
      p = R > 25 ? 100 : R > 15 ? 98 : R > 10 ? 95 : (R >= 7 && bHeld) ? 95 : 0;
      break;
    case 11:
      p = R > 30 ? 100 : R > 23 ? 98 : R > 15 ? 97 : R > 10 ? 95 : (R >= 6 && bHeld) ? 95 : 0;
      break;
    case 12:
    case 13:
      p = R > 100 ? 100 : R > 50 ? 96 : R > 25 ? 92 : R > 15 ? 88 : (R >= 11 && bHeld) ? 88 : 0;
      break;
    case 14:
      p = R > 200 ? 100 : R > 75 ? 96 : R > 50 ? 92 : R > 25 ? 88 : (R >= 19 && bHeld) ? 88 : 0;
      break;
    default:
      p = 0;
      break;
  }
  return static_cast<LONG>(static_cast<float>(m_nEffectsVolume * p) * fFactor / 100.0f) -
         kFullScale;
}

bool CSoundX::AddSoundSource(int nSoundID, const CPoint2i& pt) {
  for (const auto& [nCell, rect] : m_mapCellRects) {
    if (!rect.ContainsInclusive(pt)) continue;
    CIntList& cells = m_mapSoundSources[nSoundID];
    if (!cells.Contains(nCell)) cells.AddTail(nCell);
    return true;
  }
  return false;
}

bool CSoundX::RequestBattleSound(int nSoundID, const CPoint2i& pt) {
  if (!pt.IsUnset() && !AddSoundSource(nSoundID, pt)) return false;
  auto countFirstFree = [this](const std::vector<int>& kinds, int nAdd) {
    for (int nKind : kinds) {
      int& nRequests = m_aryRequests[GetBattleKindIndex(nKind)];
      if (nRequests == 0) {
        nRequests += nAdd;
        return;
      }
    }
  };
  if (nSoundID >= 1 && nSoundID <= 4) {
    countFirstFree(kArrowSlots[nSoundID - 1].kinds, 1);
  } else if (nSoundID >= 5 && nSoundID <= 8) {
    countFirstFree(kGunSlots[nSoundID - 5].kinds, 10);
  } else if ((nSoundID >= 9 && nSoundID <= 14) || (nSoundID >= 32 && nSoundID <= 36)) {
    ++m_aryRequests[GetBattleKindIndex(nSoundID)];
  } else {
    return false;
  }
  return true;
}

void CSoundX::UpdateBattleKind(int nSoundID) {
  CSound* pSound = FindSound(nSoundID);
  if (!pSound) {
    LogMessage(LOG_WARNING, "Could not find sound (id:%d)\n", nSoundID);
    return;
  }
  const int k = GetBattleKindIndex(nSoundID);
  const LONG lVolume = GetBattleSoundVolume(nSoundID);
  SetBufferVolume(pSound, nSoundID, lVolume);
  if (lVolume != kSilent) {
    if (m_aryAudible[k]) {
      ++m_aryStateFrames[k];
    } else {
      m_aryAudible[k] = true;
      m_aryStateFrames[k] = 1;
    }
    pSound->Play(0, plat::DSBPLAY_LOOPING);
  } else if (!m_aryAudible[k]) {
    ++m_aryStateFrames[k];
  } else {
    // Falling silent forgets where the kind was heard; the loop runs on at no volume.
    m_aryAudible[k] = false;
    m_aryStateFrames[k] = 1;
    auto it = m_mapSoundSources.find(nSoundID);
    if (it != m_mapSoundSources.end()) it->second.RemoveAll();
  }
}

void CSoundX::UpdateBattleSounds() {
  if (!m_bSoundAvailable) return;
  for (int nSoundID : kUpdateOrder) UpdateBattleKind(nSoundID);
  // Gun volleys ring on for a few frames; every other kind needs new requests each frame.
  for (int k = 0; k < SOUNDX_BATTLE_KINDS; ++k) {
    const int nSoundID = k < 14 ? k + 1 : k - 14 + 32;
    if (nSoundID >= 5 && nSoundID <= 8)
      m_aryRequests[k] = std::max(0, m_aryRequests[k] - 1);
    else
      m_aryRequests[k] = 0;
  }
}

void CSoundX::StopSound(int nSoundID, bool bRelease) {
  CSound* pSound = FindSound(nSoundID);
  if (!pSound) return;
  pSound->Stop();
  if (!bRelease && (IsLoopingID(nSoundID) || IsKeptID(nSoundID))) return;
  DeleteSound(pSound);
}

void CSoundX::SetVolumes(int nNewEffectsVolume, int nPreviousEffectsVolume, int nMusicVolume) {
  if (!m_bSoundAvailable) return;
  m_nEffectsVolume = nNewEffectsVolume;
  m_nMusicVolume = nMusicVolume;
  for (CSound* pSound : m_listSounds.m_lstSounds) {
    if (!IsPlayingBuffer(pSound)) continue;
    plat::SoundBuffer* pBuffer = pSound->GetBuffer(0);
    const int nSoundID = pSound->GetSoundID();
    LONG lVolume = kSilent;
    if (IsMusicID(nSoundID)) {
      // A switched-off class stays silent whatever volume it is given: turning the effects
      // off while the music is off must not bring the music back.
      lVolume = m_bMusicOn ? nMusicVolume - kFullScale : kSilent;
    } else if (IsLoopingID(nSoundID)) {
      lVolume = GetBattleSoundVolume(nSoundID);
      if (lVolume == kSilent) {
        pBuffer->Stop();
        pBuffer->SetCurrentPosition(0);
      }
    } else if (!m_bEffectsOn) {
      lVolume = kSilent;
    } else {
      LONG lCurrent = kSilent;
      if (FAILED(pBuffer->GetVolume(&lCurrent))) continue;
      const double dCurrent = static_cast<double>(lCurrent + kFullScale);
      lVolume = nPreviousEffectsVolume != 0
                    ? static_cast<LONG>(dCurrent / nPreviousEffectsVolume * nNewEffectsVolume) -
                          kFullScale
                    : nNewEffectsVolume - kFullScale;
    }
    SetBufferVolume(pSound, nSoundID, lVolume);
  }
}

void CSoundX::SetMusicOn(bool bOn) {
  m_bMusicOn = bOn;
  if (!bOn) {
    const int nMusic = m_nMusicVolume;
    SetVolumes(m_nEffectsVolume, m_nEffectsVolume, 0);
    m_nMusicVolume = nMusic;
  } else if (m_bEffectsOn) {
    SetVolumes(m_nEffectsVolume, m_nEffectsVolume, m_nMusicVolume);
  } else {
    const int nEffects = m_nEffectsVolume;
    SetVolumes(0, 0, m_nMusicVolume);
    m_nEffectsVolume = nEffects;
  }
}

void CSoundX::SetSoundEffectsOn(bool bOn) {
  m_bEffectsOn = bOn;
  if (!bOn) {
    const int nEffects = m_nEffectsVolume;
    SetVolumes(0, m_nEffectsVolume, m_nMusicVolume);
    m_nEffectsVolume = nEffects;
  } else if (m_bMusicOn) {
    SetVolumes(m_nEffectsVolume, 0, m_nMusicVolume);
  } else {
    const int nMusic = m_nMusicVolume;
    SetVolumes(m_nEffectsVolume, 0, 0);
    m_nMusicVolume = nMusic;
  }
}

void CSoundX::FreeAllSounds() {
  m_listSounds.RemoveAll(true);
  m_listStreamingSounds.RemoveAll(false);
  m_mapCellRects.clear();
  m_mapSoundSources.clear();
  m_mapCellHeights.clear();
  m_mapMusicFiles.m_mapValues.clear();
  m_listGeneralMusic.RemoveAll();
  for (CIntList& list : m_aryPlayLists) list.RemoveAll();
  m_pCamera = nullptr;
}

void CSoundX::ShuffleMusic(int nMode) {
  std::vector<int> general;
  for (int t = 1; t <= kGeneralTracks; ++t) general.push_back(t);
  const bool bMoodLists = (g_dwGameFlags & (GAMEFLAG_BRASK | GAMEFLAG_ULVO | GAMEFLAG_PEMRA)) != 0;
  if (nMode == 0 || (nMode == 1 && !bMoodLists)) {
    ShuffleInto(general, m_listGeneralMusic);
  } else if (nMode == 1) {
    for (int n = 0; n < SOUNDX_PLAY_LISTS; ++n) ShuffleInto(kPlayListPools[n], m_aryPlayLists[n]);
  }
}

void CSoundX::UpdateMusic(int nPlayList) {
  if (m_listGeneralMusic.IsEmpty()) return;
  if (nPlayList < 0 || nPlayList >= SOUNDX_PLAY_LISTS) return;

  // The track at the current position: still playing, it is left to finish; ended, it goes.
  int32_t nFinished = 0;
  if (m_nPlayListPos != 0 && m_aryPlayLists[m_nPlayList].GetAt(m_nPlayListPos, nFinished)) {
    if (CSound* pSound = FindSound(nFinished)) {
      if (pSound->IsPlaying()) return;
      DeleteSound(pSound);
    }
  }
  if (nPlayList != m_nPlayList) {
    m_nPlayList = nPlayList;
    m_nPlayListPos = 0;
  }

  const CIntList& list = m_aryPlayLists[m_nPlayList];
  int32_t nNext = 0;
  // At the end (or past it, which an empty list leaves behind) the list starts over, or with
  // the hold switch plays its last track again.
  if (m_nPlayListPos >= list.GetCount()) {
    if (!m_bHoldLastTrack) {
      nNext = list.GetFirst();
      m_nPlayListPos = 1;
    } else {
      nNext = nFinished;
    }
  } else {
    ++m_nPlayListPos;
    if (!list.GetAt(m_nPlayListPos, nNext)) return;
  }

  auto itPath = m_mapMusicFiles.m_mapValues.find(nNext);
  if (itPath == m_mapMusicFiles.m_mapValues.end()) return;
  if (!FindSound(nNext)) NewSound(itPath->second.c_str(), nNext);
  Play(nNext, 0, SOUNDX_CURRENT_VOLUME, SOUNDX_CENTRE_PAN, CPoint2i());
}

void CSoundX::UpdateStreams() {}
