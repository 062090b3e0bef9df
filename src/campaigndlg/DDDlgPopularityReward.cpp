/*
 * Shows a chart of a nation's office holders and lets the player drag reward icons onto them. The
 * constructor sorts the handed persons into chart order, and Init places the ruler and prime
 * minister at fixed spots and the rest in a paged grid three wide. The sprites and texts of a
 * person are found again through ids computed from the person's id, which is how paging, dropping
 * and icon updates reach them. A drag runs from button down over mouse moves to DropReward on
 * release, which pays from the nation's fund or sends the icon back.
 */
#include "campaigndlg/DDDlgPopularityReward.h"

#include <algorithm>
#include <string>

#include "campaign/Castle.h"
#include "dialogs/DDDlgClickableImage.h"
#include "dialogs/DialogParts.h"
#include "engine2d/text/TextFitting.h"
#include "foundation/io/Log.h"
#include "nations/Nation.h"
#include "persons/Person.h"
#include "persons/PersonIcons.h"
#include "platform/Messages.h"
#include "shell/FileDefs.h"
#include "shell/GameFlags.h"
#include "shell/NameLookup.h"

namespace {

// Image sets of the pictures shared by several sprites.
constexpr int32_t kRewardSetLine = 400101;
constexpr int32_t kRewardSetLongLine = 400102;
constexpr int32_t kRewardSetStars = 400103;
constexpr int32_t kRewardSetJob = 400104;
// Four sets in a row, one for each family status from 0 to 3.
constexpr int32_t kRewardSetFamily = 400105;  // 400105..400108
constexpr int32_t kRewardSetIcon = 400109;
// More than a drawing order: DropReward takes a portrait as a target only if it stands at exactly
// this depth, so portraits of other pages, at the hidden depth, are passed over.
constexpr int32_t kRewardShownZ = 10;
constexpr int32_t kRewardHiddenZ = 9;
// Far above the other depths used here, so a reward stays in front of the portraits while it is
// dragged across them.
constexpr int32_t kRewardIconZ = 32667;
// The arrows stand above the grid's last column, which wide portraits reach.
constexpr int32_t kRewardArrowZ = 11;
const char* const kRewardLine = "images\\wrld\\dlgPopularityReward_icon_Hline.bmp";
// AddPortrait recognises the long line by this pointer and not by the text, so callers must pass
// this very constant.
const char* const kRewardLongLine = "images\\wrld\\dlgPopularityReward_icon_LongHline.bmp";
// The posts of the chart's first places after the ruler, in their order.
constexpr uint32_t kRewardPosts[5] = {PERSON_JOB_PRIME_MINISTER, PERSON_JOB_HIGH_OFFICER,
                                      PERSON_JOB_ECONOMIC_MINISTER, PERSON_JOB_MILITARY_MINISTER,
                                      PERSON_JOB_CULTURE_MINISTER};

bool IsRewardIcon(int32_t nID) {
  return nID >= POPREWARD_FIRST_ICON && nID < POPREWARD_FIRST_ICON + POPREWARD_ICONS_SHOWN;
}

}  // namespace

