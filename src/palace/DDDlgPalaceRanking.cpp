// The court titles page of Pemra, Brask and Ozul (29 titles in two columns, the imperial court
// panel with the visit button, persons dropped on titles) and the imperial visit every variant
// makes: its question, the visit and the notices, and the answers of the title questions.
#include <algorithm>
#include <cstdio>
#include <string>

#include "campaign/CampaignData.h"
#include "campaign/Castle.h"
#include "dialogs/DDDlgClickableImage.h"
#include "dialogs/DDDlgConfirm.h"
#include "dialogs/DDDlgConfirmWithPortrait.h"
#include "dialogs/DialogParts.h"
#include "engine2d/render/Renderer.h"
#include "engine2d/scene/TextBlock.h"
#include "engine2d/text/TextFitting.h"
#include "nations/Government.h"
#include "nations/Nation.h"
#include "palace/DDDlgPalace.h"
#include "palace/DDDlgPalaceText.h"
#include "persons/Person.h"
#include "shell/CursorStyles.h"
#include "shell/FileDefs.h"
#include "shell/GameFlags.h"
#include "shell/TextKeys.h"

namespace {

using palace_text::SetHidden;

constexpr int32_t kRankingBackground = 9816871;
constexpr int32_t kTitleSlot = PALACE_TITLE_SLOT;
// Base for a person's id, not for a title's number: the portrait of person 120 is sprite
// kTitleHolder + 120 whichever slot he sits in. ShowCourtTitles relies on this to find and move a
// portrait without knowing its former title.
constexpr int32_t kTitleHolder = 10178077;
// The number, name and holder name blocks each take 29 consecutive ids from their base, one per
// title: 3492192 to 3492220, 3492290 to 3492318 and 3492241 to 3492269. More titles must keep
// these ranges apart and below the panel's ids from 3492401.
constexpr int32_t kTitleNumber = 3492192;
constexpr int32_t kTitleName = 3492290;
constexpr int32_t kTitleHolderName = 3492241;
constexpr int32_t kEmperorPanel = 10228081;
constexpr int32_t kGoldLabel = 3492401;
constexpr int32_t kGold = 3492402;
constexpr int32_t kFavourLabel = 3492403;
constexpr int32_t kFavour = 3492404;
constexpr int32_t kVisitCaption = 3492405;
constexpr int32_t kTitles = GOVERNMENT_GIVABLE_POSTS;
// A dialog id, which ShowPalaceNotice puts on each notice it can find. The same number is also
// passed to ShowPalaceNotice as a text index; the two uses are independent.
constexpr int32_t kTitleNoticeRequest = 5722;
// The entitlement questions' request ids of titles 1 .. 46.
constexpr int32_t kEntitlementRequests[46] = {
    7430, 7205, 7437, 7438, 7439, 7206, 7207, 7208, 7209, 7210, 7211, 7212, 7213, 7214, 7215, 7216,
    7217, 7218, 7219, 7267, 7220, 7221, 7222, 7223, 7224, 7225, 7226, 7227, 7228, 7269, 7229, 7440,
    7230, 7231, 7232, 7233, 7234, 7235, 7271, 7272, 7273, 7441, 7274, 7275, 7276, 7277};
// Indexed by the visit's cost in thousands less one. The first key has a second role: its text
// index is the question's dialog id at every cost, so IsImperialVisitRequest depends on it staying
// first.
constexpr const char* kVisitKeys[5] = {
    "LOCALTEXT_Brask_PALACE_VISITEMPEROR_CONFIRM_GIVE_GOLD", "LOCALTEXT_Brask_PALACE_VISITEMPEROR_CONFIRM_GIVE_GOLD_2ND",
    "LOCALTEXT_Brask_PALACE_VISITEMPEROR_CONFIRM_GIVE_GOLD_3RD", "LOCALTEXT_Brask_PALACE_VISITEMPEROR_CONFIRM_GIVE_GOLD_4TH",
    "LOCALTEXT_Brask_PALACE_VISITEMPEROR_CONFIRM_GIVE_GOLD_5TH"};
constexpr const char* kIrdaVisitKey = "LOCALTEXT_Irda_PALACE_VISITEMPEROR_CONFIRM_GIVE_GOLD";
constexpr int32_t kIrdaGift = 1000;

// Gives -1 without a text manager or a key, so callers must not take two equal results as a match
// before ruling out -1.
int32_t RankingIndexOfKey(const char* pszKey) {
  return g_pLocalTextManager && pszKey ? g_pLocalTextManager->FindByTag(pszKey) : -1;
}

// Title 0 stands alone above the left column. Titles 1 to 14 fill that column and 15 to 28 the
// right one, in rows 19 pixels apart: title 14 lands at 272, 325, title 15 at 752, 78 and title 28
// at 752, 325.
CPoint2i TitleSlotPosition(int32_t i) {
  if (i == 0) return {272, 40};
  const int32_t nRow = i <= 14 ? i - 1 : i - 15;
  return {i <= 14 ? 272 : 752, 78 + 19 * nRow};
}

// The gate for this page's pictures, titles and emperor panel: in other variants the methods that
// test it return before they create or change anything. The visit question and the visit itself do
// not test it.
bool RankingSpritesBuilt() {
  const EGameVariant v = GAME_GetVariant();
  return v == EGameVariant::Brask || v == EGameVariant::Ozul;
}

}  // namespace

