/*
 * Extends the confirm dialog with a person's portrait and a panel that weighs the castles likely
 * to follow that person against the rest of the nation. The base constructor first builds the
 * question itself; the panel is then computed once, with random draws, and added on top.
 * Supporters are laid out three to a page, and every page is created at the start with the later
 * ones hidden. Paging therefore just switches visibility, finding each entry by an id derived from
 * its place in the list. The arrows and the left and right keys drive the paging, and each message
 * then goes on to the base handler.
 */
#include "dialogs/DDDlgConfirmWithPersonInfo.h"

#include <cstring>
#include <string>

#include "campaign/Castle.h"
#include "campaign/CastleList.h"
#include "dialogs/DialogParts.h"
#include "engine2d/text/TextFitting.h"
#include "foundation/math/RandStream.h"
#include "nations/Nation.h"
#include "persons/Person.h"
#include "shell/FileDefs.h"
#include "shell/GameFlags.h"
#include "shell/NameLookup.h"

namespace {

// The arrow ids lie outside 0 to 5, the range the base class scans on a mouse release, so a click
// on an arrow turns the page without answering the question.
constexpr int32_t kPrevArrow = 100017;
constexpr int32_t kNextArrow = 100018;
constexpr int32_t kPortraitBase = 50009;
constexpr int32_t kCityBase = 50024;
// Strength ids grow upwards from here, one per supporter. The fixed text blocks of the panel use
// 11 to 22, so a new fixed block must not take 23 or above.
constexpr int32_t kStrengthBase = 23;
// The supporter columns stand 95 pixels apart, so a text fitted to 85 leaves a gap of 10 before
// the next one.
constexpr int kFitWidth = 85;
constexpr UINT kVkLeft = 0x25;
constexpr UINT kVkRight = 0x27;
constexpr const char* kDemotionTag = "LOCALTEXT_Irda_CMN_CASTLE_DEMOTION_WARNING";

}  // namespace

CDDDlgConfirmWithPersonInfo::CDDDlgConfirmWithPersonInfo(
    CPerson* pPerson, const CCastleList& listCastles, CPoint2i ptPosition,
    const char* pszBackground, const char* pszButton1Image, const char* pszButton2Image,
    CPoint2i ptText, CPoint2i ptButton1, CPoint2i ptButton2, const char* pszMessageTag,
    bool bFullScreen, uint32_t dwStyle, bool bRollover, bool bSpare)
    : CDDDlgConfirm(ptPosition, pszBackground, pszButton1Image, pszButton2Image, ptText, ptButton1,
                    ptButton2, pszMessageTag, bFullScreen, dwStyle, bRollover),
      m_pPerson(pPerson),
      m_pszMessageTag(pszMessageTag),
      m_bSpare(bSpare) {
  // The panel needs m_pPerson and compares m_pszMessageTag, so it can be built only after the
  // initializers have run.
  InitPersonInfo(listCastles);
}

void CDDDlgConfirmWithPersonInfo::InitPersonInfo(const CCastleList& listCastles) {
  AddPersonPortrait(CPoint2i(36, 65), m_pPerson, true);
  BuildSupportersPanel(m_pPerson, listCastles);
}

void CDDDlgConfirmWithPersonInfo::AddPersonPortrait(CPoint2i pt, CPerson* pPerson, bool bMedium) {
  if (!pPerson) return;
  const std::string strPath =
      DLG_PortraitOfSize(pPerson->GetPortraitFileName(), bMedium ? "%sMedium.bmp" : "%sSmall.bmp");
  NewSprite3WithText(strPath.c_str(), pPerson->GetDisplayName(), pPerson->m_nID + 8,
                     pPerson->m_nID + 8, 30, 1, 1, pt.m_nX, pt.m_nY, -1, false, CPoint2i(-1, -1),
                     true);
}