// A negative reward count is taken as 0. Persons who hold neither the ruler's job, one of the five
// posts nor a governorship do not enter the chart.
CDDDlgPopularityReward::CDDDlgPopularityReward(int32_t nRewardCount, const CPersonList* pPersons)
    : CDDDialog(FILE_AddVariantFolder("images\\wrld\\dlgPopularityReward_bkgnd.bmp").c_str(),
                CPoint2i(213, 171), 0, DIALOG_TYPE_POPULARITY_REWARD, false),
      m_nRewardCount(std::max(nRewardCount, 0)) {
  m_bBlocking = false;
  // Chart order: the ruler, the post holders (the last holder of a post in the list wins it),
  // then the governors in the handed order. A person whose id would leave the portraits' band
  // stays out.
  CPerson* pRuler = nullptr;
  // One slot per post in the order of kRewardPosts; a post nobody holds stays null and is skipped
  // when the list is put together.
  CPerson* apPosts[5] = {};
  CPersonList governors;
  if (pPersons)
    for (CPerson* p : pPersons->m_lstPersons) {
      if (!p) continue;
      // The id is the base for several sprite ids at fixed offsets, so one outside the band could
      // run into the sprites of another person or of the dialog.
      if (p->m_nID < 0 || p->m_nID > POPREWARD_MAX_PERSON_ID) {
        LogMessage(LOG_WARNING, "CDDDlgPopularityReward: person %d left out of the chart\n", p->m_nID);
        continue;
      }
      if (p->m_dwJobFlag == PERSON_JOB_RULER) pRuler = p;
      for (int i = 0; i < 5; ++i)
        if (p->m_dwJobFlag == kRewardPosts[i]) apPosts[i] = p;
      // A governor handed in twice is taken once; a second portrait would claim ids already in
      // use.
      if (p->m_dwJobFlag == PERSON_JOB_GOVERNOR && !governors.Contains(p)) governors.AddTail(p);
    }
  if (pRuler) m_listPersons.AddTail(pRuler);
  for (CPerson* p : apPosts)
    if (p) m_listPersons.AddTail(p);
  m_listPersons.AppendList(&governors);
  // Must follow the filling of m_listPersons, which Init walks through. Named with its class,
  // since a virtual call from a constructor would not reach a derived class anyway.
  CDDDlgPopularityReward::Init();
}

CDDDlgPopularityReward::~CDDDlgPopularityReward() { m_listPersons.Clear(false); }

CDDSprite* CDDDlgPopularityReward::AddPortrait(CPerson* pPerson, CPoint2i pt, int32_t z,
                                               const char* pszLine) {
  // Shifted by one so that person 0 gets id 1. The city text uses the same number, and text block
  // 0 is the title.
  const int32_t nID = pPerson->m_nID + 1;
  // The chart's cells are 85 wide: the small portrait fits them where the large one (the
  // person's own portrait) covered its neighbours.
  const char* pszOwn = pPerson->GetPortraitFileName();
  const std::string strSmall = pszOwn ? DLG_PortraitOfSize(pszOwn, "%sSmall.bmp") : std::string();
  CDDImageSet* pSet = strSmall.empty() ? nullptr : NewImageSet(strSmall.c_str(), nID, 1, 1, false);
  // Falls back to the person's own portrait under the same id when the small picture cannot be
  // had.
  if (!pSet) pSet = NewImageSet(pszOwn, nID, 1, 1, false);
  CDDSprite* pPortrait = NewSprite2WithText(pSet, nID, pPerson->GetShortDisplayName(), 30, pt.m_nX,
                                            pt.m_nY, z, CPoint2i(-1, -1), true);
  if (!pPortrait) return nullptr;
  if (pszLine) {
    // The two line pictures need separate set ids, as each set is shared by all portraits with
    // that kind of line.
    const bool bLong = pszLine == kRewardLongLine;
    // The line ends where the portrait begins: a picture 20 wide beside a portrait at x 365 starts
    // at 345. Its sprite id is derived from the person, so that it can be hidden along with the
    // portrait.
    CDDImageSet* pLine = NewImageSet(FILE_AddVariantFolder(pszLine).c_str(),
                                     bLong ? kRewardSetLongLine : kRewardSetLine, 1, 1, true);
    if (pLine)
      NewSprite2(pLine, pPerson->m_nID + POPREWARD_LINE, pt.m_nX - pLine->m_nCellWidth,
                 pt.m_nY + 40, z);
  }
  AddPortraitIcons(pPortrait, pPerson);
  // Without a base castle the text block is still made, with an empty text.
  const CCastle* pCastle = pPerson->GetBaseCastle();
  const CTextBlock* pCity =
      pCastle ? DLG_GetTextBlock(GAME_GetCityDisplayName(pCastle->GetName())) : nullptr;
  // Under the portrait, clear of the name it carries.
  const int32_t nBelow = std::max(90, pPortrait->m_nHeight + 2);
  if (CTextBlock* pName = NewTextBlock(nID, 0, pCity ? pCity->GetText() : u"", pt + CPoint2i(0, nBelow))) {
    pName->m_nZ = z;
    GAME_FitTextToWidth(pName, std::max(pPortrait->m_nWidth, 40), -1, 1);
  }
  return pPortrait;
}