// The text of the notice shown once the title is given. Title 1 has an index outside the run; from
// title 2 on it is 8032 plus the title, so title 5 gives 8037.
int32_t CDDDlgPalace::TitleTextIndex(int32_t nTitle) { return nTitle == 1 ? 7431 : 8032 + nTitle; }

// Title 0 has no entitlement question and gives -1, like any title above 46. Title 1 reads the
// first entry, 7430, and title 5 the fifth, 7439.
int32_t CDDDlgPalace::TitleRequestID(int32_t nTitle) {
  return nTitle >= 1 && nTitle <= 46 ? kEntitlementRequests[nTitle - 1] : -1;
}

// Recognises the three kinds of question DropPersonOnTitle asks: 8080 when a holder would be
// displaced, 8079 when the person would step down, and otherwise the title's own entitlement
// request.
bool CDDDlgPalace::IsCourtTitleRequest(int32_t nRequest) {
  return nRequest == 8079 || nRequest == 8080 ||
         std::find(std::begin(kEntitlementRequests), std::end(kEntitlementRequests), nRequest) !=
             std::end(kEntitlementRequests);
}

// The background starts hidden, and ShowRankingPage or ShowRankingPanels reveals it. Image set
// 256294 must exist before ShowEmperorPanel first runs, since the panel sprite is made from it.
void CDDDlgPalace::InitRankingImagesAndSprites() {
  if (!RankingSpritesBuilt()) return;
  if (CDDSprite* p = NewSprite3(FILE_AddVariantFolder("images\\wrld\\dlgPalace_bkgnd_Ranking.bmp").c_str(), 205756,
                                kRankingBackground, 1, 1, 24, 17, 5, false))
    p->SetVisible(false);
  NewImageSet(FILE_AddVariantFolder("images\\wrld\\dlgPalace_bkgnd_Ranking.bmp").c_str(), 256293, 1, 1, false);
  NewImageSet(FILE_AddVariantFolder("images\\wrld\\dlgPalace_panel_See_Emperor.BMP").c_str(), 256294, 1, 1, true);
}

bool CDDDlgPalace::ShowRankingPage() {
  // The ranking page has no map of its own: the map keeps its view.
  BeginPageOpening(m_eMapViewMode, true);
  BuildCityList(m_nCitySortKey);
  ShowPersonList(true);
  if (CDDSprite* p = GetSprite(kRankingBackground)) {
    p->SetZOrder(100);
    p->SetVisible(true);
  }
  RefreshPage(false, false);
  ShowEmperorPanel(true);
  ShowCourtTitles(true);
  // The row position is clamped before the rows are filled, so the fill works from a position that
  // fits the list just built.
  ClampListRows();
  FillPersonListRows(true);
  for (int32_t nID = 3091509; nID <= 3091524; ++nID) SetHidden(GetTextBlock(nID), true);
  ShowCityList(false);
  m_bShowInfoPopup = false;
  if (g_pRenderer) g_pRenderer->PopCursor();
  return false;
}

