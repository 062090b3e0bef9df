// Persons on the campaign screen: their portraits in four sizes, kept as image sets of the map's
// scene, and the rows of the personnel table's skills, battle record, title and family pages.
#include <cstdio>
#include <string>

#include "campaign/CampaignData.h"
#include "dialogs/DialogParts.h"
#include "engine2d/scene/DDImageSet.h"
#include "engine2d/scene/DDScrollScene.h"
#include "engine2d/scene/DDSprite.h"
#include "engine2d/scene/TextBlock.h"
#include "engine2d/text/LocalTextManager.h"
#include "engine2d/text/TextFitting.h"
#include "nations/Nation.h"
#include "persons/Person.h"
#include "shell/FileDefs.h"
#include "shell/GameFlags.h"
#include "shell/TextKeys.h"
#include "worldmap/DDModeWrld.h"
#include "worldmap/DDModeWrldPanelIds.h"

namespace {

// The set of the path as the id; when the picture cannot be loaded (the scene then gives a blank
// picture of cells narrower than 2 pixels) the default picture takes the id instead.
int32_t LoadPortraitSet(CDDScrollScene* pScene, int32_t nID, const std::string& strPath,
                        int nCols, const std::string& strDefault, int nDefaultCols) {
  // A set that already holds the id is returned as it is, without looking at the path. A person
  // whose picture file changes keeps the old picture until his set is deleted from the scene.
  if (pScene->GetImageSet(nID)) return nID;
  bool bLoaded = false;
  CDDImageSet* pSet =
      pScene->NewImageSet(strPath.c_str(), nID, 1, nCols, nullptr, true, &bLoaded);
  // The flag and the width are both tested because a failed load can still return a set, a blank
  // one. A set with cells 2 pixels wide or more counts as loaded only when the flag agrees.
  if (!pSet || !bLoaded || pSet->m_nCellWidth < 2) {
    // The blank set goes first, since it holds the id that the default picture is about to take.
    pScene->DeleteImageSet(nID, true);
    pScene->NewImageSet(strDefault.c_str(), nID, 1, nDefaultCols, nullptr, true);
  }
  return nID;
}

// The columns of the default small portraits: two in Irda, three elsewhere.
int DefaultPortraitCols() { return GAME_IsIrda() ? 2 : 3; }

// Widening char by char is enough here: std::to_string of an int gives nothing but ASCII digits
// and a leading minus, so -12 becomes u"-12".
std::u16string Number(int n) {
  std::u16string s;
  for (char c : std::to_string(n)) s.push_back(static_cast<char16_t>(c));
  return s;
}

// The text of a localised key, empty when it has none.
std::u16string KeyText(const char* pszKey) {
  if (!g_pLocalTextManager) return {};
  // The tag is turned into an index first and the block fetched by that index; a null block ends
  // as the empty string.
  const CTextBlock* pBlock = g_pLocalTextManager->GetTextBlock(g_pLocalTextManager->FindByTag(pszKey));
  return pBlock ? std::u16string(pBlock->GetText()) : std::u16string();
}

}  // namespace

// The set's id is the person's id plus a base for the size, so the four sizes of one person stand
// side by side in the scene. Without a scene or a person the result is -1, which callers must not
// take for a set.
int32_t CDDModeWrld::LoadPortraitImageSet(CPerson* pPerson) {
  CDDScrollScene* pScene = GetScrollScene();
  if (!pScene || !pPerson) return -1;
  return LoadPortraitSet(pScene, pPerson->m_nID + WRLD_SET_PORTRAIT, pPerson->GetPortraitFileName(),
                         1, "images\\cmn\\portraits\\cmn_icon_Portrait0.bmp", 1);
}

// The file name is the full portrait's name reworked by the size pattern. The person's own picture
// is cut into three columns, the default into as many as the variant's file has, so a column index
// valid for one need not exist in the other.
int32_t CDDModeWrld::LoadMiniPortraitImageSet(CPerson* pPerson) {
  CDDScrollScene* pScene = GetScrollScene();
  if (!pScene || !pPerson) return -1;
  return LoadPortraitSet(pScene, pPerson->m_nID + WRLD_SET_PORTRAIT_MINI,
                         DLG_PortraitOfSize(pPerson->GetPortraitFileName(), "%sMini.bmp"), 3,
                         FILE_AddVariantFolder("images\\cmn\\portraits\\cmn_icon_Portrait0Mini.bmp").c_str(),
                         DefaultPortraitCols());
}