// Runs when the portrait is made and again after a reward. Each icon is looked up first, so a
// second run adds only what was not there and otherwise just moves the stars to the new level.
void CDDDlgPopularityReward::AddPortraitIcons(CDDSprite* pPortrait, CPerson* pPerson) {
  if (!pPortrait || !pPerson) return;
  const int32_t id = pPerson->m_nID;
  if ((g_dwGameFlags2 & GAMEFLAG2_PERSON_REWARD_STAR) && pPerson->m_reward.m_nRewardLevel >= 1) {
    CDDSprite* pStars = GetSprite(id + POPREWARD_STARS);
    if (!pStars)
      pStars = NewSprite2(pPortrait,
                          NewImageSet(FILE_AddVariantFolder("images\\cmn\\cmn_icon_GoldRewardStar.bmp").c_str(),
                                      kRewardSetStars, 5, 1, true),
                          id + POPREWARD_STARS, 5, 53, 1);
    // Level 1 shows row 0, level 3 row 2, and everything from level 5 up shows row 4, the last of
    // the picture.
    if (pStars) pStars->SetRow(std::min(pPerson->m_reward.m_nRewardLevel, 5) - 1);
  }
  if ((g_dwGameFlags2 & GAMEFLAG2_PERSON_JOB_ICON) && !GetSprite(id + POPREWARD_JOB_ICON))
    if (CDDSprite* pJob = NewSprite2(
            pPortrait,
            NewImageSet(FILE_AddVariantFolder("images\\cmn\\cmn_icon_JobType.bmp").c_str(), kRewardSetJob,
                        1, 15, false),
            id + POPREWARD_JOB_ICON, 46, 3, 1))
      pJob->SetColumn(GAME_GetJobIconIndex(pPerson->m_dwJobFlag));
  if (g_dwGameFlags2 & GAMEFLAG2_PERSON_FAMILY_ICON) {
    static const char* const kFamily[4] = {"images\\cmn\\cmn_icon_bigRuler.bmp",
                                           "images\\cmn\\cmn_icon_bigSpouse.bmp",
                                           "images\\cmn\\cmn_icon_bigChild.bmp",
                                           "images\\cmn\\cmn_icon_bigOtherRoyalFamilyMember.bmp"};
    const int nStatus = GAME_GetFamilyStatus(pPerson);
    // Every status has its own id, 50001 apart, so status 2 lies 100002 above status 0. A negative
    // status means no icon and is ruled out before it can index kFamily.
    const int32_t nIcon = id + POPREWARD_FAMILY_ICON + 50001 * nStatus;
    if (nStatus >= 0 && !GetSprite(nIcon))
      NewSprite2(pPortrait,
                 NewImageSet(FILE_AddVariantFolder(kFamily[nStatus]).c_str(), kRewardSetFamily + nStatus, 1,
                             1, true),
                 nIcon, 2, 2, 1);
  }
  pPortrait->SetVisible(pPortrait->IsVisible());
}

