// Portraits of four sizes, loaded once per person and size as image sets of the palace (with the
// default picture when the person's own is missing), and the small icons on a row portrait:
// reward stars, the job, the royal family, the condition frame and the own troops.
#include <algorithm>
#include <cstdio>
#include <string>

#include "campaign/CampaignData.h"
#include "engine2d/scene/DDImageSet.h"
#include "nations/Nation.h"
#include "palace/DDDlgPalace.h"
#include "persons/Person.h"
#include "persons/PersonIcons.h"
#include "shell/FileDefs.h"
#include "shell/GameFlags.h"

namespace {

// These two variants have portrait sheets of three cells where the others have two. The column
// count must fit the file, or the sheet is cut at the wrong places.
bool ThreeCellPortraits() {
  const EGameVariant v = GAME_GetVariant();
  return v == EGameVariant::Pemra || v == EGameVariant::Brask;
}

// The portrait's file name without its last four characters, plus the suffix.
std::string SizedName(CPerson* pPerson, const char* pszSuffix) {
  // A name such as "abc.bmp" with the suffix "Tiny.bmp" becomes "abcTiny.bmp". A name shorter than
  // four characters is kept whole, and a null name leaves only the suffix. The result is cut at
  // 519 characters.
  const char* pszName = pPerson->GetPortraitFileName();
  std::string s = pszName ? pszName : "";
  if (s.size() >= 4) s.resize(s.size() - 4);
  char sz[520];
  std::snprintf(sz, sizeof sz, "%s%s", s.c_str(), pszSuffix);
  return sz;
}

// The person's place in the ruler's family: 0 ruler, 1 spouse, 2 child, 3 other, -1 none.
int FamilyPlace(CPerson* pPerson) {
  // The job is tested before the nation, so a ruler gets place 0 even when GetNation gives null.
  if (pPerson->m_dwJobFlag == PERSON_JOB_RULER) return 0;
  const CNation* pNation = pPerson->GetNation();
  if (!pNation) return -1;
  const CPerson* pRuler = pNation->GetRuler(false);
  if (!pRuler) return -1;
  CPersonList family;
  pNation->GetRulersFamily(family);
  bool bInFamily = false;
  for (const CPerson* p : family.m_lstPersons) bInFamily = bInFamily || p == pPerson;
  if (!bInFamily) return -1;
  // Membership in the family was settled above; these tests only sort out the degree. The result
  // is also the index into the family icon arrays in Decorate.
  if (pRuler->m_nSpouseID == pPerson->m_nID) return 1;
  if (pPerson->m_nFatherID == pRuler->m_nID || pPerson->m_nMotherID == pRuler->m_nID) return 2;
  return 3;
}

}  // namespace

namespace {

// Returns the image set id for a person and size, loading the file on first use. Once the id is
// taken nothing is loaded again, so a person who got the default picture keeps it for as long as
// the set exists.
int32_t LoadSized(CDDDialog& d, CPerson* pPerson, int32_t nBase, const std::string& path,
                  int32_t nCols, const char* pszDefault, int32_t nDefaultCols) {
  if (!pPerson) return -1;
  const int32_t nID = pPerson->m_nID + nBase;
  if (d.GetImageSet(nID)) return nID;
  CDDImageSet* pSet = d.NewImageSet(path.c_str(), nID, 1, nCols, true);
  if (!pSet || pSet->m_nCellWidth < 2) {
    // A cell narrower than 2 pixels counts as a failed load. The empty set must be removed first,
    // because the default picture is registered under the same id.
    d.m_listImageSets.RemoveByID(nID, true);
    d.NewImageSet(FILE_AddVariantFolder(pszDefault).c_str(), nID, 1, nDefaultCols, true);
  }
  return nID;
}

}  // namespace

int32_t CDDDlgPalace::LoadTinyPortrait(CPerson* pPerson) {
  const int32_t nCols = ThreeCellPortraits() ? 3 : 2;
  if (!pPerson) return -1;
  return LoadSized(*this, pPerson, PALACE_PORTRAIT_TINY, SizedName(pPerson, "Tiny.bmp"), nCols,
                   "images\\cmn\\portraits\\cmn_icon_Portrait0Tiny.bmp", nCols);
}