int32_t CDDModeWrld::LoadTinyPortraitImageSet(CPerson* pPerson) {
  CDDScrollScene* pScene = GetScrollScene();
  if (!pScene || !pPerson) return -1;
  return LoadPortraitSet(pScene, pPerson->m_nID + WRLD_SET_PORTRAIT_TINY,
                         DLG_PortraitOfSize(pPerson->GetPortraitFileName(), "%sTiny.bmp"), 3,
                         FILE_AddVariantFolder("images\\cmn\\portraits\\cmn_icon_Portrait0Tiny.bmp").c_str(),
                         DefaultPortraitCols());
}

// Unlike the mini and tiny sizes, the person's own picture is a single column here, while the
// default still has two or three.
int32_t CDDModeWrld::LoadSmallPortraitImageSet(CPerson* pPerson) {
  CDDScrollScene* pScene = GetScrollScene();
  if (!pScene || !pPerson) return -1;
  return LoadPortraitSet(pScene, pPerson->m_nID + WRLD_SET_PORTRAIT_SMALL,
                         DLG_PortraitOfSize(pPerson->GetPortraitFileName(), "%sSmall.bmp"), 1,
                         FILE_AddVariantFolder("images\\cmn\\portraits\\cmn_icon_Portrait0Small.bmp").c_str(),
                         DefaultPortraitCols());
}

// Indexes 0 to 4 map to consecutive sprite ids; anything else gives -1, so an index from a loop or
// a click can be passed unchecked.
int32_t CDDModeWrld::GetUnitTypeButtonID(int nIndex) {
  return nIndex >= 0 && nIndex <= 4 ? WRLD_SPRITE_UNIT_TYPE_BUTTON + nIndex : -1;
}

// Closing step of the row methods for kinds 2 to 5. It adds the status symbols and the kind's
// status text if they are missing and leaves the symbols hidden. The range check on the kind also
// guards the table lookup by nKind - 1 further down.
void CDDModeWrld::InitPersonRowCommon(int nKind, CPerson* pPerson) {
  CDDScrollScene* pScene = GetScrollScene();
  if (!pScene || !pPerson || nKind < 1 || nKind > 5) return;
  CDDSprite* pBase = pScene->GetSprite(pPerson->m_nID + WRLD_SPRITE_PERSON_ROW);
  const int32_t id = pPerson->m_nID;
  // Each pair is an image set and a sprite id. The sprite ids depend on the person and not on the
  // kind, so the pages share one trio of symbols: the first page built creates them and later ones
  // find them.
  const int32_t anStatus[3][2] = {{WRLD_SET_ROW_BUSY, WRLD_SPRITE_ROW_BUSY + id},
                                  {WRLD_SET_ROW_IDLE, WRLD_SPRITE_ROW_IDLE + id},
                                  {WRLD_SET_ROW_IN_ARMY, WRLD_SPRITE_ROW_IN_ARMY + id}};
  for (const auto& s : anStatus)
    if (!pScene->GetSprite(s[1]) && pBase)
      pScene->NewSprite1(pBase, s[0], s[1], 545, 2, 0);
  // The status text, unlike the symbols, has its own block for each kind.
  const int32_t nValueID = kWrldRowStatusValue[nKind - 1] + id;
  CDDSprite* pFirst = pScene->GetSprite(WRLD_SPRITE_ROW_BUSY + id);
  if (!pScene->GetTextBlock(nValueID)) {
    // The text starts 15 pixels right of the symbols. The fallback follows the same sum, 545 + 15
    // = 560, for a row whose base sprite does not exist and which therefore got no symbols.
    const CPoint2i pt = pFirst ? CPoint2i(pFirst->m_nX + 15, pFirst->m_nY) : CPoint2i(560, 2);
    if (CTextBlock* pBlock = pScene->NewTextBlock(nValueID, 0, u"", pt)) {
      pBlock->m_dwFlags |= RF_HIDDEN;
      if (pFirst) pBlock->m_nZ = pFirst->m_nZ;
    }
  }
  // This also hides symbols that an earlier page made and that were showing, so whoever rebuilds a
  // row has to show the right one again afterwards.
  for (const auto& s : anStatus)
    if (CDDSprite* p = pScene->GetSprite(s[1])) p->SetVisible(false);
}

