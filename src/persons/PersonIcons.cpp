/*
 * Chooses the cells of the icons around a portrait and builds the portrait with its icons in a
 * dialog. Small functions turn job, skill, satisfaction, popularity and losses into columns, rows
 * or text ids. The dialog builder loads the shared image sets, finds or makes the portrait sprite,
 * and then hangs the icons on it as children, so sets and portrait must exist before the icons.
 * One group of offsets numbers both the image sets and the icon sprites, each from its own base.
 */
#include "persons/PersonIcons.h"

#include <algorithm>
#include <string>

#include "campaign/CampaignData.h"
#include "campaign/Castle.h"
#include "engine2d/scene/DDDialog.h"
#include "engine2d/scene/DDImageSet.h"
#include "engine2d/scene/DDSprite.h"
#include "foundation/math/MathLib.h"
#include "persons/Person.h"
#include "shell/FileDefs.h"
#include "shell/GameFlags.h"

// Matches a single flag exactly, so a combination of flags gives 14, as does the unlisted 128.
// Columns 10 to 12 are not returned.
int GAME_GetJobIconIndex(uint32_t dwJobFlag) {
  switch (dwJobFlag) {
    case 1:
      return 0;
    case 2:
      return 1;
    case 4:
      return 2;
    case 8:
      return 3;
    case 16:
      return 4;
    case 32:
      return 5;
    case 64:
      return 6;
    case 256:
      return 7;
    case 512:
      return 8;
    case 1024:
      return 9;
    case 0x4000:
      return 13;
    default:
      return 14;
  }
}

// Type 3 with value 72 gives column 4 and row 2. Better skill means a lower row: 90 and above is
// row 0, below 60 is row 4. A type outside 0 to 4 falls back to column 0, which is also the column
// of type 2.
CPoint2i GAME_GetAbilityIconCell(int nType, int nValue) {
  static const int kColumns[5] = {2, 1, 0, 4, 3};
  const int nColumn = nType >= 0 && nType < 5 ? kColumns[nType] : 0;
  int nRow = 0;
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
  // The thresholds are exclusive. With 20 rows and step 5, 97 is above 95 and gives row 0, 95
  // gives row 1, and 5 or less gives row 19.
  for (int nRow = 0; nRow < nRows - 1; ++nRow)
    if (nPercent > 100 - nStep * (nRow + 1)) return nRow;
  return nRows - 1;
}

}  // namespace

void GAME_SetPersonConditionFrames(const CPerson* pPerson, CDDSprite* pSprite) {
  if (!pPerson || !pSprite) return;
  const int s = pPerson->m_nSatisfaction;
  int nColumn = 0;
  // The bounds are exclusive too: a satisfaction of 80 is column 3, and 81 is column 4.
  if (s > 80)
    nColumn = 4;
  else if (s > 60)
    nColumn = 3;
  else if (s > 40)
    nColumn = 2;
  else if (s > 20)
    nColumn = 1;
  pSprite->SetColumn(nColumn);
  // Popularity is scaled so that 10000 is 100 percent, in 64 bits because of the multiplication.
  // 7350 gives 73, which is row 5 of 20 or row 2 of 10.
  const int nPercent = static_cast<int>(static_cast<int64_t>(pPerson->m_nPopularity) * 100 / 10000);
  const int nRows = pSprite->m_pImageSet ? pSprite->m_pImageSet->m_nRows : 0;
  if (nRows == 20)
    pSprite->SetRow(BandRow(nPercent, 20, 5));
  else if (nRows == 10)
    pSprite->SetRow(BandRow(nPercent, 10, 10));
}

int GAME_GetPersonStatusTextId(const CPerson* pPerson, const CCampaignData* pCampaign) {
  if (!pPerson) return -1;
  // The order of the tests matters: a guest, and then a person whose stats fail the threshold, get
  // their text before the job is looked at.
  if (pPerson->IsGuestCharacter()) return 8123;
  if (!pPerson->HasAnyStatAbove(90)) return 7981;
  switch (pPerson->m_dwJobFlag) {
    case 1: {
      const CCastle* pCastle =
          pCampaign ? pCampaign->m_castleList.FindByID(pPerson->m_nBaseCastleID) : nullptr;
      // For this job the text depends on whether he is listed among the persons of his base
      // castle. A missing campaign or castle gives the same text as not being listed.
      return pCastle && pCastle->m_personList.FindById(pPerson->m_nID) ? 7533 : 7530;
    }
    case 2:
      return 7536;
    case 4:
      return 7537;
    case 8:
      return 7532;
    case 16:
      return 7535;
    case 32:
      return 7531;
    default:
      return 7534;
  }
}

