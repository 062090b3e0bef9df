// The game's one sound object: every loaded sound by id, the player's music and effects volumes
// and switches, the battle's ambient sound kinds mixed from per-frame request counts, positional
// battle sounds attenuated by the camera's distance or height, and the battle music play lists.
//
// It sits with the shell rather than with the sound device layer because it reads the game's
// own tables: the data-file paths (NewSoundFromFileID) and the variant bits of the game-flags
// word (ShuffleMusic).
//
// Volumes run 0..10000 (10000 = full); a buffer takes the volume minus 10000 in hundredths of a
// decibel. Pans run 0..20000 with 10000 in the centre.
#pragma once

#include <cstdint>
#include <map>

#include "foundation/containers/IntList.h"
#include "foundation/containers/IntToStrMap.h"
#include "foundation/geometry/Point2i.h"
#include "foundation/geometry/Rect2i.h"
#include "platform/WinTypes.h"
#include "sound/SoundList.h"
#include "sound/SoundManager.h"

class CSound;
class CVector3f;

// The battle's ambient sound kinds (ids 1..14 and 32..36) each keep a request count, the frames
// spent in their current audible or silent state, and whether they are audible.
constexpr int SOUNDX_BATTLE_KINDS = 19;
constexpr int SOUNDX_PLAY_LISTS = 5;
// The volume argument of Play that stands for "the current music or effects volume".
constexpr int SOUNDX_CURRENT_VOLUME = 10000;
constexpr int SOUNDX_CENTRE_PAN = 10000;

class CSoundX : public CSoundManager {
 public:
  CSoundX();
  virtual ~CSoundX();

  // Keeps the window; with bStart starts the device (exclusive, 2 channels, 22050 Hz, 16 bit)
  // and, when it starts, makes sound available with effects and music on. Without bStart: S_OK
  // and no sound. Otherwise the device's result.
  HRESULT Init(void* hWnd, bool bStart);

  // A sound of one buffer with volume control from a wave file or resource, kept under the id.
  // A path of any length is accepted. An id that already has a sound keeps that one: it is
  // returned and nothing is loaded again (screens load their sounds each time they open, and
  // Play always finds the first sound of an id). Null after a logged failure.
  CSound* NewSound(const char* pszPath, int nSoundID);
  // NewSound of the path of a data-file id in the running variant's table.
  CSound* NewSoundFromFileID(int nFileID, int nSoundID);

  // Starts or refreshes the sound of the id. A set source point registers it as a source of the
  // id first (false when no cell holds it). A sound already playing louder than asked is left
  // alone; one past 86 percent, or quieter, restarts from the beginning. With its class's switch
  // off it starts silent. False without sound or when the id has no sound.
  bool Play(int nSoundID, int nFlags, int nVolume, int nPan, const CPoint2i& ptSource);
  // Stops the sound of the id; a looping or kept id stays loaded unless bRelease is set.
  void StopSound(int nSoundID, bool bRelease);
  // Stores the volumes and re-levels every playing sound: music to the music volume, battle
  // kinds to their mix (silent ones stop), other effects scaled from the previous effects
  // volume to the new one.
  void SetVolumes(int nNewEffectsVolume, int nPreviousEffectsVolume, int nMusicVolume);
  // The switches: playing sounds of the class fall silent or come back; the stored volumes stay.
  void SetMusicOn(bool bOn);
  void SetSoundEffectsOn(bool bOn);
  // Deletes every sound and forgets the battle: cells, sources, music files, music lists and
  // the camera. Counters, switches and the play-list position stay.
  void FreeAllSounds();