namespace {

// The row's value block at the header's x and the row's y, hidden, holding the text.
CTextBlock* SetRowValue(CDDScrollScene* pScene, int32_t nHeaderID, int32_t nBlockID, int32_t y,
                        const std::u16string& strText, int nFont = 28) {
  // The column's place is read from its header sprite, so the headers must exist before the rows
  // are filled; without one the value lands at x 0.
  const CDDSprite* pHeader = pScene->GetSprite(nHeaderID);
  const int32_t x = pHeader ? pHeader->m_nX : 0;
  CTextBlock* pBlock = pScene->GetTextBlock(nBlockID);
  // The font counts only when the block is created. A later call with another font changes the
  // text and place but not the font.
  if (!pBlock) pBlock = pScene->NewTextBlock(nBlockID, nFont, strText.c_str(), CPoint2i(x, y));
  if (!pBlock) return nullptr;
  // Text, place and hidden flag are set on new and existing blocks alike, so calling a row method
  // again refreshes its values. It also hides them again, even on the page being shown.
  pBlock->SetText(strText.c_str());
  pBlock->m_nX = x;
  pBlock->m_nY = y;
  pBlock->m_dwFlags |= RF_HIDDEN;
  return pBlock;
}

}  // namespace

// Every row of kinds 2..5 starts with the person's tiny portrait under the row base, hidden.
// The tiny portrait of the pictured person under the row base of the row's person.
static void AddTinyPortrait(CDDModeWrld& w, CDDScrollScene* pScene, CPerson* pRow,
                            CPerson* pPictured, int32_t nSpriteID, int32_t nTooltipIndex,
                            const char* pszTooltipKey) {
  CDDSprite* pBase = pScene->GetSprite(pRow->m_nID + WRLD_SPRITE_PERSON_ROW);
  // The row's base must be there first. A portrait already under this id is kept, which lets the
  // four pages ask for the same one; it is not exchanged if the pictured person differs.
  if (pScene->GetSprite(nSpriteID) || !pBase) return;
  const int32_t nSet = w.LoadTinyPortraitImageSet(pPictured);
  CDDSprite* pTiny = pScene->NewFixedChildSprite1(pBase, nSet, nSpriteID, 1, 1, pBase->m_nZ + 1);
  if (!pTiny) return;
  if (g_pLocalTextManager) {
    // The key wins when there is one and the index is then ignored: the row's own portrait passes
    // -1 with a key, the spouse's passes 7297 with null.
    const CTextBlock* pTemplate = pszTooltipKey
                                      ? g_pLocalTextManager->GetTextBlockByTag(pszTooltipKey)
                                      : g_pLocalTextManager->GetTextBlock(nTooltipIndex);
    if (pTemplate) pScene->SetSpriteTooltip(pTiny, pTemplate, 0, 0);
  }
  // Its page shows it, not its row.
  pTiny->m_bShowSeparately = true;
  pTiny->SetVisible(false);
}

void CDDModeWrld::InitPersonRowSkills(CPerson* pPerson, int32_t y) {
  CDDScrollScene* pScene = GetScrollScene();
  if (!pScene || !pPerson) return;
  const int32_t id = pPerson->m_nID;
  AddTinyPortrait(*this, pScene, pPerson, pPerson, WRLD_SPRITE_PERSON_TINY + id, -1,
                  "LOCALTEXT_STD_TOOLTIP_TINY_PORTRAIT");
  // A value block's id is a column base plus the person's id. The bases lie 50001 apart, so person
  // ids from 0 to 50000 cannot collide: 600209 + 50000 is 650209, one below the next column's
  // 650210. PlacePersonRow and DeletePersonRowTexts repeat these bases as plain numbers, so a
  // changed or added column must be changed there too.
  SetRowValue(pScene, 104281, 600209 + id, y, Number(pPerson->GetLeadership(true, false)));
  SetRowValue(pScene, 104282, 650210 + id, y, Number(pPerson->GetCombatSkill(true)));
  SetRowValue(pScene, 104283, 700211 + id, y, Number(pPerson->GetUnitSkill(0, true)));
  SetRowValue(pScene, 104284, 750212 + id, y, Number(pPerson->GetUnitSkill(1, true)));
  // The columns do not follow the skill index: it runs 0, 1, 4, 2, 3 from header 104284's
  // neighbour 104283 onwards. The block bases 900215 and 850214 are likewise in swapped order
  // against their headers.
  SetRowValue(pScene, 104285, 800213 + id, y, Number(pPerson->GetUnitSkill(4, true)));
  SetRowValue(pScene, 104286, 900215 + id, y, Number(pPerson->GetUnitSkill(2, true)));
  SetRowValue(pScene, 104287, 850214 + id, y, Number(pPerson->GetUnitSkill(3, true)));
  InitPersonRowCommon(2, pPerson);
}