// Switches the page's own parts on or off together without rebuilding the lists. Hiding also drops
// the background to layer -5, and showing restores it to the layer ShowRankingPage uses.
void CDDDlgPalace::ShowRankingPanels(bool bShow) {
  RefreshPage(false, false);
  if (CDDSprite* p = GetSprite(kRankingBackground)) {
    p->SetZOrder(bShow ? 100 : -5);
    p->SetVisible(bShow);
  }
  ShowEmperorPanel(bShow);
  ShowCourtTitles(bShow);
}

// Creates whatever is missing and updates the rest, so it can be called again after each
// appointment. Two governments may be involved: slot pictures follow the player's own posts, while
// portraits and holder names follow pShown, which can be another nation's government.
void CDDDlgPalace::ShowCourtTitles(bool bShow) {
  CCampaignData* pCampaign = Campaign();
  if (!pCampaign || !m_pPlayerNation || !RankingSpritesBuilt()) return;
  // The holders shown: the court nation's, or the nation's own when it names no nation.
  const CGovernment* pShown = &m_pPlayerNation->m_government;
  // A court nation that can no longer be found is forgotten here, so this display method also
  // writes to the nation: the id goes back to -1 and the page shows the nation's own holders.
  if (m_pPlayerNation->m_nMirrorNationID != -1) {
    if (const CNation* pCourt = pCampaign->m_nationList.GetNationByID(m_pPlayerNation->m_nMirrorNationID))
      pShown = &pCourt->m_government;
    else
      m_pPlayerNation->m_nMirrorNationID = -1;
  }
  CDDImageSet* pOccupied = GetImageSet(25);
  if (!pOccupied)
    pOccupied = NewImageSet(FILE_AddVariantFolder("images\\wrld\\dlgPalace_Ranking_Title_Occupied_slot.BMP").c_str(), 25, 1, 3, false);
  CDDImageSet* pAvailable = GetImageSet(24);
  if (!pAvailable)
    pAvailable = NewImageSet(FILE_AddVariantFolder("images\\wrld\\dlgPalace_Ranking_Title_Available_slot.BMP").c_str(), 24, 1, 3, false);
  for (int32_t i = 0; i < kTitles; ++i) {
    const CPoint2i pt = TitleSlotPosition(i);
    // The slot's picture follows the nation's own slot.
    const int32_t nOwn = m_pPlayerNation->m_government.m_anPosts[i];
    const CPerson* pOwnHolder = nOwn > 0 ? pCampaign->m_personList.FindById(nOwn) : nullptr;
    CDDImageSet* pSet = nullptr;
    int32_t nTip = -1;
    // An open post and one held by a person of the player's nation both count as available,
    // because he can be displaced. A closed post or a holder from another nation counts as
    // occupied. For any other value pSet stays null: no slot is created, and an existing one keeps
    // its picture.
    if ((pOwnHolder && pOwnHolder->m_nNationID == m_pPlayerNation->m_nID) || nOwn == GOVERNMENT_POST_OPEN) {
      pSet = pAvailable;
      nTip = 8305;
    } else if (pOwnHolder || nOwn == GOVERNMENT_POST_CLOSED) {
      pSet = pOccupied;
      nTip = 8306;
    }
    CDDSprite* pSlot = GetSprite(kTitleSlot + i);
    if (pSet) {
      if (!pSlot) {
        if ((pSlot = NewSprite2(pSet, kTitleSlot + i, pt.m_nX, pt.m_nY, 110)) != nullptr)
          if (const CTextBlock* pTip = TextOfIndex(nTip)) SetSpriteTooltip(pSlot, pTip, 2, 744);
      } else {
        // A new slot is given the bare page position, but moving an existing one needs the
        // dialog's corner added. This also brings the slots along when the dialog has moved.
        pSlot->SetPosition(pt.m_nX + m_rect.m_nLeft, pt.m_nY + m_rect.m_nTop, false);
        if (pSlot->m_pImageSet != pSet) pSlot->m_pImageSet = pSet;  // both pictures have one size
      }
    }
    if (pSlot) pSlot->SetVisible(bShow);
    CTextBlock* pNumber = GetTextBlock(kTitleNumber + i);
    // With the number 210 pixels left of the slot and the holder's name 20 right of it and up to
    // 150 wide, the left column spans 62 to 442 and the right one starts at 542. Wider texts would
    // use up that gap.
    if (!pNumber) pNumber = NewTextBlock(kTitleNumber + i, 28, u"", CPoint2i(pt.m_nX - 210, pt.m_nY));
    if (pNumber) {
      pNumber->SetText(palace_text::Format("%d", i + 1).c_str());
      pNumber->m_nZ = 115;
      SetHidden(pNumber, !bShow);
    }
    CTextBlock* pName = GetTextBlock(kTitleName + i);
    if (!pName) pName = NewTextBlockLike(kTitleName + i, GAME_GetPalaceRankTitle(i), CPoint2i(pt.m_nX - 185, pt.m_nY));
    if (pName) {
      pName->m_nZ = 115;
      SetHidden(pName, !bShow);
    }
    // The holder: his portrait moves to this title from the one he held before.
    CPerson* pHolder = pShown->m_anPosts[i] > 0 ? pCampaign->m_personList.FindById(pShown->m_anPosts[i]) : nullptr;
    if (pHolder) {
      const int32_t nPortrait = kTitleHolder + pHolder->m_nID;
      // Sprite ids must be unique, and this person's portrait may still hang in his former slot.
      // It is deleted before the new one is made under the same id.
      DeleteSprite(nPortrait);
      if (pSlot) {
        // The slot shows one holder: an earlier holder's portrait goes.
        std::vector<int32_t> old;
        for (const CDDSprite* pChild : pSlot->m_listChildren.m_lstSprites)
          if (pChild) old.push_back(pChild->m_nID);
        for (int32_t nID : old) DeleteSprite(nID);
        if (CDDSprite* pTiny = NewSprite2(pSlot, GetImageSet(LoadTinyPortrait(pHolder)), nPortrait, 1, 1, 1)) {
          // The tag carries the person's id, the kind of value DropPersonOnTitle reads back from a
          // selected portrait to find the person.
          TagSprite(nPortrait, pHolder->m_nID);
          if (const CTextBlock* pTip = DLG_GetTextBlockByTag("LOCALTEXT_STD_TOOLTIP_TINY_PORTRAIT"))
            SetSpriteTooltip(pTiny, pTip, 2, 744);
          pTiny->SetVisible(bShow);
        }
      }
    } else if (pSlot && pShown->m_anPosts[i] <= 0) {
      // A title without holder shows no one's portrait (a holder who left or died keeps none).
      std::vector<int32_t> old;
      for (const CDDSprite* pChild : pSlot->m_listChildren.m_lstSprites)
        if (pChild) old.push_back(pChild->m_nID);
      for (int32_t nID : old) DeleteSprite(nID);
    }
    CTextBlock* pHolderName = GetTextBlock(kTitleHolderName + i);
    if (!pHolderName) pHolderName = NewTextBlock(kTitleHolderName + i, 0, u"", CPoint2i(pt.m_nX + 20, pt.m_nY));
    if (pHolderName) {
      std::u16string strName = pHolder ? std::u16string(pHolder->GetDisplayName()) : std::u16string();
      // A person without a display name is shown by his common name, so an occupied title does not
      // look vacant. Without a holder the text is set empty, which clears an earlier name.
      if (pHolder && strName.empty()) strName = palace_text::Widen(pHolder->m_szCommonName);
      pHolderName->SetText(strName.c_str());
      GAME_FitTextToWidth(pHolderName, 150, -1, 1);
      pHolderName->m_nZ = 115;
      SetHidden(pHolderName, !bShow);
    }
  }
}