// Places everything in the order of m_listPersons. Only the persons other than ruler and prime
// minister advance nGrid, so the grid has no holes for those two.
int CDDDlgPopularityReward::Init() {
  if (CDDImageSet* pOk = NewImageSet(FILE_AddVariantFolder("images\\cmn\\cmn_btn_OkSmall.bmp").c_str(),
                                     POPREWARD_OK, 1, 2, true))
    NewSprite2(pOk, POPREWARD_OK, 510, 300, kRewardShownZ);
  NewTextBlockLike(0, DLG_GetTextBlockByTag("LOCALTEXT_POP_REWARD_TITLE"), CPoint2i(50, 20));
  int32_t nGrid = 0;
  for (CPerson* pPerson : m_listPersons.m_lstPersons) {
    if (pPerson->m_dwJobFlag == PERSON_JOB_RULER) {
      AddPortrait(pPerson, CPoint2i(50, 50), kRewardShownZ, nullptr);
      continue;
    }
    if (pPerson->m_dwJobFlag == PERSON_JOB_PRIME_MINISTER) {
      AddPortrait(pPerson, CPoint2i(165, 50), kRewardShownZ, kRewardLine);
      continue;
    }
    // A page holds rows of three. Cell 4 is row 1, column 1 and lands at x 280 + 85 = 365, y 50 +
    // 110 = 160.
    const int32_t nPage = nGrid / POPREWARD_GRID_PAGE;
    const int32_t nCell = nGrid % POPREWARD_GRID_PAGE;
    const int32_t nRow = nCell / 3;
    const int32_t nCol = nCell % 3;
    // Second and third columns get the short line to the neighbour on their left, and the first
    // cell of a page the long one. The first cell of a later row has none.
    const char* pszLine = nCol != 0 ? kRewardLine : nRow == 0 ? kRewardLongLine : nullptr;
    const bool bShown = nGrid < POPREWARD_GRID_PAGE;
    // Persons of later pages are created now and hidden at once, so turning a page changes
    // visibility and creates nothing. The hiding has to come after AddPortrait, as it looks up the
    // sprites and the text made there.
    if (CDDSprite* p = AddPortrait(pPerson, CPoint2i(280 + 85 * nCol, 50 + 110 * nRow),
                                   bShown ? kRewardShownZ : kRewardHiddenZ, pszLine);
        p && !bShown)
      SetGridPersonVisible(pPerson, false);
    // Ruler and prime minister get no entry here; ShowPage skips whoever is missing from the map,
    // which keeps those two on view on every page.
    m_mapPersonPage.SetAt(static_cast<uint32_t>(pPerson->m_nID), static_cast<uint32_t>(nPage));
    // The fourth grid person is the first in a second row, the first time the vertical line is
    // needed. The count equals 4 once, so one line is made and shared by all pages. It is centred
    // on x 280: 6 wide, it starts at 277.
    if (++nGrid == 4)
      if (CDDImageSet* pV = NewImageSet(
              FILE_AddVariantFolder("images\\wrld\\dlgPopularityReward_icon_Vline.bmp").c_str(),
              POPREWARD_VLINE, 1, 1, true))
        NewSprite2(pV, POPREWARD_VLINE, 280 - pV->m_nCellWidth / 2, 90, -2);
    m_nPageCount = nPage + 1;
  }
  NewSprite3(FILE_AddVariantFolder("images\\wrld\\dlgPalace_btn_prevarrow.bmp").c_str(), POPREWARD_PREV,
             POPREWARD_PREV, 1, 2, 529, 150, kRewardArrowZ, true);
  NewSprite3(FILE_AddVariantFolder("images\\wrld\\dlgPalace_btn_nextarrow.bmp").c_str(), POPREWARD_NEXT,
             POPREWARD_NEXT, 1, 2, 550, 150, kRewardArrowZ, true);
  CDDImageSet* pIcon =
      NewImageSet("images\\wrld\\wrld_icon_civilReward.bmp", kRewardSetIcon, 1, 2, true);
  // Rewards beyond the places for icons get no icon.
  const int32_t nIcons = std::min(m_nRewardCount, POPREWARD_ICONS_SHOWN);
  // Five to a row. With cells of 30 by 30, icon 6 is row 1, column 1 and stands at x 85, y 290.
  for (int32_t i = 0; i < nIcons && pIcon; ++i)
    NewSprite2(pIcon, POPREWARD_FIRST_ICON + i, 45 + (i % 5) * (pIcon->m_nCellWidth + 10),
               250 + (i / 5) * (pIcon->m_nCellHeight + 10), kRewardIconZ);
  return 0;
}