void CDDModeWrld::InitPersonRowRecord(CPerson* pPerson, int32_t y) {
  CDDScrollScene* pScene = GetScrollScene();
  if (!pScene || !pPerson) return;
  const int32_t id = pPerson->m_nID;
  AddTinyPortrait(*this, pScene, pPerson, pPerson, WRLD_SPRITE_PERSON_TINY + id, -1,
                  "LOCALTEXT_STD_TOOLTIP_TINY_PORTRAIT");
  const CReward& r = pPerson->m_reward;
  SetRowValue(pScene, 104291, 1050219 + id, y, Number(r.GetMeritValue(true)));
  SetRowValue(pScene, 104292, 1100220 + id, y, Number(r.m_nBattlesLost));
  SetRowValue(pScene, 104293, 1150221 + id, y, Number(r.m_nFlagsCut));
  SetRowValue(pScene, 104294, 1200222 + id, y, Number(r.m_nCommandersKilled));
  // "X" for the ruler of the player's nation and his close relatives.
  const CNation* pPlayer = FindNation(GetPlayerNationID());
  // With no player nation or no ruler nobody is marked; the test of pRuler also keeps the
  // dereference after it from running on null.
  const CPerson* pRuler = pPlayer ? pPlayer->GetRuler(false) : nullptr;
  const bool bFamily = pRuler && (pRuler == pPerson || pPerson->IsCloseRelativeOf(*pRuler));
  // The empty text is written rather than skipped, so that a refresh removes an "X" that no longer
  // applies.
  SetRowValue(pScene, 104295, 1250223 + id, y, bFamily ? u"X" : u"");
  InitPersonRowCommon(3, pPerson);
}

void CDDModeWrld::InitPersonRowTitle(CPerson* pPerson, int32_t y) {
  CDDScrollScene* pScene = GetScrollScene();
  if (!pScene || !pPerson) return;
  const int32_t id = pPerson->m_nID;
  AddTinyPortrait(*this, pScene, pPerson, pPerson, WRLD_SPRITE_PERSON_TINY + id, -1,
                  "LOCALTEXT_STD_TOOLTIP_TINY_PORTRAIT");
  // A rank past the title tables has no title.
  const int32_t nRank = pPerson->m_nTitle;
  std::u16string strTitle;
  // Ranks 0 to 28 are looked up; 29 and above, and negative ones, show the text for none. A valid
  // rank whose title block is missing shows an empty field instead.
  if (nRank >= 0 && nRank < 29) {
    const CTextBlock* pTitle = GAME_GetPalaceRankTitle(nRank);
    strTitle = pTitle ? pTitle->GetText() : u"";
  } else {
    strTitle = KeyText("LOCALTEXT_STD_NONE");
  }
  SetRowValue(pScene, 104299, 1400227 + id, y, strTitle);
  SetRowValue(pScene, 104300, 1450228 + id, y, Number(pPerson->GetMaxDivisionsByTitle()));
  SetRowValue(pScene, 104301, 1500229 + id, y, Number(pPerson->GetPoliticalSkillBonusByTitle()));
  SetRowValue(pScene, 104302, 1550230 + id, y, Number(pPerson->GetLeadershipBonusByTitle()));
  SetRowValue(pScene, 104303, 1600231 + id, y, Number(pPerson->GetPopularityBonusByTitle()));
  InitPersonRowCommon(4, pPerson);
}