// Safe to repeat: sprites and texts are made once, while the gold and favour values are written
// anew at each call. DoImperialVisit calls it for that reason after a successful visit.
void CDDDlgPalace::ShowEmperorPanel(bool bShow) {
  if (!RankingSpritesBuilt()) return;
  const int32_t nLayer = bShow ? 100 : -5;
  CDDSprite* pPanel = GetSprite(kEmperorPanel);
  if (!pPanel) pPanel = NewSprite2(GetImageSet(256294), kEmperorPanel, 613, 410, nLayer);
  if (pPanel) {
    pPanel->SetZOrder(nLayer);
    pPanel->SetVisible(bShow);
  }
  // A label index of 0 or more means fixed text, copied once at creation. A negative one means a
  // value, whose text is replaced at every call. Layer 102 keeps both above the panel's 100.
  auto text = [&](int32_t nID, int32_t nLabel, const std::u16string& strValue, int32_t x, int32_t y) {
    CTextBlock* p = GetTextBlock(nID);
    if (!p) p = nLabel >= 0 ? NewTextBlockLike(nID, TextOfIndex(nLabel), CPoint2i(x, y)) : NewTextBlock(nID, 28, u"", CPoint2i(x, y));
    if (!p) return;
    if (nLabel < 0) p->SetText(strValue.c_str());
    p->m_nZ = bShow ? 102 : -5;
    SetHidden(p, !bShow);
  };
  const int32_t nGold = m_pPlayerNation ? m_pPlayerNation->m_nTreasury : 0;
  const int32_t nFavour = m_pPlayerNation ? m_pPlayerNation->m_nEmperorFavour : 0;
  text(kGoldLabel, 8273, u"", 663, 480);
  text(kGold, -1, palace_text::Format("%d", nGold), 813, 480);
  text(kFavourLabel, 8274, u"", 663, 500);
  text(kFavour, -1, palace_text::Format("%d", nFavour), 813, 500);
  CDDSprite* pVisit = GetSprite(PALACE_SPRITE_VISIT);
  if (!pVisit) {
    CDDImageSet* pCells = GetImageSet(15);
    if (!pCells) pCells = NewImageSet(FILE_AddVariantFolder("images\\cmn\\cmn_btn_Return.bmp").c_str(), 15, 1, 3, true);
    if (CDDRolloverCmdBtn* pButton = NewRolloverCmb1(pCells, PALACE_SPRITE_VISIT, 848, 655, nLayer, false, CPoint2i(2, 2))) {
      // The button's own caption: a text of the page's beside it was drawn beneath the emperor's
      // panel, and a command button takes no other caption.
      if (CTextBlock* pCaption = DLG_CopyTextBlock(TextOfIndex(8275), kVisitCaption))
        DLG_SetButtonCaptions(pButton, pCaption, pCaption, CPoint2i(0, 3));
      pVisit = pButton;
    }
  }
  if (pVisit) {
    // Above the frame's action panel, as every button of the lower half.
    pVisit->SetZOrder(bShow ? 1205 : -5);
    pVisit->SetVisible(bShow);
  }
}