// Losing 30 of 100 with 10 frames leaves 0.7, so 7 - 1 = frame 6. Losing everything gives frame 0,
// and a total of zero or less shows the full bar.
int GAME_GetFractionFrame(int nLost, int nTotal, int nFrames) {
  if (nTotal <= 0) return nFrames - 1;
  const double x = std::clamp(static_cast<double>(nTotal - nLost) / nTotal, 0.0, 1.0);
  return std::max(0, RoundToInt(x * nFrames) - 1);
}

namespace {

// The "Portrait" font of the font table.
constexpr int32_t kPortraitFont = 30;

// The image sets b + offset: picture, columns, rows, colour key.
struct IconSet {
  int32_t nOffset;
  const char* pszPath;
  int32_t nCols, nRows;
  bool bColorKey;
};

// The offsets are added to the image set base and to the sprite base alike. kRuler to kFamily must
// stay consecutive and in this order, since GAME_GetFamilyStatus subtracts kRuler to get 0 to 3.
enum : int32_t {
  kStar = 0,
  kJobType = 1,
  kTroop = 2,
  kCondition = 3,
  kRuler = 4,
  kSpouse = 5,
  kChild = 6,
  kFamily = 7,
};

void LoadIconSets(CDDDialog* pDialog, int32_t b) {
  const EGameVariant variant = GAME_GetVariant();
  const bool bUnitTypes = variant == EGameVariant::Ulvo || variant == EGameVariant::Pemra;
  const IconSet sets[] = {
      {kStar, "images\\cmn\\cmn_icon_GoldRewardStar.bmp", 5, 1, true},
      {kJobType, "images\\cmn\\cmn_icon_JobType.bmp", 15, 1, false},
      bUnitTypes ? IconSet{kTroop, "images\\cmn\\cmn_unit_types.bmp", 5, 4, true}
                 : IconSet{kTroop, "images\\cmn\\cmn_icon_DivType.bmp", 5, 5, true},
      {kCondition, "images\\cmn\\cmn_icon_bigPortraitStatus.bmp", 5, 20, true},
      {kRuler, "images\\cmn\\cmn_icon_bigRuler.bmp", 1, 1, true},
      {kSpouse, "images\\cmn\\cmn_icon_bigSpouse.bmp", 1, 1, true},
      {kChild, "images\\cmn\\cmn_icon_bigChild.bmp", 1, 1, true},
      {kFamily, "images\\cmn\\cmn_icon_bigOtherRoyalFamilyMember.bmp", 1, 1, true},
  };
  for (const IconSet& set : sets) {
    const std::string strPath = FILE_AddVariantFolder(set.pszPath);
    // NewImageSet is given rows before columns, while IconSet stores columns first.
    pDialog->NewImageSet(strPath.c_str(), b + set.nOffset, set.nRows, set.nCols, set.bColorKey);
  }
}

// The living ruler of the person's nation among the campaign's persons, or null.
const CPerson* FindRuler(const CPerson& person) {
  // The job flag must equal the ruler's exactly, and the first match in the campaign's order is
  // taken.
  if (!person.m_pCampaignData) return nullptr;
  for (const CPerson* p : person.m_pCampaignData->m_personList.m_lstPersons)
    if (p && p->m_bAlive && p->m_dwJobFlag == PERSON_JOB_RULER &&
        p->m_nNationID == person.m_nNationID)
      return p;
  return nullptr;
}

// The family icon's set offset: the ruler, or the ruler's spouse, child or other close relative
// of the same nation; -1 for anyone else.
int32_t FamilyIcon(const CPerson& person) {
  // This comes before the test for being alive, so a person with the ruler's job gets the icon
  // even when dead; relatives must be living.
  if (person.m_dwJobFlag == PERSON_JOB_RULER) return kRuler;
  const CPerson* pRuler = FindRuler(person);
  if (!pRuler || pRuler == &person || !person.m_bAlive) return -1;
  // The relation is asked from both sides, and one positive answer is enough.
  if (!person.IsCloseRelativeOf(*pRuler) && !pRuler->IsCloseRelativeOf(person)) return -1;
  if (pRuler->m_nSpouseID == person.m_nID) return kSpouse;
  if (person.IsChildOf(pRuler->m_nID)) return kChild;
  return kFamily;
}

}  // namespace