void CDDModeWrld::InitPersonRowFamily(CPerson* pPerson, int32_t y) {
  CDDScrollScene* pScene = GetScrollScene();
  if (!pScene || !pPerson) return;
  const int32_t id = pPerson->m_nID;
  AddTinyPortrait(*this, pScene, pPerson, pPerson, WRLD_SPRITE_PERSON_TINY + id, -1,
                  "LOCALTEXT_STD_TOOLTIP_TINY_PORTRAIT");
  // The name is cut with dots to its column.
  if (CTextBlock* pName = SetRowValue(pScene, 104306, 1700234 + id, y, pPerson->GetDisplayName(), 0))
    GAME_FitTextToWidth(pName, 65, 1, 3);
  SetRowValue(pScene, 104307, 1750235 + id, y,
              KeyText(pPerson->m_bMale ? "LOCALTEXT_STD_MALE_ABBREVIATION"
                                       : "LOCALTEXT_STD_FEMALE_ABBREVIATION"));
  // The mark goes by fixed person ids, both ends included: 10020 and 10023 get it, 10024 does not.
  SetRowValue(pScene, 104308, 1800236 + id, y, id >= 10020 && id <= 10023 ? u"X" : u"");
  SetRowValue(pScene, 104309, 1850237 + id, y, Number(pPerson->CountSpecialItems()));
  // Ids of 0 and below mean no spouse and are not searched for; an id that the list does not know
  // ends the same way, as null.
  CPerson* pSpouse = m_pCampaignData && pPerson->m_nSpouseID > 0
                         ? m_pCampaignData->m_personList.FindById(pPerson->m_nSpouseID)
                         : nullptr;
  if (pSpouse) {
    SetRowValue(pScene, 104310, 1900238 + id, y, pSpouse->GetDisplayName(), 0);
    // The spouse's portrait hangs under this person's row, keyed by the row: two persons who
    // name the same spouse each get their own portrait of him.
    AddTinyPortrait(*this, pScene, pPerson, pSpouse, WRLD_SPRITE_SPOUSE_TINY + id, 7297, nullptr);
  }
  InitPersonRowCommon(5, pPerson);
}

// Value blocks carry a y of their own, set when the row was filled, so moving the base sprite is
// not enough and they are moved one by one.
void CDDModeWrld::PlacePersonRow(CPerson* pPerson, int32_t y) {
  CDDScrollScene* pScene = GetScrollScene();
  if (!pScene || !pPerson) return;
  const int32_t id = pPerson->m_nID;
  if (CDDSprite* pBase = pScene->GetSprite(id + WRLD_SPRITE_PERSON_ROW)) pBase->SetY(y);
  auto move = [&](int32_t nBlock) {
    // Pages are built separately, so a block may not exist yet; such ids are passed over.
    if (CTextBlock* p = pScene->GetTextBlock(nBlock + id)) p->m_nY = y;
  };
  for (int n = 0; n <= 8; ++n) move(50197 + n * 50001);
  for (int32_t b : {600209, 650210, 700211, 750212, 800213, 850214, 900215}) move(b);
  // Five record columns, 1050219 to 1250223. The loops are split by page because the step between
  // the last id of one page and the first of the next is 50002, not 50001, and a single loop would
  // drift off the ids.
  for (int32_t b = 1050219; b <= 1250223; b += 50001) move(b);
  for (int32_t b = 1400227; b <= 1600231; b += 50001) move(b);
  for (int32_t b = 1750235; b <= 1900238; b += 50001) move(b);
}

// Removes only the text blocks of one page. Portraits and status symbols are sprites shared
// between the pages and stay. The page's row method creates the blocks anew when it is next
// called, and an unknown kind deletes nothing.
void CDDModeWrld::DeletePersonRowTexts(int nKind, CPerson* pPerson) {
  CDDScrollScene* pScene = GetScrollScene();
  if (!pScene || !pPerson) return;
  const int32_t id = pPerson->m_nID;
  auto drop = [&](int32_t nBlock) { pScene->DeleteTextBlock(nBlock + id, true); };
  switch (nKind) {
    case 1:
      // Eleven ids, from 196 to 196 + 10 * 50001 = 500206, each plus the person's id.
      for (int n = 0; n <= 10; ++n) drop(196 + n * 50001);
      break;
    case 2:
      for (int32_t b : {550208, 600209, 650210, 700211, 750212, 800213, 850214, 900215, 950216})
        drop(b);
      break;
    case 3:
      for (int n = 0; n <= 4; ++n) drop(1000218 + n * 50001);
      drop(1250223);
      drop(1300224);
      break;
    case 4:
      for (int n = 0; n <= 6; ++n) drop(1350226 + n * 50001);
      break;
    case 5:
      for (int n = 0; n <= 5; ++n) drop(1700234 + n * 50001);
      break;
    default:
      break;
  }
}