// Switches portrait, connecting line and city text together. The first and last use the person's
// id plus one, but in separate maps, one for sprites and one for texts. A person without a line is
// simply skipped there.
void CDDDlgPopularityReward::SetGridPersonVisible(CPerson* pPerson, bool bShow) {
  const int32_t id = pPerson->m_nID;
  if (CDDSprite* p = GetSprite(id + 1)) {
    p->SetVisible(bShow);
    p->SetZOrder(bShow ? kRewardShownZ : kRewardHiddenZ);
  }
  if (CDDSprite* p = GetSprite(id + POPREWARD_LINE)) p->SetVisible(bShow);
  if (CTextBlock* p = GetTextBlock(id + 1)) {
    if (bShow)
      p->m_dwFlags &= ~RF_HIDDEN;
    else
      p->m_dwFlags |= RF_HIDDEN;
  }
}

// Expects a page from 0 to m_nPageCount - 1; another number would hide the whole grid.
void CDDDlgPopularityReward::ShowPage(int32_t nPage) {
  m_nPage = nPage;
  int32_t nOnPage = 0;
  for (CPerson* pPerson : m_listPersons.m_lstPersons) {
    uint32_t nPersonPage = 0;
    if (!m_mapPersonPage.Find(static_cast<uint32_t>(pPerson->m_nID), nPersonPage)) continue;
    const bool bShow = static_cast<int32_t>(nPersonPage) == nPage;
    SetGridPersonVisible(pPerson, bShow);
    if (bShow) ++nOnPage;
  }
  // Three persons fill the first row, so the vertical line is wanted from the fourth on.
  if (CDDSprite* p = GetSprite(POPREWARD_VLINE)) p->SetVisible(nOnPage > 3);
}

void CDDDlgPopularityReward::OpenRefusal(const char* pszTag) {
  auto* pPopup = new CDDDlgClickableImage(3724, CPoint2i(212, 170), false);
  pPopup->NewTextBlockLike(0, DLG_GetTextBlockByTag(pszTag), CPoint2i(50, 50));
  SetChildDialog(pPopup);
}

// Must be called with a drag in progress, as m_pDraggedReward is used without a test. The target
// is sought by the portraits' bounds and not by the sprite under the mouse, where the dragged icon
// itself lies. If portraits overlap, the first in chart order gets the reward.
void CDDDlgPopularityReward::DropReward(const CPoint2i& pt) {
  CPerson* pTarget = nullptr;
  for (CPerson* pPerson : m_listPersons.m_lstPersons) {
    const CDDSprite* p = GetSprite(pPerson->m_nID + 1);
    if (p && p->IsVisible() && p->m_nZ == kRewardShownZ && p->GetBounds().Contains(pt)) {
      pTarget = pPerson;
      break;
    }
  }
  bool bGiven = false;
  if (pTarget) {
    CNation* pNation = pTarget->GetNation();
    // Checked before the ruler's refusal and before the fund. The list of rewarded ids is filled
    // further down at each successful drop.
    if (m_bOneRewardPerPerson && m_listRewarded.Contains(pTarget->m_nID)) {
      OpenRefusal("LOCALTEXT_CIVILREWARD_TO_ONLY_ONE");
    } else if (pTarget->m_dwJobFlag == PERSON_JOB_RULER) {
      OpenRefusal("LOCALTEXT_CIVILREWARD_TO_SELF");
    } else if (pNation && pNation->m_nCivilRewardFund >= POPREWARD_AMOUNT) {
      // A reward is paid from the budget at the drop; a budget that no longer holds one gives
      // none, so it never goes below 0.
      pTarget->GrantCivilReward(POPREWARD_AMOUNT);
      pNation->m_nCivilRewardFund -= POPREWARD_AMOUNT;
      // Comes after the grant, so the stars are drawn from the level the person has now.
      AddPortraitIcons(GetSprite(pTarget->m_nID + 1), pTarget);
      m_listRewarded.AddTail(pTarget->m_nID);
      // The icon is used up: it leaves the sprite map first and is then deleted, and the pointer
      // must not be touched again before it is cleared below.
      delete m_mapSprites.RemoveSprite(m_pDraggedReward);
      bGiven = true;
    }
  }
  // Reached by a drop beside all portraits, by both refusals, and by a missing nation or a fund
  // too small, which open no popup. The icon returns to where the drag began.
  if (!bGiven) {
    m_pDraggedReward->SetPosition(m_ptDragStart, false);
    m_pDraggedReward->SetColumn(0);
  }
  m_pDraggedReward = nullptr;
}