CTextBlock* CDDDlgConfirmWithPersonInfo::AddCityName(int32_t nID, const CCastle* pCastle,
                                                     CPoint2i pt) {
  const CTextBlock* pName = DLG_GetTextBlock(GAME_GetCityDisplayName(pCastle->GetName()));
  CTextBlock* pBlock = NewTextBlockLike(nID, pName, pt);
  GAME_FitTextToWidth(pBlock, kFitWidth, -1, 1);
  return pBlock;
}

// The font is copied from a block already in this dialog, so the label with the id nFontOf has to
// be added before its number; otherwise font 0 is used.
CTextBlock* CDDDlgConfirmWithPersonInfo::AddNumber(int32_t nID, int32_t nFontOf, int32_t nValue,
                                                   CPoint2i pt) {
  const CTextBlock* pStyle = GetTextBlock(nFontOf);
  CTextBlock* pBlock =
      NewTextBlock(nID, pStyle ? pStyle->m_nFontID : 0, DLG_Decimal(nValue).c_str(), pt);
  GAME_FitTextToWidth(pBlock, kFitWidth, -1, 1);
  return pBlock;
}

// Works in two passes. A random roll first picks the castles that lean to the person, then each of
// their governors decides with the strengths of both sides known. Without a person or a nation the
// panel stays empty.
void CDDDlgConfirmWithPersonInfo::BuildSupportersPanel(CPerson* pPerson,
                                                       const CCastleList& listCastles) {
  CNation* pNation = pPerson ? pPerson->GetNation() : nullptr;
  if (!pNation) return;
  const CCastle* pCapital = pNation->GetCapital();

  // The castles whose governors lean to the person, one number of stream 0 each.
  CCastleList rebels;
  for (CCastle* pCastle : listCastles.m_lstCastles) {
    if (!pCastle || pCastle->IsSpecialCastle() || pCastle == pCapital || !pCastle->m_pGovernor)
      continue;
    const int nChance = pCastle->m_pGovernor->GetChancesToJoinRebel(pPerson, 50, 0.0);
    // A chance of 30 succeeds for the rolls 1 to 30, 0 fails on every roll and 100 always
    // succeeds. Each castle that passes the filter uses up one number, so changing the filter or
    // the order shifts the rolls of the castles after it.
    if (RandomInt(1, 100, 0, __FILE__, __LINE__) <= nChance) rebels.Add(pCastle);
  }
  CCastleList loyal;
  loyal.Assign(pNation->m_castleList);
  // The loyal side is the nation's whole list minus the rebels, so it includes the capital and
  // castles without a governor. Both totals are fixed before the second pass, which lets every
  // governor decide on the same figures.
  loyal.RemoveCastlesOf(rebels);
  const int32_t nLoyal = loyal.GetTotalDefenceStrength();
  const int32_t nRebel = rebels.GetTotalDefenceStrength();

  CCastleList supporters;
  const CCastle* pOwn = nullptr;
  int32_t nOwn = 0;
  for (CCastle* pCastle : rebels.m_lstCastles) {
    // The person's own castle is kept apart from the supporters and added to the side's total
    // later. It is found here only if it passed the roll above; otherwise nOwn stays 0 and no city
    // name is shown.
    if (pCastle->m_pGovernor == pPerson) {
      pOwn = pCastle;
      nOwn = pCastle->GetDefenceStrength();
    } else if (pCastle != pCapital && pCastle->m_pGovernor &&
               pCastle->m_pGovernor->DecideToJoinRebel(pPerson, nRebel, nLoyal, 50)) {
      supporters.Add(pCastle);
    }
  }

  if (supporters.GetCount() > 0) {
    // Three supporters fit on one page, so the arrows exist from the fourth on and both pointers
    // need a null test elsewhere. The back arrow starts hidden because the first page is showing.
    if (supporters.GetCount() > 3) {
      char szPath[520];
      std::snprintf(szPath, sizeof szPath, "%sImages\\cmn\\general_info_btn_next.bmp",
                    FILE_GetVariantFolder());
      m_pNextArrow = NewRolloverCmb1(NewImageSet(szPath, kNextArrow, 1, 3, true), kNextArrow, 580,
                                     166, 2, false, CPoint2i(0, 0));
      std::snprintf(szPath, sizeof szPath, "%sImages\\cmn\\general_info_btn_prev.bmp",
                    FILE_GetVariantFolder());
      m_pPrevArrow = NewRolloverCmb1(NewImageSet(szPath, kPrevArrow, 1, 3, true), kPrevArrow, 290,
                                     166, 2, false, CPoint2i(0, 0));
      m_pPrevArrow->SetVisible(false);
    }
    NewTextBlockLike(11, DLG_GetTextBlockByTag("LOCALTEXT_STD_CONFIRMINFO_SUPPORTER_TITLE"),
                     {260, 119});
    // Sorting must come before the loop, since the position in the list fixes the page, the column
    // and the ids.
    supporters.SortDescending();
    NewTextBlockLike(
        16, DLG_GetTextBlockByTag("LOCALTEXT_STD_CONFIRMINFO_OPPOSINGFORCES_CITY_NAME_LABEL"),
        {260, 214});
    NewTextBlockLike(
        15, DLG_GetTextBlockByTag("LOCALTEXT_STD_CONFIRMINFO_OPPOSINGFORCES_FORCE_GOV_LABEL"),
        {260, 144});
    NewTextBlockLike(
        14, DLG_GetTextBlockByTag("LOCALTEXT_STD_CONFIRMINFO_OPPOSINGFORCES_FORCE_STRENGTH_LABEL"),
        {260, 236});
    int32_t i = 0;
    bool bHidden = false;
    for (const CCastle* pCastle : supporters.m_lstCastles) {
      const int32_t k = i % 3;
      // Every third entry opens a new page, and from the first such entry on everything is created
      // hidden. With 7 supporters the page count rises at i = 3 and i = 6.
      if (i > 0 && k == 0) {
        ++m_nPageCount;
        bHidden = true;
      }
      // The columns are at 320, 415 and 510. The entry i = 4 has k = 1, so it stands at 415 on the
      // second page with portrait id 50013, strength id 27 and city id 50028.
      const int32_t x = 320 + 95 * k;
      const CPerson* pGovernor = pCastle->m_pGovernor;
      const std::string strSmall =
          DLG_PortraitOfSize(const_cast<CPerson*>(pGovernor)->GetPortraitFileName(), "%sSmall.bmp");
      CDDSprite* pPortrait =
          NewSprite3WithText(strSmall.c_str(), const_cast<CPerson*>(pGovernor)->GetDisplayName(),
                             pGovernor->m_nID + kPortraitBase, i + kPortraitBase, 30, 1, 1, x, 144,
                             -1, false, CPoint2i(-1, -1), true);
      CTextBlock* pStrength =
          AddNumber(i + kStrengthBase, 14, pCastle->GetDefenceStrength(), {x, 236});
      CTextBlock* pCity = AddCityName(i + kCityBase, pCastle, {x, 214});
      if (bHidden) {
        if (pPortrait) pPortrait->SetVisible(false);
        pStrength->m_dwFlags |= RF_HIDDEN;
        pCity->m_dwFlags |= RF_HIDDEN;
      }
      ++i;
    }
  }

  // The demotion warning keeps the supporters but leaves out the person's own castle and the
  // totals of both sides. A null tag shows them.
  if (m_pszMessageTag && std::strcmp(m_pszMessageTag, kDemotionTag) == 0) return;
  const bool bMoved = (g_dwGameFlags & GAMEFLAG_CHAR_WRAP) != 0;
  // The own castle is not among the supporters, so nothing is counted twice: supporters of 60 and
  // 25 with an own strength of 40 give 125.
  const int32_t nSide = supporters.GetTotalDefenceStrength() + nOwn;
  NewTextBlockLike(
      13, DLG_GetTextBlockByTag("LOCALTEXT_STD_CONFIRMINFO_OPPOSINGFORCES_CITY_NAME_LABEL"),
      {260, 75});
  if (pOwn) AddCityName(22, pOwn, {320, 75});
  NewTextBlockLike(
      12, DLG_GetTextBlockByTag("LOCALTEXT_STD_CONFIRMINFO_OPPOSINGFORCES_FORCE_STRENGTH_LABEL"),
      {260, 97});
  AddNumber(21, 12, nOwn, {bMoved ? 340 : 320, 97});
  NewTextBlockLike(17, DLG_GetTextBlockByTag("LOCALTEXT_STD_CONFIRMINFO_OPPOSINGFORCES_TITLE"),
                   {260, bMoved ? 255 : 260});
  AddNumber(18, 17, nSide, {450, bMoved ? 255 : 260});
  NewTextBlockLike(19, DLG_GetTextBlockByTag("LOCALTEXT_STD_CONFIRMINFO_LOYALFORCES_TITLE"),
                   {260, 272});
  AddNumber(20, 19, nLoyal, {450, 272});
}

