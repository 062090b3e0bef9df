// The technology tree page: 18 national abilities in three branches of six, bought with the
// nation's technology points. The first ability bought chooses the branch; the other two are
// then dimmed and cannot be pressed. A released button asks its question; the answer buys the
// ability when the points suffice.
#include <algorithm>
#include <string>

#include "campaign/CampaignData.h"
#include "campaigndlg/CampaignDlgTypes.h"
#include "dialogs/DDDlgClickableImage.h"
#include "dialogs/DDDlgConfirm.h"
#include "dialogs/DialogParts.h"
#include "engine2d/render/Renderer.h"
#include "engine2d/scene/TextBlock.h"
#include "nations/Nation.h"
#include "palace/DDDlgPalace.h"
#include "palace/DDDlgPalaceText.h"
#include "persons/Person.h"
#include "shell/CursorStyles.h"
#include "shell/FileDefs.h"
#include "shell/GameFlags.h"

namespace {

using palace_text::SetHidden;

constexpr int32_t kTechBackground = 9816872;
constexpr int32_t kTechBackgroundSet = 205757;
constexpr int32_t kTechButtonSetBase = 256265;  // + n (1 .. 18)
constexpr int32_t kTechTooltipBase = 7727;      // + n
constexpr int32_t kTechLabel = 3492190;
constexpr int32_t kTechPoints = 3492191;
constexpr int32_t kTechLastWalked = PALACE_TECH_BUTTON + 20;  // the walk covers 21 ids
constexpr int32_t kTechHelpShownIndex = 12;
constexpr uint32_t kTechNoBranch = 0x80000000u;
// The page lies over the map and the action panel (drawn at its y, 385), as the other pages'
// panels do: its lower buttons would be hidden under the panel otherwise.
constexpr int32_t kTechBackgroundLayer = 1190;
constexpr int32_t kTechHiddenLayer = -5;
constexpr int32_t kTechButtonLayer = 1195;
constexpr int32_t kTechTextLayer = 1196;
constexpr const char* kTechKeyPrefix = "LOCALTEXT_Pemra_PALACE_TECH_TREE_ABILITY_";
constexpr const char* kTechNotEnoughPointsKey = "LOCALTEXT_Pemra_PALACE_TECH_TREE_NOT_ENOUGH_POINTS";
constexpr const char* kTechPointsLabelKey = "LOCALTEXT_Pemra_PALACE_TECH_TREE_AVAILABLE_POINTS_LABEL";

// One ability k: its question's request id and key stem, its result notice's request id and
// key stem, and the person who speaks the result (-1: a plain notice).
struct TechAbility {
  int32_t nRequest;
  const char* pszQuestion;
  int32_t nResultRequest;
  const char* pszResult;
  int32_t nSpeaker;
};
constexpr TechAbility kTechAbilities[PALACE_TECH_ABILITIES] = {
    {7100, "WATCH_TOWER_DLG_CONFIRM", 7135, "WATCH_TOWER_DLG_RESULT_MSG", -1},
    {7102, "CONSCRIPTION_DLG_CONFIRM", 7132, "CONSCRIPTION_DLG_RESULT_MSG", -1},
    {7104, "CITY_COMMERCE_DLG_CONFIRM", 7131, "CITY_COMMERCE_DLG_RESULT_MSG", -1},
    {7101, "FOREIGN_POLICY_DLG_CONFIRM", 7133, "FOREIGN_POLICY_DLG_RESULT_MSG", -1},
    {7103, "SOLDIERS_FARMERS_DLG_CONFIRM", 7134, "SOLDIERS_FARMERS_DLG_RESULT_MSG", -1},
    {7105, "PRISONER_SOLDIER_DLG_CONFIRM", 7106, "PRISONER_SOLDIER_DLG_RESULT_MSG", -1},
    {7108, "SUPPLY_WAGON_DLG_CONFIRM", 7107, "SUPPLY_WAGON_DLG_RESULT_MSG", -1},
    {7112, "AUTO_BOW_DLG_CONFIRM", 7111, "AUTO_BOW_DLG_RESULT_MSG", -1},
    {7115, "SIEGE_LADDER_DLG_CONFIRM", 7116, "SIEGE_LADDER_DLG_RESULT_MSG", -1},
    {7109, "FIX_MOUNTAIN_ROADS_DLG_CONFIRM", 7110, "FIX_MOUNTAIN_ROADS_DLG_RESULT_MSG", -1},
    {7114, "STEEL_MAKING_DLG_CONFIRM", 7113, "STEEL_MAKING_DLG_RESULT_MSG", -1},
    {7118, "BOILING_OIL_DLG_CONFIRM", 7117, "BOILING_OIL_DLG_RESULT_MSG", -1},
    {7119, "BATTLE_FORMATION_DLG_CONFIRM", 7120, "BATTLE_FORMATION_DLG_RESULT_MSG", -1},
    {7123, "WEATHER_PREDICTION_DLG_CONFIRM", 7124, "WEATHER_PREDICTION_DLG_RESULT_MSG", 10256},
    {7127, "LONGIVITY_CONFIRM", 7128, "LONGIVITY_RESULT_MSG", 10257},
    {7122, "7_STAR_TEMPLE_DLG_CONFIRM", 7121, "7_STAR_TEMPLE_DLG_RESULT_MSG", -1},
    {7126, "STONE_ARMY_DLG_CONFIRM", 7125, "STONE_ARMY_DLG_RESULT_MSG", 10258},
    {7130, "BATTLE_HEAL_CONFIRM", 7129, "BATTLE_HEAL_RESULT_MSG", 10259},
};

// The buttons' build order (n = 1 .. 18), the left and right column of each branch in turn.
constexpr int32_t kTechBuildOrder[PALACE_TECH_ABILITIES] = {1, 4, 2, 5, 3, 6, 7, 10, 8, 11, 9, 12, 13, 16, 14, 17, 15, 18};

// Button n's place: branch (n - 1) / 6; the first three of a branch in its left column.
CPoint2i TechButtonPlace(int32_t n) {
  constexpr int32_t kLeftX[3] = {89, 405, 722};
  constexpr int32_t kRightX[3] = {246, 562, 879};
  constexpr int32_t kLeftY[3] = {234, 351, 467};
  constexpr int32_t kRightY[3] = {268, 385, 501};
  const int32_t nBranch = (n - 1) / 6;
  const int32_t nInBranch = (n - 1) % 6;
  if (nInBranch < 3) return {kLeftX[nBranch], kLeftY[nInBranch]};
  return {kRightX[nBranch], kRightY[nInBranch - 3]};
}

// The bits of a branch (0 .. 2) in the technology word.
constexpr uint32_t TechBranchBits(int32_t nBranch) { return 0x3Fu << (6 * nBranch); }

// The question's or the result's full key.
std::string TechAbilityKey(const char* pszStem, const char* pszEnd) {
  return std::string(kTechKeyPrefix) + pszStem + pszEnd;
}

}  // namespace