int32_t CDDDlgPalace::LoadMiniPortrait(CPerson* pPerson) {
  const int32_t nCols = ThreeCellPortraits() ? 3 : 2;
  if (!pPerson) return -1;
  return LoadSized(*this, pPerson, PALACE_PORTRAIT_MINI, SizedName(pPerson, "Mini.bmp"), nCols,
                   "images\\cmn\\portraits\\cmn_icon_Portrait0Mini.bmp", nCols);
}

int32_t CDDDlgPalace::LoadSmallPortrait(CPerson* pPerson) {
  if (!pPerson) return -1;
  // In the three-cell variants a person's own small picture has a single cell while the default
  // one has three, so the two counts differ here.
  return LoadSized(*this, pPerson, PALACE_PORTRAIT_SMALL, SizedName(pPerson, "Small.bmp"),
                   ThreeCellPortraits() ? 1 : 2, "images\\cmn\\portraits\\cmn_icon_Portrait0Small.bmp",
                   ThreeCellPortraits() ? 3 : 2);
}

int32_t CDDDlgPalace::LoadPortrait(CPerson* pPerson) {
  if (!pPerson) return -1;
  // The full size uses the file name unchanged. A null name becomes an empty path, which avoids
  // building a string from null.
  const char* pszName = pPerson->GetPortraitFileName();
  return LoadSized(*this, pPerson, PALACE_PORTRAIT_FULL, pszName ? pszName : "", 1,
                   "images\\cmn\\portraits\\cmn_icon_Portrait0.bmp", 1);
}

// The result -1 means that the sprite has no tag, so callers must test for it before using the
// value as a person id.
int32_t CDDDlgPalace::GetSpriteTag(int32_t nSpriteID) const {
  const auto it = m_mapSpritePerson.find(nSpriteID);
  return it == m_mapSpritePerson.end() ? -1 : it->second;
}

