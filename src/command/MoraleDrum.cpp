/*
 * Decides whether a beat of an army's drum counts, works out the morale it brings and plays the
 * sound. Init must come first to bind the army and reset the count; it leaves m_pSound alone. Use
 * tests the limit, then the flags, and counts only a beat that passes both.
 */
#include "command/MoraleDrum.h"

#include "army/Army.h"
#include "battlefield/BattleFrame.h"
#include "foundation/geometry/Point2i.h"
#include "foundation/io/Log.h"
#include "nations/Nation.h"
#include "persons/Person.h"
#include "shell/SoundX.h"
#include "units/Unit.h"

bool g_bMoraleDrumSwitch = false;

namespace {
constexpr int kDrumBeats = 3;
constexpr uint32_t kNationMoreDrumBeats = 0x1000;
constexpr int kDrumSoundID = 0;

// The lord unit's command factor at lord weight 0.7. The units' command factor joins with their
// combat values; until then a lord adds nothing to the drum's base factor.
double DrumLordCommandFactor(const CUnit* /*pLord*/) { return 0.0; }
}  // namespace

void CMoraleDrum::Init(CArmy* pArmy) {
  m_nLastUseFrame = -10000;
  m_nUseCount = 0;
  m_nUseLimit = kDrumBeats;
  m_pArmy = pArmy;
}

int CMoraleDrum::Use() {
  if (!m_pArmy) {
    LogMessage(LOG_WARNING, "CMoraleDrum::Use - drum without army\n");
    return MORALE_DRUM_NO_BEAT_LEFT;
  }
  CArmy& army = *m_pArmy;
  int nLimit = m_nUseLimit;
  if (army.m_pCommander) {
    const CNation* pNation = army.m_pCommander->GetNation();
    // The bonus goes into the local limit and is worked out afresh on each call, so it never adds
    // up: 3 + 3 = 6 beats.
    if (pNation && (pNation->m_dwVariantBits & kNationMoreDrumBeats)) nLimit += kDrumBeats;
  }
  if (m_nUseCount >= nLimit) return MORALE_DRUM_NO_BEAT_LEFT;

  int nChange = 0;
  if (!army.AreAllFlagsStanding()) {
    // Other armies, and the local one with the switch on, go on and spend a beat for a change of
    // 0, without sound.
    if (army.IsLocalHumanArmy() && !g_bMoraleDrumSwitch) return MORALE_DRUM_FLAG_DOWN;
  } else {
    const int c = army.GetAverageDivisionValue();
    // Both steps cut off fractions: an average of 1000 gives a base of 250, and 0.25 * 250 = 62.5
    // becomes a change of 62.
    const int nBase = static_cast<int>(c * 0.25);
    const CUnit* pLord = army.GetLordUnit(false);
    const double x = pLord ? DrumLordCommandFactor(pLord) + 0.25 : 0.25;
    nChange = static_cast<int>(x * nBase);
    if (c >= 1000 || nChange >= 0)
      army.AdjustMorale(nChange, false);
    else
      nChange = 0;
    if (m_pSound) {
      // An army other than the local player's sounds slightly quieter: a setting of 50 becomes 47.
      const int nVolume = army.IsLocalHumanArmy()
                              ? army.m_nSoundSetting
                              : static_cast<int>(0.95 * army.m_nSoundSetting);
      // A drum that cannot sound still beats.
      (void)m_pSound->Play(kDrumSoundID, 0, nVolume, SOUNDX_CENTRE_PAN, CPoint2i());
    }
  }
  ++m_nUseCount;
  m_nLastUseFrame = g_nBattleFrameCounter;
  return nChange;
}