bool CDDDlgPalace::TechTreeBuilt() {
  // Built where the page can be reached (Pemra's Tab ring) and in Ozul, whose palace builds it.
  const EGameVariant v = GAME_GetVariant();
  return v == EGameVariant::Pemra || v == EGameVariant::Ozul;
}

int32_t CDDDlgPalace::AvailableTechPoints(const CNation& nation) {
  return std::max(0, nation.GetCastleGoldLevel(false) - nation.GetVariantScore());
}

void CDDDlgPalace::InitTechTreeImagesAndSprites() {
  if (!TechTreeBuilt()) return;
  if (CDDSprite* p = NewSprite3(FILE_AddVariantFolder("images\\wrld\\dlgPalace_bkgnd_Tech_Tree.bmp").c_str(), kTechBackgroundSet,
                                kTechBackground, 1, 1, 24, 17, 5, false))
    p->SetVisible(false);
  for (int32_t n : kTechBuildOrder) {
    const std::string strFile = "images\\wrld\\dlgPalace_btn_tech_tree_upgrade_" + std::to_string(n) + ".jpg";
    CDDImageSet* pSet = NewImageSet(FILE_AddVariantFolder(strFile.c_str()).c_str(), kTechButtonSetBase + n, 1, 3, false);
    const CPoint2i pt = TechButtonPlace(n);
    CDDSprite* pButton = NewSprite2(pSet, PALACE_TECH_BUTTON - 1 + n, pt.m_nX, pt.m_nY, kTechButtonLayer);
    if (!pButton) continue;
    pButton->SetVisible(false);
    if (const CTextBlock* pTip = TextOfIndex(kTechTooltipBase + n)) SetSpriteTooltip(pButton, pTip, 2, 744);
  }
  const CTextBlock* pLabelText = DLG_GetTextBlockByTag(kTechPointsLabelKey);
  CTextBlock* pLabel = pLabelText ? NewTextBlockLike(kTechLabel, pLabelText, CPoint2i(400, 36))
                                  : NewTextBlock(kTechLabel, 28, u"", CPoint2i(400, 36));
  CTextBlock* pPoints = NewTextBlock(kTechPoints, 28, u"0", CPoint2i(590, 36));
  for (CTextBlock* p : {pLabel, pPoints})
    if (p) {
      p->m_nZ = kTechTextLayer;
      SetHidden(p, true);
    }
}