// Page 2 covers the entries 3 * (2 - 1) + 0 to 2, that is 3 to 5. A last page may be only partly
// filled, so every lookup may come back null. Sprites are switched by SetVisible, text blocks by
// their hidden flag.
void CDDDlgConfirmWithPersonInfo::ShowPage(int32_t nPage, bool bShow) {
  if (nPage < 1 || nPage > m_nPageCount) return;
  for (int32_t j = 0; j < 3; ++j) {
    const int32_t i = 3 * (nPage - 1) + j;
    if (CDDSprite* p = GetSprite(i + kPortraitBase)) p->SetVisible(bShow);
    for (int32_t nID : {i + kCityBase, i + kStrengthBase})
      if (CTextBlock* p = GetTextBlock(nID)) {
        if (bShow)
          p->m_dwFlags &= ~RF_HIDDEN;
        else
          p->m_dwFlags |= RF_HIDDEN;
      }
  }
}

// Hides the old page before the number changes, because ShowPage works out the entries from the
// page it is given. On the last page it does nothing.
void CDDDlgConfirmWithPersonInfo::NextPage() {
  if (m_nPage >= m_nPageCount) return;
  ShowPage(m_nPage, false);
  ++m_nPage;
  ShowPage(m_nPage, true);
  if (m_pPrevArrow && !m_pPrevArrow->IsVisible()) m_pPrevArrow->SetVisible(true);
  if (m_nPage == m_nPageCount && m_pNextArrow && m_pNextArrow->IsVisible()) {
    m_pNextArrow->SetVisible(false);
    // Back to the first image column, so that the arrow does not reappear later in the state it
    // had when it was clicked.
    m_pNextArrow->SetColumn(0);
  }
}