// Only asks; the title changes hands in OnCourtTitleAnswered. The checks run from general to
// specific: a person dropped on a slot, a post open to the nation, a title he does not already
// hold, and last which question fits.
void CDDDlgPalace::DropPersonOnTitle(const CPoint2i& pt) {
  CCampaignData* pCampaign = Campaign();
  CPerson* pPerson = m_pSelectedPortrait && pCampaign
                         ? pCampaign->m_personList.FindById(GetSpriteTag(m_pSelectedPortrait->m_nID))
                         : nullptr;
  const CDDSprite* pHit = pPerson ? HitSpriteIn(kTitleSlot, kTitleSlot + kTitles - 1, pt) : nullptr;
  if (!pPerson || !pHit || !m_pPlayerNation) {
    CancelPendingAction();
    return;
  }
  const int32_t t = pHit->m_nID - kTitleSlot;
  CIntList open;
  m_pPlayerNation->m_government.GetAvailablePosts(open);
  if (!open.Contains(t)) {
    ShowPalaceNotice(7285, false);
    CancelPendingAction();
    return;
  }
  if (t == 0) return;  // the highest title is never given from here
  if (pPerson->m_nTitle == t) {
    ShowPalaceNotice(7286, false);
    return;
  }
  const int32_t nHolderID = m_pPlayerNation->m_government.m_anPosts[t];
  CPerson* pHolder = nullptr;
  const char* pszKey = nullptr;
  std::string strEntitlement;
  int32_t nRequest = -1;
  // A holder to displace takes precedence over the person's own step down. Lower numbers are
  // higher titles: a person with title 3 dropped on vacant title 10 gets the step-down warning,
  // while one with title 10 dropped on vacant title 3 gets the entitlement question.
  if (nHolderID > 0) {
    pHolder = pCampaign->m_personList.FindById(nHolderID);
    if (!pHolder) return;
    pszKey = "LOCALTEXT_STD_CMN_RANK_OLD_TITLE_HOLDER_DOWNGRADE_WARNING_MSG";
    nRequest = 8080;
  } else if (pPerson->m_nTitle != -1 && pPerson->m_nTitle < t) {
    pszKey = "LOCALTEXT_STD_CMN_RANK_NEW_TITLE_HOLDER_DOWNGRADE_WARNING_MSG";
    nRequest = 8079;
  } else {
    char szKey[64];
    std::snprintf(szKey, sizeof szKey, "LOCALTEXT_Pemra_PALACE_RANK_%02d_ENTITLEMENT_CONFIRM_MSG", t + 1);
    // The key is copied because szKey ends with this block while pszKey is read further down. Keys
    // count from 1 and slots from 0, so slot 5 asks with RANK_06 and request 7439.
    strEntitlement = szKey;
    pszKey = strEntitlement.c_str();
    nRequest = TitleRequestID(t);
  }
  // The portrait is that of the person who stands to lose the title, if there is one, otherwise
  // that of the person being given it.
  auto* pConfirm = new CDDDlgConfirmWithPortrait(
      pHolder ? pHolder : pPerson, CPoint2i(213, 171), CPoint2i(36, 65),
      FILE_AddVariantFolder("Images\\wrld\\wrld_dlg_bkgnd_treatyOfferWithTopBubble.BMP").c_str(), CPoint2i(65, 27),
      CPoint2i(333, 298), CPoint2i(433, 298), pszKey, 1, 0x603, true, true, false);
  pConfirm->m_nID = nRequest;
  // The answer arrives later, so the question carries all that OnCourtTitleAnswered needs: the
  // title, the person, the text of the success notice, and the holder to be displaced or -1. The
  // order of these four must match there.
  pConfirm->m_anOwnerData[0] = t;
  pConfirm->m_anOwnerData[1] = pPerson->m_nID;
  pConfirm->m_anOwnerData[2] = TitleTextIndex(t);
  pConfirm->m_anOwnerData[3] = pHolder ? pHolder->m_nID : -1;
  SetChildDialog(pConfirm);
}