namespace {

// The icon child of the portrait: found by id or made from the set at the offset; shown with the
// portrait.
CDDSprite* Icon(CDDDialog& d, CDDSprite* pPortrait, int32_t nID, int32_t nSet, int32_t x, int32_t y,
                int32_t z) {
  // An existing icon is reused as it stands; position and order apply only when it is first made.
  // Its visibility is copied from the portrait at the time of the call.
  CDDSprite* pIcon = d.GetSprite(nID);
  if (!pIcon) pIcon = d.NewSprite2(pPortrait, d.GetImageSet(nSet), nID, x, y, z);
  if (pIcon) pIcon->SetVisible(pPortrait->IsVisible());
  return pIcon;
}

void HideIcon(CDDDialog& d, int32_t nID) {
  if (CDDSprite* p = d.GetSprite(nID)) p->SetVisible(false);
}

struct IconBases {
  // Ids are bases to which the row number is added, and the set numbers name image sets. The
  // family arrays are indexed by FamilyPlace: ruler, spouse, child, other.
  int32_t nStars, nStarSet, nStarX, nStarY;
  int32_t nJob, nJobSet, nJobX, nJobY;
  int32_t anFamily[4], anFamilySet[4];
  int32_t nFrame, nFrameSet, nFrameX, nFrameY, nFrameZ;
};
constexpr IconBases kLarge = {2316297, 203122, 5, 53, 2616821, 203123, 46, 3,
                              {4654908, 4955432, 5255956, 5556480}, {203127, 203128, 203129, 203130},
                              5857004, 203135, 0, 6, -1};
// The mini icons have bases of their own, so a large and a mini portrait with the same row number
// do not share sprites.
constexpr IconBases kMini = {3329361, 203125, 1, 26, 2917345, 203124, 24, 1,
                             {6157528, 6569544, 6981560, 7393576}, {203131, 203132, 203133, 203134},
                             3741377, 203116, 0, 0, 0};

void Decorate(CDDDialog& d, CDDSprite* pPortrait, int32_t nRow, CPerson* pPerson, bool bFrame,
              const IconBases& b) {
  if (!pPortrait || !pPerson) return;
  const int32_t nLevel = pPerson->m_reward.m_nRewardLevel;
  if ((g_dwGameFlags2 & GAMEFLAG2_PERSON_REWARD_STAR) && nLevel >= 1) {
    // Levels 1 to 5 select rows 0 to 4 and higher ones stay at the last: level 3 gives row 2,
    // level 9 gives row 4.
    if (CDDSprite* p = Icon(d, pPortrait, nRow + b.nStars, b.nStarSet, b.nStarX, b.nStarY, 1))
      p->SetRow(std::min(nLevel, 5) - 1);
  } else {
    HideIcon(d, nRow + b.nStars);
  }
  if (g_dwGameFlags2 & GAMEFLAG2_PERSON_JOB_ICON)
    if (CDDSprite* p = Icon(d, pPortrait, nRow + b.nJob, b.nJobSet, b.nJobX, b.nJobY, 1))
      p->SetColumn(GAME_GetJobIconIndex(pPerson->m_dwJobFlag));
  // With the flag off the place is -1, which matches no index, so the loop below hides all four
  // icons. It also clears the old icon when a person's place has changed or the row now shows
  // someone else.
  const int nPlace = (g_dwGameFlags2 & GAMEFLAG2_PERSON_FAMILY_ICON) ? FamilyPlace(pPerson) : -1;
  for (int k = 0; k < 4; ++k) {
    if (k == nPlace)
      Icon(d, pPortrait, nRow + b.anFamily[k], b.anFamilySet[k], 2, 2, 1);
    else
      HideIcon(d, nRow + b.anFamily[k]);
  }
  if (bFrame)
    if (CDDSprite* p = Icon(d, pPortrait, nRow + b.nFrame, b.nFrameSet, b.nFrameX, b.nFrameY, 0)) {
      // The large frame lies under its portrait.
      p->SetZOrder(b.nFrameZ);
      GAME_SetPersonConditionFrames(pPerson, p);
    }
}

}  // namespace

void CDDDlgPalace::DecorateRowPortrait(CDDSprite* pPortrait, int32_t nRow, CPerson* pPerson,
                                       bool bFrame) {
  Decorate(*this, pPortrait, nRow, pPerson, bFrame, kLarge);
  if (!pPortrait || !pPerson || !pPerson->HasOwnTroops()) return;
  // The own troops' icon shows only while the mouse rests on the portrait.
  const EGameVariant v = GAME_GetVariant();
  // The offset depends on the variant and takes effect only when the icon is created. The same
  // sprite then serves whoever is shown in this row.
  const CPoint2i at = v == EGameVariant::Brask ? CPoint2i(1, 105)
                      : (v == EGameVariant::Pemra || v == EGameVariant::Ozul) ? CPoint2i(2, 107)
                                                                               : CPoint2i(-10, -23);
  CDDSprite* pTroops = GetSprite(nRow + 2015773);
  if (!pTroops) pTroops = NewSprite2(pPortrait, GetImageSet(203121), nRow + 2015773, at.m_nX, at.m_nY, 1);
  if (!pTroops) return;
  pTroops->m_bShowSeparately = true;
  pTroops->SetVisible(false);
  // Troop type and leadership together choose the cell. This is done on each call because a reused
  // icon still shows the cell of the last person.
  const CPoint2i cell = GAME_GetAbilityIconCell(pPerson->m_nTroopType, pPerson->m_nLeadership);
  pTroops->SetColumn(cell.m_nX);
  pTroops->SetRow(cell.m_nY);
}

void CDDDlgPalace::DecorateMiniPortrait(CDDSprite* pPortrait, int32_t nRow, CPerson* pPerson,
                                        bool bFrame) {
  Decorate(*this, pPortrait, nRow, pPerson, bFrame, kMini);
}