void CDDDlgConfirmWithPersonInfo::PreviousPage() {
  if (m_nPage <= 1) return;
  ShowPage(m_nPage, false);
  --m_nPage;
  ShowPage(m_nPage, true);
  if (m_nPage == 1 && m_pPrevArrow && m_pPrevArrow->IsVisible()) {
    m_pPrevArrow->SetVisible(false);
    m_pPrevArrow->SetColumn(0);
  }
  if (m_pNextArrow) m_pNextArrow->SetVisible(true);
}

int CDDDlgConfirmWithPersonInfo::SpecificHandleMessage(plat::HWND hwnd, UINT nMessage,
                                                       WPARAM wParam, LPARAM lParam, bool* pbPass) {
  // Stays -1, which matches neither arrow, unless a mouse release hits a sprite.
  int32_t nArrow = -1;
  if (nMessage == plat::WM_LBUTTONUP)
    if (const CDDSprite* p = GetSpriteAtPoint(DLG_MousePoint(lParam), false, false, false))
      nArrow = p->m_nID;
  if ((nMessage == plat::WM_KEYUP && wParam == kVkRight) || nArrow == kNextArrow)
    NextPage();
  else if ((nMessage == plat::WM_KEYUP && wParam == kVkLeft) || nArrow == kPrevArrow)
    PreviousPage();
  // Runs after paging as well, because the base class handles Y, N and the answer buttons.
  return CDDDlgConfirm::SpecificHandleMessage(hwnd, nMessage, wParam, lParam, pbPass);
}
