// The player's settings and their file "<variant>\data\cmn\cmn_data_option_settings.opt":
// video and sound switches, volumes, speeds, the screen mode, the first-visit help pages shown,
// the advisor answers given and a version text. Written in version 14, readable in 1 to 14.
#pragma once

#include <cstdint>

#include "foundation/containers/IntList.h"
#include "foundation/strings/MyWideString.h"

class CFileStream;

class COptionsInfo {
 public:
  static constexpr int32_t kFileVersion = 14;
  static constexpr int kHelpPages = 14;
  static constexpr bool kDefaultHighDetailUnits = true;

  COptionsInfo();
  ~COptionsInfo();

  // Reads a record of version 1-14 (members a version does not hold keep their values; so do
  // those whose bytes are missing at the end of a short file) and returns true. Any other
  // version is refused and logged: false, m_nVersion -1, every other member unchanged.
  [[nodiscard]] bool Read(CFileStream& fs);
  // Writes version 14; false when the stream could not take every byte.
  bool Write(CFileStream& fs);

  // The slider position; stored as position x 50.
  int32_t GetScrollSpeed() const { return m_nScrollSpeed / 50; }
  void SetScrollSpeed(int32_t nPosition) { m_nScrollSpeed = nPosition * 50; }

  bool HasGivenAdvice(int32_t nTextIndex) const { return m_lstGivenAdvice.Contains(nTextIndex); }
  void AddGivenAdvice(int32_t nTextIndex);
  void ClearGivenAdvice() { m_lstGivenAdvice.RemoveAll(); }

  bool m_bSpare1 = true;
  bool m_bSpare2 = true;
  int32_t m_nSpare1 = 2;
  int32_t m_nSpare2 = 2;
  // [1] world map, [3] palace, [4] deployment, [5] 3D battle, [6] after-battle screen,
  // [7]-[13] pages of the palace dialog; [0] and [2] are kept but read by nothing.
  bool m_abHelpShown[kHelpPages] = {};
  CMyWideString m_strVersionText;
  bool m_bSpare3 = true;
  bool m_bSpare4 = false;
  bool m_bAnisotropicFiltering = false;
  bool m_bFog = true;
  bool m_bSortBillboards = true;
  bool m_bHighDetailTextures = true;
  bool m_bTextureCompression = true;
  bool m_bMusicOn = true;
  bool m_bSoundEffectsOn = true;
  bool m_bHighQualityMusic = true;
  bool m_bHighDetailUnits = kDefaultHighDetailUnits;
  int32_t m_nSpare3 = 1024;
  int32_t m_nScrollSpeed = 0;
  int32_t m_nGameSpeed = 20;
  int32_t m_nMusicVolume = 10000;
  int32_t m_nSoundEffectsVolume = 10000;
  CIntList m_lstGivenAdvice;  // text-block indices of the advisor answers already given
  int32_t m_nVersion = -1;    // the version last read or written; -1 when none
  bool m_bFireEffects = true;
  bool m_bDustEffects = true;
  bool m_bPrecipitationEffects = true;
  int32_t m_nScreenModeIndex = 0;
  bool m_bHighDetailBaseTexture = true;
  bool m_bScrollArmyToArmy = true;
  bool m_bAutoSave = false;
  CIntList m_lstSpare;  // never stored or read
};

// The program's options record (null until the game has started).
extern COptionsInfo* g_pOptions;

// The options file of the running variant, the way every caller uses it. The data set ships a
// fresh record; play keeps the player's own copy in his folder and never writes the shipped one.
// Reading takes the player's copy first, else the shipped file, into the record (false when
// neither opens or the one read is refused: the record keeps its values, a fresh record the
// defaults). Writing puts version 14 into the player's copy, whole or not at all. Replacing a
// file of a version this game does not know is logged first, so that replacing a newer game's
// settings never passes unnoticed.
bool GAME_ReadOptionsFile(COptionsInfo& options);
bool GAME_WriteOptionsFile(COptionsInfo& options);