void CDDDlgPalace::OnRankingLButtonUp(const CPoint2i& pt) {
  OnPersonListLButtonUp(pt);
  CDDSprite* pVisit = GetSprite(PALACE_SPRITE_VISIT);
  // Column 2 is the pressed picture, so only a press that began on the button counts. It is reset
  // even when the mouse is released elsewhere, which lets the player back out by dragging off the
  // button.
  if (pVisit && pVisit->GetColumn() == 2) {
    pVisit->SetColumn(0);
    if (pVisit->IsVisible() && pVisit->HitTest(pt, true, false, false)) AskImperialVisit();
  }
}

void CDDDlgPalace::OnCourtTitleAnswered(CDDDialog* pChild, bool bYes) {
  CCampaignData* pCampaign = Campaign();
  // The person is looked up again by id rather than kept as a pointer, as he may be gone by the
  // time of the answer. He is then null and nobody is appointed, but the selection is still
  // dropped and the list rebuilt.
  CPerson* pPerson = bYes && pCampaign ? pCampaign->m_personList.FindById(pChild->m_anOwnerData[1]) : nullptr;
  if (pPerson && m_pPlayerNation) {
    int nResult = 0;
    int32_t nDisplaced = -1;
    const int32_t nTitle = pChild->m_anOwnerData[0];
    m_pPlayerNation->m_government.AppointPerson(nTitle, pPerson, &nResult, &nDisplaced, false);
    // The slots are redrawn before any notice, so the page behind the notices already shows the
    // new holder.
    ShowCourtTitles(true);
    auto notice = [&](int32_t nText, bool bQueue) { ShowPalaceNotice(nText, bQueue); };
    // A displaced holder may rebel: he founds a nation, and his portrait notice follows.
    auto rebels = [&](CPerson* pRebel) {
      int nShare = 0;
      // ConsiderRebellion decides; when it returns false nothing follows, neither a nation nor a
      // notice.
      if (!pRebel || !pRebel->ConsiderRebellion(&nShare, 100, true, false)) return;
      MakeRebelNation(pRebel);
      const std::string strBackground = palace_text::DataFileName(3724);
      auto* pRebelNotice = new CDDDlgClickableImage(strBackground.c_str(), CPoint2i(213, 171), CPoint2i(50, 50), pRebel,
                                                    1, "LOCALTEXT_STD_CMN_RANK_DOWNGRADE_GENERAL_REBEL_MSG",
                                                    CPoint2i(65, 27), true, false);
      pRebelNotice->m_nID = 5371;
      m_qPendingDialogs.AddTail(pRebelNotice);
    };
    switch (nResult) {
      case GOVERNMENT_APPOINTED:
        notice(pChild->m_anOwnerData[2], false);
        break;
      case GOVERNMENT_REFUSED:
        notice(7285, false);
        break;
      case GOVERNMENT_APPOINTED_DISPLACING:
        // The follow-up runs only if the displaced person is the one named in the question. The
        // success notice is queued first, so it precedes the rebel's.
        if (nDisplaced != -1 && nDisplaced == pChild->m_anOwnerData[3]) {
          notice(pChild->m_anOwnerData[2], true);
          rebels(pCampaign->m_personList.FindById(nDisplaced));
        }
        break;
      case GOVERNMENT_APPOINTED_LOWER:
        // Here the displaced person is the appointee himself, who gave up a higher title. His
        // possible rebellion is handled first, so its notice is queued ahead of the one about the
        // title.
        if (nDisplaced != -1 && nDisplaced == pPerson->m_nID) {
          rebels(pPerson);
          notice(pChild->m_anOwnerData[2], true);
        }
        break;
      default:
        break;
    }
  }
  if (!bYes) {
    EndPendingAction();
    return;
  }
  DropSelectedPortrait();
  BuildPersonList(m_nPersonSortKey);
  ShowPersonList(true);
}

