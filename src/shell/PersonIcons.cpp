/*
 * Turns a person's job, ability, satisfaction and popularity into icon cells, and picks a status
 * text and a bar frame. The functions keep no state and do not call one another. Only the
 * condition frame changes an object, the sprite it is handed.
 */
#include "shell/PersonIcons.h"

#include <algorithm>

#include "campaign/CampaignData.h"
#include "campaign/Castle.h"
#include "engine2d/DDImageSet.h"
#include "engine2d/DDSprite.h"
#include "foundation/MathLib.h"
#include "persons/Person.h"

// The flag is matched whole: 0, 128 or two bits set together give 14, and columns 10 to 12 are
// never returned.
int GAME_GetJobIconIndex(uint32_t dwJobFlag) {
  switch (dwJobFlag) {
    case 1: return 0;
    case 2: return 1;
    case 4: return 2;
    case 8: return 3;
    case 16: return 4;
    case 32: return 5;
    case 64: return 6;
    case 256: return 7;
    case 512: return 8;
    case 1024: return 9;
    case 0x4000: return 13;
    default: return 14;
  }
}

CPoint2i GAME_GetAbilityIconCell(int nType, int nValue) {
  // A type outside 0 to 4 shares column 0 with type 2.
  static const int kColumns[5] = {2, 1, 0, 4, 3};
  const int nColumn = nType >= 0 && nType < 5 ? kColumns[nType] : 0;
  int nRow = 0;
  // Limits belong to the better band: 60 gives row 3, and 90 or more row 0.
  if (nValue < 60)
    nRow = 4;
  else if (nValue < 70)
    nRow = 3;
  else if (nValue < 80)
    nRow = 2;
  else if (nValue < 90)
    nRow = 1;
  return {nColumn, nRow};
}

namespace {

// Row of a band table: row 0 above the top threshold, one row further for each step below it,
// the last row at or below the lowest threshold.
int BandRow(int nPercent, int nRows, int nStep) {
  // With 10 rows of step 10, 73 fails 90 and 80 but passes 70: row 2.
  for (int nRow = 0; nRow < nRows - 1; ++nRow)
    if (nPercent > 100 - nStep * (nRow + 1)) return nRow;
  return nRows - 1;
}

}  // namespace

void GAME_SetPersonConditionFrames(const CPerson* pPerson, CDDSprite* pSprite) {
  if (!pPerson || !pSprite) return;
  const int s = pPerson->m_nSatisfaction;
  int nColumn = 0;
  if (s > 80)
    nColumn = 4;
  else if (s > 60)
    nColumn = 3;
  else if (s > 40)
    nColumn = 2;
  else if (s > 20)
    nColumn = 1;
  pSprite->SetColumn(nColumn);
  const int nPercent = static_cast<int>(static_cast<int64_t>(pPerson->m_nPopularity) * 100 / 10000);
  // Without an image set the count is 0, so only the column changes.
  const int nRows = pSprite->m_pImageSet ? pSprite->m_pImageSet->m_nRows : 0;
  if (nRows == 20)
    pSprite->SetRow(BandRow(nPercent, 20, 5));
  else if (nRows == 10)
    pSprite->SetRow(BandRow(nPercent, 10, 10));
}

int GAME_GetPersonStatusTextId(const CPerson* pPerson, const CCampaignData* pCampaign) {
  if (!pPerson) return -1;
  if (pPerson->IsGuestCharacter()) return 8123;
  if (!pPerson->HasAnyStatAbove(90)) return 7981;
  switch (pPerson->m_dwJobFlag) {
    case 1: {
      const CCastle* pCastle =
          pCampaign ? pCampaign->m_castleList.FindByID(pPerson->m_nBaseCastleID) : nullptr;
      // 7533 needs the person listed in his base castle; a missing campaign or castle gives 7530.
      return pCastle && pCastle->m_personList.FindById(pPerson->m_nID) ? 7533 : 7530;
    }
    case 2: return 7536;
    case 4: return 7537;
    case 8: return 7532;
    case 16: return 7535;
    case 32: return 7531;
    default: return 7534;
  }
}

int GAME_GetFractionFrame(int nLost, int nTotal, int nFrames) {
  // A total of zero or less shows the full bar and avoids the division.
  if (nTotal <= 0) return nFrames - 1;
  const double x = std::clamp(static_cast<double>(nTotal - nLost) / nTotal, 0.0, 1.0);
  // Half lost with 8 frames gives 4 - 1 = 3; nothing left would give -1, so it is held at 0.
  return std::max(0, RoundToInt(x * nFrames) - 1);
}