// Column 1 of a button's picture doubles as its pressed mark: it is set on the press, asked for on
// the release, and reset to 0 afterwards.
int CDDDlgPopularityReward::SpecificHandleMessage(plat::HWND hwnd, UINT nMessage, WPARAM wParam,
                                                  LPARAM lParam, bool* pbPass) {
  if (pbPass) *pbPass = false;
  const CPoint2i pt = DLG_MousePoint(lParam);
  switch (nMessage) {
    case plat::WM_MOUSEMOVE:
      // Keeps the icon centred on the mouse: 30 by 40 at point 200, 100 gives the corner 185, 80.
      if (m_pDraggedReward)
        m_pDraggedReward->SetPosition(pt.m_nX - m_pDraggedReward->m_nWidth / 2,
                                      pt.m_nY - m_pDraggedReward->m_nHeight / 2, false);
      break;
    case plat::WM_LBUTTONDOWN:
      if (CDDSprite* p = GetSpriteAtPoint(pt, false, false, false)) {
        if (p->m_nID == POPREWARD_OK || p->m_nID == POPREWARD_NEXT || p->m_nID == POPREWARD_PREV) {
          p->SetColumn(1);
        } else if (IsRewardIcon(p->m_nID)) {
          // Remembered for DropReward, which puts the icon back here when no reward is given.
          m_ptDragStart = p->GetPosition();
          m_pDraggedReward = p;
        }
      }
      break;
    case plat::WM_LBUTTONUP: {
      // This may be the dragged icon itself, which DropReward deletes after a successful drop, so
      // pHit must not be used past that call.
      CDDSprite* pHit = GetSpriteAtPoint(pt, false, false, false);
      const int32_t nHit = pHit ? pHit->m_nID : -1;
      if ((nHit == POPREWARD_NEXT || nHit == POPREWARD_PREV) && pHit->GetColumn() == 1) {
        // Pages wrap round at both ends: of three, next leads from 2 to 0 and previous from 0 to
        // 2. Both divide by m_nPageCount, so it must never be 0.
        const int32_t nPage = nHit == POPREWARD_NEXT ? (m_nPage + 1) % m_nPageCount
                                                     : (m_nPage + m_nPageCount - 1) % m_nPageCount;
        ShowPage(nPage);
      }
      // A press on OK that is released elsewhere only clears the mark; the dialog closes when both
      // happen on the button.
      if (CDDSprite* pOk = GetSprite(POPREWARD_OK); pOk && pOk->GetColumn() == 1) {
        pOk->SetColumn(0);
        if (nHit == POPREWARD_OK) {
          m_bCloseRequested = true;
          break;
        }
      }
      if (m_pDraggedReward) DropReward(pt);
      // Clears the marks whatever was hit, so an arrow pressed and then left does not stay down.
      for (int32_t id : {POPREWARD_OK, POPREWARD_NEXT, POPREWARD_PREV})
        if (CDDSprite* p = GetSprite(id)) p->SetColumn(0);
      break;
    }
    default: break;
  }
  return CDDDialog::SpecificHandleMessage(hwnd, nMessage, wParam, lParam, pbPass);
}