void CDDDlgPalace::AskImperialVisit() {
  if (!m_pPlayerNation) return;
  const bool bIrda = GAME_GetVariant() == EGameVariant::Irda;
  // Irda pays from the capital's own gold, and without a capital counts as having none. The other
  // variants pay from the nation's treasury.
  const int32_t nGold = bIrda ? (m_pCapitalCastle ? m_pCapitalCastle->m_resource.m_nGold : 0) : m_pPlayerNation->m_nTreasury;
  const int32_t nGift = bIrda ? kIrdaGift : m_pPlayerNation->GetEmperorVisitCost();
  if (nGold < nGift) {
    ShowPalaceNotice(5722, false);
    return;
  }
  if (m_pPlayerNation->m_bVisitingEmperor) {
    ShowPalaceNotice(5723, false);
    return;
  }
  int32_t nText = -1;
  if (bIrda) {
    nText = RankingIndexOfKey(kIrdaVisitKey);
  } else if (nGift % 1000 == 0 && nGift >= 1000 && nGift <= 5000) {
    nText = RankingIndexOfKey(kVisitKeys[nGift / 1000 - 1]);
  }
  const std::string strBackground = palace_text::DataFileName(3457);
  const std::string strOk = palace_text::DataFileName(215);
  const std::string strCancel = palace_text::DataFileName(216);
  auto* pQuestion = new CDDDlgConfirm(CPoint2i(213, 171), strBackground.c_str(), strOk.c_str(), strCancel.c_str(),
                                      CPoint2i(65, 35), CPoint2i(bIrda ? 430 : 410, 273), CPoint2i(505, 273), nText, -1,
                                      -1, -1, -1, 0x603, bIrda ? 0 : 1);
  // The id does not follow the text: a question about 3000 gold still carries the index of the
  // first key. That leaves IsImperialVisitRequest two ids to compare.
  pQuestion->m_nID = RankingIndexOfKey(bIrda ? kIrdaVisitKey : kVisitKeys[0]);
  SetChildDialog(pQuestion);
}