bool CDDDlgPalace::ShowTechTreePage() {
  GAME_SetCursorStyle(2, true);
  m_nSelectedNationFlagID = -1;
  m_nSelectedArmyRowID = -1;
  m_nSelectedCastleRowID = -1;
  m_nFirstRow = 0;
  m_lstSelectedRows.RemoveAll();
  m_lstSelectedPersonIDs.RemoveAll();
  ShowForeignNationPanel(false, false);
  ShowPersonList(false);
  ShowTechTree(true);
  UpdateTechPoints();
  RefreshPage(false, false);
  // This page hides the nation's figures.
  for (int32_t nID = 3091509; nID <= 3091524; ++nID) SetHidden(GetTextBlock(nID), true);
  ShowCityList(false);
  m_bShowInfoPopup = false;
  m_nSelectedPersonID = -1;
  if (g_pRenderer) g_pRenderer->PopCursor();
  OpenPageHelpOnce(HELP_CONTEXT_PALACE_TECH_TREE, kTechHelpShownIndex);
  return false;
}

void CDDDlgPalace::ShowTechTree(bool bShow) {
  CDDSprite* pBackground = GetSprite(kTechBackground);
  if (pBackground) pBackground->SetVisible(bShow);
  RefreshPage(false, false);
  if (pBackground) pBackground->SetZOrder(bShow ? kTechBackgroundLayer : kTechHiddenLayer);
  for (int32_t nID = PALACE_TECH_BUTTON; nID <= kTechLastWalked; ++nID)
    if (CDDSprite* p = GetSprite(nID)) p->SetVisible(bShow);
  UpdateTechTreeButtons(m_pPlayerNation ? m_pPlayerNation->m_dwVariantBits : kTechNoBranch);
  for (int32_t nID : {kTechLabel, kTechPoints}) SetHidden(GetTextBlock(nID), !bShow);
  // The castles' info pop-up, see-through where no fade has moved it under the pages, stands
  // over the tree's left buttons and would take their clicks: it stays out while the tree shows.
  if (CDDSprite* pPopup = GetSprite(PALACE_SPRITE_INFO_POPUP)) pPopup->SetVisible(!bShow);
}

void CDDDlgPalace::UpdateTechPoints() {
  CTextBlock* pPoints = GetTextBlock(kTechPoints);
  if (!pPoints) return;
  pPoints->SetText(palace_text::Format("%d", m_pPlayerNation ? AvailableTechPoints(*m_pPlayerNation) : 0).c_str());
}

void CDDDlgPalace::UpdateTechTreeButtons(uint32_t dwWord) {
  if (dwWord & kTechNoBranch)
    for (int32_t nID = PALACE_TECH_BUTTON; nID <= kTechLastWalked; ++nID)
      if (CDDSprite* p = GetSprite(nID)) p->SetColumn(0);
  // The first branch found bought dims the other two.
  for (int32_t nBranch = 0; nBranch < 3; ++nBranch) {
    if (!(dwWord & TechBranchBits(nBranch))) continue;
    DimTechBranches(nBranch, 0.5f);
    break;
  }
  for (int32_t k = 0; k < PALACE_TECH_ABILITIES; ++k)
    if (CDDSprite* p = GetSprite(PALACE_TECH_BUTTON + k)) p->SetColumn((dwWord >> k) & 1u ? 2 : 0);
}

void CDDDlgPalace::DimTechBranches(int32_t nChosenBranch, float fAlpha) {
  for (int32_t k = 0; k < PALACE_TECH_ABILITIES; ++k) {
    if (k / 6 == nChosenBranch) continue;
    if (CDDSprite* p = GetSprite(PALACE_TECH_BUTTON + k)) {
      p->SetTranslucent(true, false);
      p->SetAlpha(fAlpha);
    }
  }
}

void CDDDlgPalace::OnTechTreeLButtonDown(const CPoint2i& pt) {
  CDDSprite* pButton = GetSpriteAtPoint(pt, true, false, false);
  if (!pButton) return;
  const int32_t k = pButton->m_nID - PALACE_TECH_BUTTON;
  if (k < 0 || k > kTechLastWalked - PALACE_TECH_BUTTON || pButton->IsOnLastCell()) return;
  const uint32_t dwWord = m_pPlayerNation ? m_pPlayerNation->m_dwVariantBits : kTechNoBranch;
  if (k < PALACE_TECH_ABILITIES) {
    // Only the chosen branch (or any, while none is chosen) can be pressed.
    const uint32_t dwOthers = (TechBranchBits(0) | TechBranchBits(1) | TechBranchBits(2)) & ~TechBranchBits(k / 6);
    if (dwWord & dwOthers) return;
  }
  pButton->SetColumn(2);
}