  // Registers the cell holding the point (edges inclusive; the first cell in number order) as a
  // source of the id. False when no cell holds it.
  bool AddSoundSource(int nSoundID, const CPoint2i& pt);
  // Counts one request of a battle kind in this frame (at a source point when set). False for
  // an id that is no battle kind, or a point in no cell.
  bool RequestBattleSound(int nSoundID, const CPoint2i& pt);
  // Once per battle frame: levels and plays every battle kind from its requests, then lets the
  // requests decay.
  void UpdateBattleSounds();
  // Fills the music lists (appending): mode 0 the general list, mode 1 the five battle play
  // lists (in Brask, Ulvo and Pemra; elsewhere as mode 0). Draws on random stream 0.
  void ShuffleMusic(int nMode);
  // Once per battle frame: when the current track has ended, starts the next one of play list
  // nPlayList (0..4); a change of list waits for the current track to end.
  void UpdateMusic(int nPlayList);
  // Once per frame. Nothing is streamed, so there is nothing to refill.
  void UpdateStreams();

  // Id classes.
  static bool IsMusicID(int nSoundID);
  static bool IsLoopingID(int nSoundID);
  static bool IsKeptID(int nSoundID);
  // Index 0..18 of a battle kind, or -1.
  static int GetBattleKindIndex(int nSoundID);

  // Loudness of an id's sources by the camera's distance to the nearest one (1.0 without
  // sources or camera).
  float GetDistanceFactor(int nSoundID) const;
  // Wind and snow (32, 34) rise and rain (33) falls with the camera's height (1.0 without one).
  float GetHeightFactor(int nSoundID) const;
  // The buffer volume of a battle kind from its counters and the effects volume.
  LONG GetBattleSoundVolume(int nSoundID) const;
  // The sound of an id (the first), or null.
  CSound* FindSound(int nSoundID) const { return m_listSounds.FindByID(nSoundID); }

  // Name of a device result for the log.
  static const char* GetDSErrorName(HRESULT hr);

  // Cell number -> rectangle in battlefield coordinates (filled by the battle, 500 x 500).
  std::map<int32_t, CRect2i> m_mapCellRects;
  // Sound id -> the cells holding a source of it.
  std::map<int32_t, CIntList> m_mapSoundSources;
  // Cell number -> mean ground height.
  std::map<int32_t, float> m_mapCellHeights;
  // The battle camera's eye (x, height, z), not owned; null outside a battle.
  const CVector3f* m_pCamera = nullptr;
  // Subtracted from the eye's x and z before distances are measured: the battle's reference
  // point. Unset counts as no offset.
  CPoint2i m_ptCameraOffset;
  // Sound id -> wave path of a music track.
  CIntToStrMap m_mapMusicFiles;
  // When set, a play list at its end replays its last track instead of wrapping round.
  int m_bHoldLastTrack = 0;
  void* m_hWnd = nullptr;
  int m_nEffectsVolume = 10000;
  int m_nMusicVolume = 10000;
  CSoundList m_listSounds;           // owning, in creation order
  CSoundList m_listStreamingSounds;  // not owning; nothing is ever streamed
  bool m_bSoundAvailable = false;
  bool m_bEffectsOn = false;
  bool m_bMusicOn = false;
  int m_aryStateFrames[SOUNDX_BATTLE_KINDS] = {};
  bool m_aryAudible[SOUNDX_BATTLE_KINDS] = {};
  int m_aryRequests[SOUNDX_BATTLE_KINDS] = {};
  CIntList m_listGeneralMusic;  // only whether it is empty matters
  CIntList m_aryPlayLists[SOUNDX_PLAY_LISTS];
  int m_nPlayListPos = 0;  // 1-based position in the current play list; 0 = none
  int m_nPlayList = 4;

 private:
  // Stops and deletes every sound, empties both lists and zeroes the battle counters.
  void Reset();
  // Sets a buffer volume, logging a refusal.
  void SetBufferVolume(CSound* pSound, int nSoundID, LONG lVolume);
  void UpdateBattleKind(int nSoundID);
  // Removes the sound from the list and deletes it.
  void DeleteSound(CSound* pSound);
};

// The options' levels 1..10 as volumes: 8200, 8400, ..., 10000. A level outside 1..10 counts as
// the nearest of them.
int EffectsLevelToVolume(int nLevel);
int MusicLevelToVolume(int nLevel);

// The game's sound object (null until start-up creates it).
extern CSoundX* g_pSoundX;