bool CDDDlgPalace::IsImperialVisitRequest(int32_t nRequest) {
  // The test for -1 keeps a dialog without an id from matching a key that has no text.
  return nRequest != -1 && (nRequest == RankingIndexOfKey(kVisitKeys[0]) || nRequest == RankingIndexOfKey(kIrdaVisitKey));
}

// Asks the question without opening a page. The cursor set before the question is popped after it,
// so the two calls must stay paired.
bool CDDDlgPalace::ShowImperialVisitPage() {
  GAME_SetCursorStyle(2, true);
  AskImperialVisit();
  if (g_pRenderer) g_pRenderer->PopCursor();
  return true;
}

// Gold is checked again because it may have changed between the question and the answer.
void CDDDlgPalace::DoImperialVisit() {
  if (!m_pPlayerNation) return;
  const bool bIrda = GAME_GetVariant() == EGameVariant::Irda;
  bool bOk = false;
  if (bIrda) {
    // The gift comes from the capital's gold, which never goes below 0.
    if (!m_pCapitalCastle || m_pCapitalCastle->m_resource.m_nGold < kIrdaGift) {
      ShowPalaceNotice(5722, false);
      return;
    }
    m_pCapitalCastle->m_resource.m_nGold -= kIrdaGift;
    // The gift has already been taken from the capital, so the nation is passed 0 here, while the
    // other variants pass the full cost.
    bOk = m_pPlayerNation->VisitEmperor(0);
  } else {
    const int32_t nGift = m_pPlayerNation->GetEmperorVisitCost();
    if (m_pPlayerNation->m_nTreasury < nGift) {
      ShowPalaceNotice(5722, false);
      return;
    }
    bOk = m_pPlayerNation->VisitEmperor(nGift);
  }
  ShowPalaceNotice(bOk ? 5726 : 5725, false);
  if (bOk && !bIrda) ShowEmperorPanel(true);
}

void CDDDlgPalace::ShowPalaceNotice(int32_t nTextIndex, bool bQueue) {
  ShowNotice(nTextIndex, CPoint2i(50, 50), false, bQueue);
  // The new notice is reached through where it was put: a queued one is the last in the queue, an
  // immediate one is the child dialog. This must follow ShowNotice directly, before another dialog
  // can take that place.
  CDDDialog* pNotice = bQueue ? (m_qPendingDialogs.m_lstDialogs.empty() ? nullptr : m_qPendingDialogs.m_lstDialogs.back())
                              : GetChildDialog();
  if (pNotice) pNotice->m_nID = kTitleNoticeRequest;
}