void CDDDlgPalace::OnTechTreeLButtonUp(const CPoint2i& pt) {
  CDDSprite* pButton = GetSpriteAtPoint(pt, true, false, false);
  if (!pButton) return;
  const int32_t k = pButton->m_nID - PALACE_TECH_BUTTON;
  if (k < 0 || k >= PALACE_TECH_ABILITIES) return;
  const uint32_t dwWord = m_pPlayerNation ? m_pPlayerNation->m_dwVariantBits : kTechNoBranch;
  if ((dwWord >> k) & 1u) return;   // already bought
  if (!pButton->IsOnLastCell()) return;  // not pressed down on
  const std::string strKey = TechAbilityKey(kTechAbilities[k].pszQuestion, dwWord & kTechNoBranch ? "_PHILOSOPHY_MSG" : "_MSG");
  const std::string strBackground = FILE_AddVariantFolder("images\\wrld\\dlgEngageArmy_bkgnd.bmp");
  const std::string strOk = palace_text::DataFileName(215);
  const std::string strCancel = palace_text::DataFileName(216);
  auto* pQuestion = new CDDDlgConfirm(CPoint2i(213, 171), strBackground.c_str(), strOk.c_str(), strCancel.c_str(),
                                      CPoint2i(65, 27), CPoint2i(333, 298), CPoint2i(433, 298), strKey.c_str(), false,
                                      0x603, true);
  pQuestion->m_nID = kTechAbilities[k].nRequest;
  pQuestion->m_anOwnerData[0] = pButton->m_nID;
  SetChildDialog(pQuestion);
}

void CDDDlgPalace::OnTechTreeMouseMove(const CPoint2i& pt) {
  const CDDSprite* pHover = GetSpriteAtPoint(pt, true, false, false);
  const uint32_t dwWord = m_pPlayerNation ? m_pPlayerNation->m_dwVariantBits : kTechNoBranch;
  bool bPreviousBought = false;
  for (int32_t nID = PALACE_TECH_BUTTON; nID <= kTechLastWalked; ++nID) {
    CDDSprite* p = GetSprite(nID);
    if (!p) continue;
    const int32_t k = nID - PALACE_TECH_BUTTON;
    const bool bBought = k < PALACE_TECH_ABILITIES ? ((dwWord >> k) & 1u) != 0 : bPreviousBought;
    // A dimmed button does not light up.
    const int32_t nColumn = bBought ? 2 : (p == pHover && p->GetAlpha() > 0.5f ? 1 : 0);
    p->SetColumn(nColumn);
    bPreviousBought = nColumn == 2;
  }
}

bool CDDDlgPalace::IsTechRequest(int32_t nRequest) {
  for (const TechAbility& a : kTechAbilities)
    if (a.nRequest == nRequest) return true;
  return false;
}

void CDDDlgPalace::OnTechQuestionAnswered(const CDDDialog* pChild, bool bYes) {
  int32_t k = 0;
  while (k < PALACE_TECH_ABILITIES && kTechAbilities[k].nRequest != pChild->m_nID) ++k;
  CDDSprite* pButton = GetSprite(pChild->m_anOwnerData[0]);
  if (!bYes || k == PALACE_TECH_ABILITIES || !m_pPlayerNation) {
    if (pButton) pButton->SetColumn(0);
    EndPendingAction();
    return;
  }
  uint32_t& dwWord = m_pPlayerNation->m_dwVariantBits;
  const uint32_t dwBit = 1u << k;
  dwWord |= dwBit;
  if (m_pPlayerNation->GetCastleGoldLevel(false) - m_pPlayerNation->GetVariantScore() < 0) {
    dwWord &= ~dwBit;
    if (pButton) pButton->SetColumn(0);
    ShowNoticeText(DLG_GetTextBlockByTag(kTechNotEnoughPointsKey), -1, CPoint2i(50, 50), false, false);
    DropSelectedPortrait();
    return;
  }
  if (dwWord & kTechNoBranch) {
    // The first purchase chooses the branch: the other two fade.
    dwWord &= ~kTechNoBranch;
    DimTechBranches(k / 6, 0.25f);
  }
  if (pButton) pButton->SetColumn(2);
  UpdateTechPoints();
  const TechAbility& a = kTechAbilities[k];
  const std::string strResult = TechAbilityKey(a.pszResult, "");
  CCampaignData* pCampaign = Campaign();
  CPerson* pSpeaker = a.nSpeaker != -1 && pCampaign ? pCampaign->m_personList.FindById(a.nSpeaker) : nullptr;
  if (pSpeaker) {
    ShowSpeech(-1, strResult.c_str(), pSpeaker);
    if (CDDDialog* pSpeech = GetChildDialog()) {
      pSpeech->m_nID = a.nResultRequest;
      if (CTextBlock* pText = pSpeech->GetTextBlock(0)) pText->m_nFontID = 27;
    }
  } else {
    ShowNoticeText(DLG_GetTextBlockByTag(strResult.c_str()), a.nResultRequest, CPoint2i(50, 50), false, false);
  }
  DropSelectedPortrait();
}