int GAME_GetFamilyStatus(const CPerson* pPerson) {
  const int32_t nIcon = pPerson ? FamilyIcon(*pPerson) : -1;
  return nIcon < 0 ? -1 : nIcon - kRuler;
}

namespace {

// The place of the troop icon on the portrait, which differs by variant.
CPoint2i TroopIconOffset() {
  switch (GAME_GetVariant()) {
    case EGameVariant::Ulvo:
      return {54, 92};
    case EGameVariant::Brask:
      return {1, 105};
    case EGameVariant::Pemra:
    case EGameVariant::Ozul:
      return {-4, 104};
    case EGameVariant::Irda:
      break;
  }
  return {-10, -23};
}

// The dialog's icon sprite of the id, made as a child of the portrait when it does not exist.
CDDSprite* IconSprite(CDDDialog* pDialog, CDDSprite* pPortrait, int32_t nSetID, int32_t nID,
                      const CPoint2i& pt) {
  // An icon already in the dialog is reused with the image set and position it was made with.
  if (CDDSprite* pExisting = pDialog->GetSprite(nID)) return pExisting;
  return pDialog->NewSprite2(pPortrait, pDialog->GetImageSet(nSetID), nID, pt.m_nX, pt.m_nY, 1);
}

}  // namespace

CDDSprite* GAME_AddPersonStatusIcons(CDDDialog* pDialog, CPerson* pPerson,
                                     const CPoint2i& ptPosition, int32_t nPortraitID,
                                     CDDSprite* pParent, int32_t b, int32_t c) {
  if (!pDialog || !pPerson) return nullptr;
  // Set b stands for the whole group: sets b to b + 7 are loaded together, so finding the first
  // means none is loaded again.
  if (!pDialog->GetImageSet(b)) LoadIconSets(pDialog, b);

  if (!pDialog->GetImageSet(nPortraitID) && !pDialog->GetSprite(nPortraitID)) {
    std::string strPath = pPerson->GetPortraitFileName();
    // Swaps the last four characters for the battle picture's ending, as in "x.bmp" to
    // "xBttl.bmp". The length test keeps size() - 4 from wrapping.
    if (GAME_IsIrda() && strPath.size() >= 4)
      strPath = strPath.substr(0, strPath.size() - 4) + "Bttl.bmp";
    const EGameVariant variant = GAME_GetVariant();
    const CPoint2i ptCaption = variant == EGameVariant::Brask || variant == EGameVariant::Ulvo
                                   ? CPoint2i(4, 83)
                                   : CPoint2i(-1, -1);
    const char16_t* pszName = pPerson->GetShortDisplayName();
    if (pParent) {
      CDDSprite* pPortrait =
          pDialog->NewChildSprite3(pParent, strPath.c_str(), nPortraitID, nPortraitID, 1, 1,
                                   ptPosition.m_nX, ptPosition.m_nY, -1, false);
      if (pPortrait)
        pPortrait->SetCaption(NewPortraitCaption(*pPortrait, pszName, kPortraitFont, ptCaption));
    } else {
      pDialog->NewSprite3WithText(strPath.c_str(), pszName, nPortraitID, nPortraitID, kPortraitFont,
                                  1, 1, ptPosition.m_nX, ptPosition.m_nY, -1, false, ptCaption,
                                  true);
    }
  }
  // Looked up by id, so a portrait from an earlier call and one made just now take the same path.
  // If the dialog has just the image set but no sprite, nothing is added and null is returned.
  CDDSprite* pPortrait = pDialog->GetSprite(nPortraitID);
  if (!pPortrait) return nullptr;

  const int32_t nRewards = pPerson->m_reward.m_nRewardLevel;
  if (nRewards >= 1) {
    if (CDDSprite* pStar = IconSprite(pDialog, pPortrait, b + kStar, c + kStar, {5, 53}))
      pStar->SetColumn(std::min(nRewards, 5) - 1);
  }
  const int32_t nFamily = FamilyIcon(*pPerson);
  if (nFamily >= 0) IconSprite(pDialog, pPortrait, b + nFamily, c + nFamily, {2, 2});
  if (pPerson->HasOwnTroops()) {
    if (CDDSprite* pTroop =
            IconSprite(pDialog, pPortrait, b + kTroop, c + kTroop, TroopIconOffset())) {
      const CPoint2i cell = GAME_GetAbilityIconCell(pPerson->m_nTroopType,
                                                    pPerson->GetUnitSkill(pPerson->m_nTroopType));
      pTroop->SetColumn(cell.m_nX);
      pTroop->SetRow(cell.m_nY);
    }
  }
  return pPortrait;
}
