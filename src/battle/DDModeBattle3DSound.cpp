/*
 * Loads the battle's sounds into the shared sound object, measures the ground height of each
 * sound-source cell, plays the sound of an order and prepares the music list. InitSound frees the
 * old sounds first, links the armies to the sound object, loads the new ones and then builds the
 * cells from the battlefield. A missing sound object is no failure: loading, cells and music are
 * skipped and InitSound still returns true. Order sounds go through the division's own sound
 * pointer instead.
 */
#include <cmath>
#include <cstdio>

#include "army/Army.h"
#include "army/ArmyList.h"
#include "battle/DDModeBattle3D.h"
#include "battlefield/Battlefield.h"
#include "command/Division.h"
#include "foundation/io/Log.h"
#include "shell/FileDefs.h"
#include "shell/OptionsInfo.h"
#include "shell/OrderSounds.h"
#include "shell/SoundX.h"

namespace {
// A sound-source cell is this many field units square; its height is sampled every 16 units.
constexpr int kSoundCellSide = 500;
// The whole-number division 500 / 16 gives 31 samples a side, 961 a cell, the last one 480 units
// in.
constexpr int kSoundCellSample = 16;

struct SBattleSound {
  int32_t nFileId;
  int32_t nSoundId;
};
// The battle's sounds by data-file id and sound id, in loading order (the ambient wind, rain
// and snow sounds follow, each chosen from five by the battle's set-up).
constexpr SBattleSound kBattleSounds[] = {
    {7039, 5},  {7038, 6},  {7041, 7},  {7040, 8},  {7042, 1},  {7043, 2},  {7044, 3},
    {7045, 4},  {7046, 9},  {7047, 10}, {7048, 11}, {7049, 12}, {7050, 13}, {7051, 14},
    {7052, 0},  {7062, 15}, {7063, 16}, {7064, 17}, {7080, 35}, {7081, 36}, {7082, 38},
    {7083, 37}, {7054, 24}, {7055, 25}, {7056, 26}, {7057, 27}, {7058, 28}, {7059, 29},
    {7060, 30}, {7061, 31},
};
// These three ids fill the gap that the table leaves between 31 and 35.
constexpr int32_t kWindSound = 32;
constexpr int32_t kRainSound = 33;
constexpr int32_t kSnowSound = 34;
// Music tracks 1..9 are sound ids 53..61.
constexpr int kMusicTracks = 9;
constexpr int32_t kMusicSoundBase = 52;

// Halves go up: 2.5 becomes 3 and 2.4 becomes 2.
int RoundHalfUp(double d) { return static_cast<int>(std::floor(d + 0.5)); }
}  // namespace

bool CDDModeBattle3D::InitSound(int32_t nWindFileId, int32_t nRainFileId, int32_t nSnowFileId) {
  LogMessage(LOG_TRACE, "Entering InitSound()\n");
  if (g_pSoundX) {
    g_pSoundX->FreeAllSounds();
    if (m_pBattlefield)
      for (CArmy* a : m_pBattlefield->m_Armies.m_lstArmies) {
        a->m_pSoundObject = g_pSoundX;
        a->m_nSoundSetting = 10000;
      }
    for (const SBattleSound& s : kBattleSounds) g_pSoundX->NewSoundFromFileID(s.nFileId, s.nSoundId);
    g_pSoundX->NewSoundFromFileID(nWindFileId, kWindSound);
    g_pSoundX->NewSoundFromFileID(nRainFileId, kRainSound);
    g_pSoundX->NewSoundFromFileID(nSnowFileId, kSnowSound);
    InitSoundSourceCells();
  }
  LogMessage(LOG_TRACE, "Exiting InitSound()\n");
  return true;
}

void CDDModeBattle3D::InitSoundSourceCells() {
  if (!g_pSoundX || !m_pBattlefield) return;
  // Rounding decides whether a part cell at the edge counts. A height of 5300 gives 11 rows
  // reaching to 5500, while 5200 gives 10 and leaves the last 200 units without a cell.
  const int nRows = RoundHalfUp(m_pBattlefield->m_nHeight / static_cast<double>(kSoundCellSide));
  const int nColumns = RoundHalfUp(m_pBattlefield->m_nWidth / static_cast<double>(kSoundCellSide));
  int32_t nCell = 0;
  for (int r = 0; r < nRows; ++r) {
    // Cells are numbered row by row, so with 8 columns row 2, column 3 is cell 19.
    for (int c = 0; c < nColumns; ++c, ++nCell) {
      const CRect2i rc(kSoundCellSide * c, kSoundCellSide * r, kSoundCellSide * (c + 1),
                       kSoundCellSide * (r + 1));
      double dSum = 0.0;
      int nSamples = 0;
      for (int j = 0; j < kSoundCellSide / kSoundCellSample; ++j)
        for (int i = 0; i < kSoundCellSide / kSoundCellSample; ++i, ++nSamples)
          dSum += m_pBattlefield->GetAltitudeAt(
              CPoint2i(rc.m_nLeft + kSoundCellSample * i, rc.m_nTop + kSoundCellSample * j), false, false,
              nullptr, 0);
      g_pSoundX->m_mapCellRects[nCell] = rc;
      // The stored height is the mean of the samples; the count is fixed by the constants and
      // cannot be zero.
      g_pSoundX->m_mapCellHeights[nCell] = static_cast<float>(dSum / nSamples);
    }
  }
}

void CDDModeBattle3D::OnDivisionOrderTaken(const CDivision& division, int32_t nOrderType) {
  if (!division.m_pSound || !division.m_pArmy || !division.m_pArmy->IsLocalHumanArmy()) return;
  // No order has a sound of its own: an id of -1 would play nothing.
  const int nSoundID = GAME_GetOrderSoundID(nOrderType);
  // The order sounds at nine tenths of the division's level, so 1000 gives 900.
  if (nSoundID != -1)
    (void)division.m_pSound->Play(nSoundID, 0, static_cast<int>(0.9 * division.m_nSoundLevel),
                                  SOUNDX_CENTRE_PAN,
                                  CPoint2i());  // a missing sound only stays quiet
}

void CDDModeBattle3D::StartBattleMusic() {
  if (m_bBattleMusicStarted) return;
  if (g_pSoundX) {
    const bool bHigh = !g_pOptions || g_pOptions->m_bHighQualityMusic;
    for (int t = 1; t <= kMusicTracks; ++t) {
      char szPath[260];
      std::snprintf(szPath, sizeof szPath,
                    bHigh ? "%ssound\\bttl\\music\\bttl_bkgnd_track%d.wav"
                          : "%ssound\\bttl\\music\\bttl_bkgnd_track_low_%d.wav",
                    FILE_GetVariantFolder(), t);
      // Only the file name is entered under the id here: track 3 goes to 55.
      g_pSoundX->m_mapMusicFiles.SetAt(kMusicSoundBase + t, szPath);
    }
    g_pSoundX->m_nPlayListPos = 0;
    g_pSoundX->ShuffleMusic(0);
    g_pSoundX->ShuffleMusic(1);
  }
  // The flag is set even without a sound object, so a later call does nothing in that case too.
  m_bBattleMusicStarted = true;
}
