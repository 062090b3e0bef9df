// The info pop-up that describes the castle under the mouse (owner, city, governor, supplies,
// troops and the owner's opinion of the nation the page looks at, by reason), and the three
// small panels of the selected castle, its governor and the one selected world army.
#include <algorithm>
#include <cstdio>
#include <string>

#include "campaign/CampaignData.h"
#include "campaign/Castle.h"
#include "dialogs/DialogParts.h"
#include "engine2d/scene/TextBlock.h"
#include "engine2d/text/TextFitting.h"
#include "nations/CauseEffectList.h"
#include "nations/Nation.h"
#include "nations/NationalIntelligence.h"
#include "nations/WorldArmy.h"
#include "palace/DDDlgPalace.h"
#include "palace/DDDlgPalaceText.h"
#include "persons/Person.h"
#include "shell/FileDefs.h"
#include "shell/GameFlags.h"
#include "shell/NameLookup.h"

namespace {

using palace_text::SetHidden;
using palace_text::Widen;
std::u16string Number(const char* pszFormat, int32_t n) { return palace_text::Format(pszFormat, n); }

// Offset from the dialog's top left corner; ShowCastleInfoPopup adds m_rect to it to get the
// absolute position.
const CPoint2i kInfoPopupOrigin(30, 209);

// The five rows: label sprite 9816823 + 2k, value sprite 9816824 + 2k; their texts.
constexpr int32_t kRowLabelSprite = 9816823;
// The five label texts take 3091525 to 3091529 and the value texts start right after them at
// 3091530, so a sixth row would run into the values' ids.
constexpr int32_t kRowLabelText = 3091525;
constexpr int32_t kRowValueText = 3091530;
// The row number also picks the label text (6698 + row), the vertical place and the text format,
// so changing this order means changing those too.
constexpr int32_t kRowOwner = 0, kRowCity = 1, kRowGovernor = 2, kRowSupplies = 3, kRowTroops = 4;
// The opinion block: sprites 9816833 ... 9816860 with texts 3091535 ... 3091562.
constexpr int32_t kOpinionFirst = 9816833;
constexpr int32_t kOpinionLast = 9816860;
// Adding this to an opinion sprite's id gives the id of its text: 9816840 becomes 3091542. Both
// number ranges must keep the same order.
constexpr int32_t kOpinionTextOffset = 3091535 - 9816833;
// The two flags have ids outside the opinion block, so a loop over the block does not reach them
// and they are shown and hidden one by one.
constexpr int32_t kFlagOwner = 10228083;
constexpr int32_t kFlagSelected = 10228084;
constexpr int32_t kMiniFlagSets = 256800;

// The kind masks of the eleven reason rows; row k's value sprite is 9816840 + 2k.
constexpr uint32_t kReasonMasks[11] = {0x4000, 0x200,    0x8,      0x40,     0x80, 0x200034,
                                       0x400000, 0x110001, 0xE2002, 0x809C00, 0x100};
// Runs parallel to kReasonMasks: row 0 pairs mask 0x4000 with text 7675. The text numbers are out
// of sequence, so reorder both arrays together.
constexpr int32_t kReasonLabelIndex[11] = {7675, 7665, 7666, 7668, 7669, 7670,
                                           7667, 7671, 7673, 7672, 7674};

}  // namespace

// Adds up the owner's recorded changes of opinion about one other nation whose cause shares a bit
// with the mask. The masks in kReasonMasks have no bit in common, so a record with a single cause
// bit counts in one row; a record with bits from two masks would count in both. Without an owner
// the sum is 0.
int32_t CDDDlgPalace::SumOpinionReason(const CNation* pOwner, int32_t nOtherID, uint32_t dwMask) {
  if (!pOwner) return 0;
  int64_t nSum = 0;
  for (const CCauseEffect* p : pOwner->m_history.m_listCauseEffects.m_lstRecords)
    if (p && (static_cast<uint32_t>(p->m_nCause) & dwMask) && p->m_nOtherNationID == nOtherID)
      nSum += p->m_nDelta;
  // The sum is built in 64 bits and limited here, so a long history ends at the int32 bounds
  // instead of wrapping to the other sign.
  return static_cast<int32_t>(std::clamp<int64_t>(nSum, INT32_MIN, INT32_MAX));
}

void CDDDlgPalace::OnMapMouseMove(uint32_t, const CPoint2i& pt) { UpdateHoverInfo(pt); }

// Chooses the castle to describe in three steps: the one whose sprite is under the mouse, then on
// the foreign page the selected one, then the capital. It redraws when that choice differs from
// m_nHoverCastleID, so a change that leaves the castle the same brings no redraw from here.
void CDDDlgPalace::UpdateHoverInfo(const CPoint2i& pt) {
  CCampaignData* pCampaign = Campaign();
  if (!pCampaign) return;
  const CDDSprite* pSprite = GetSpriteAtPoint(pt, true, false, false);
  // Column 2 is the pressed picture of a button, and the button's state is read from it. A missing
  // sprite counts as not pressed.
  auto pressed = [this](int32_t nID) {
    const CDDSprite* p = GetSprite(nID);
    return p && p->GetColumn() == 2;
  };
  const bool bTreaty = pressed(PALACE_BTN_TREATY);
  const bool bFriendliness = pressed(PALACE_BTN_FRIENDLINESS);
  const bool bTrade = pressed(PALACE_BTN_TRADE);
  CCastle* pCastle = nullptr;
  if (pSprite) {
    // A castle's flag and its tiny governor portrait have the id base plus castle id, so
    // subtracting the base gives the castle. Results outside 0 to 500 belong to other sprites and
    // are dropped.
    for (int32_t nBase : {PALACE_BASE_CASTLE_FLAG, PALACE_BASE_GOVERNOR_TINY}) {
      const int32_t nID = pSprite->m_nID - nBase;
      if (nID >= 0 && nID <= 500 && !pCastle) pCastle = pCampaign->m_castleList.FindByID(nID);
    }
  }
  if (!pCastle && GetActiveModeTab() == PALACE_TAB_FOREIGN)
    pCastle = pCampaign->m_castleList.FindByID(m_nSelectedCastleID);
  if (!pCastle) pCastle = m_pCapitalCastle;
  // Mouse moves come in quick succession; leaving here keeps the masks and the texts from being
  // rebuilt for a castle that is already shown.
  if (!pCastle || pCastle->m_nID == m_nHoverCastleID) return;
  ShowCastlePanel(false);
  ShowGovernorPanel(false);
  m_nHoverCastleID = pCastle->m_nID;
  // One call serves both buttons. The second argument selects friendliness, which therefore wins
  // if both show pressed.
  if (bTreaty || bFriendliness) PaintTreatyMask(pCastle->GetNationID(), bFriendliness);
  if (bTrade) PaintTradeMask();
  ShowCastleInfoPopup(pCastle, kInfoPopupOrigin);
}

// Places and fills the pop-up for one castle. Texts are looked up by id and made when absent, so
// later calls reuse them and change their content. The opinion block depends on the owner and on
// the nation selected on the page.
void CDDDlgPalace::ShowCastleInfoPopup(CCastle* pCastle, const CPoint2i& ptOrigin) {
  CCampaignData* pCampaign = Campaign();
  if (!pCastle || !pCampaign) return;
  CNation* pOwner = pCastle->m_pNation;
  // The big flag's image set is 256295 plus the nation's id. If that set is not loaded the sprite
  // keeps its present picture.
  if (CDDSprite* pBigFlag = GetSprite(PALACE_SPRITE_BIG_FLAG); pBigFlag && pOwner)
    if (CDDImageSet* pSet = GetImageSet(256295 + pOwner->m_nID)) pBigFlag->m_pImageSet = pSet;
  CDDSprite* pBackground = GetSprite(PALACE_SPRITE_INFO_POPUP);
  if (pBackground) pBackground->SetPosition(ptOrigin.m_nX + m_rect.m_nLeft, ptOrigin.m_nY + m_rect.m_nTop, false);
  // The rows' labels and values sit on the pop-up; they are made the first time they are needed.
  const int32_t x0 = m_rect.m_nLeft + ptOrigin.m_nX, y0 = m_rect.m_nTop + ptOrigin.m_nY;
  // Rows are 19 pixels apart: row 3 stands at y0 + 10 + 57 = y0 + 67. The place is set on each
  // call, so the rows follow ptOrigin.
  for (int32_t k = 0; k < 5; ++k) {
    CTextBlock* pLabel = GetTextBlock(kRowLabelText + k);
    if (!pLabel) pLabel = NewTextBlockLike(kRowLabelText + k, TextOfIndex(6698 + k), CPoint2i(0, 0));
    // Above the pop-up's picture: drawn beneath it the rows were hidden by the box they fill.
    const int32_t nAbove = pBackground ? pBackground->m_nZ + 1 : 0;
    if (pLabel) {
      pLabel->m_nX = x0 + 20;
      pLabel->m_nY = y0 + 10 + 19 * k;
      // The layer is raised where needed and not lowered, so a text that already lies higher keeps
      // its layer.
      pLabel->m_nZ = std::max(pLabel->m_nZ, nAbove);
      SetHidden(pLabel, false);
    }
    if (CDDSprite* p = GetSprite(kRowLabelSprite + 2 * k)) p->SetVisible(true);
    CTextBlock* pValue = GetTextBlock(kRowValueText + k);
    if (!pValue) pValue = NewTextBlock(kRowValueText + k, k >= 3 ? 28 : 0, u"", CPoint2i(0, 0));
    if (pValue) {
      pValue->m_nX = x0 + 100;
      pValue->m_nY = y0 + 10 + 19 * k;
      pValue->m_nZ = std::max(pValue->m_nZ, nAbove);
    }
  }
  auto value = [this](int32_t nRow) { return GetTextBlock(kRowValueText + nRow); };
  // Sets a text, shrinks it to the width and shows it. A width of 0 means no fitting, and a
  // missing text block is skipped.
  auto setFitted = [](CTextBlock* p, const std::u16string& s, int nWidth) {
    if (!p) return;
    p->SetText(s.c_str());
    if (nWidth > 0) GAME_FitTextToWidth(p, nWidth, -1, 1);
    SetHidden(p, false);
  };

  // Owner: the nation's name text, else the name of its ruler.
  if (CTextBlock* p = value(kRowOwner); p && pOwner) {
    // A result below 1 means that the nation's name has no text of its own, and the ruler's name
    // is tried instead.
    const int32_t nText = GAME_GetNameTextId(pOwner->GetName().m_strText.c_str());
    const CTextBlock* pName = nText >= 1 ? TextOfIndex(nText) : nullptr;
    if (pName) {
      setFitted(p, pName->GetText(), 0);
    } else if (CPerson* pRuler = pOwner->GetRuler(false)) {
      setFitted(p, pRuler->GetDisplayName(), 90);
    }
  }
  // City.
  if (CTextBlock* p = value(kRowCity)) {
    // The city's display text is preferred; without one the castle's internal name is widened and
    // shown as it is.
    const CTextBlock* pName = TextOfIndex(GAME_GetCityDisplayName(pCastle->GetName()));
    setFitted(p, pName ? std::u16string(pName->GetText()) : Widen(pCastle->GetName().m_strText.c_str()), 0);
  }
  // Governor: the ruler governs the capital; a capital without ruler leaves the field as it was.
  if (CTextBlock* p = value(kRowGovernor)) {
    const bool bCapital = pCastle->IsCapital();
    CPerson* pGovernor = bCapital ? (pOwner ? pOwner->GetRuler(false) : nullptr) : pCastle->m_pGovernor;
    if (pGovernor) {
      setFitted(p, pGovernor->GetDisplayName(), 90);
    } else if (!bCapital) {
      const CTextBlock* pNone = DLG_GetTextBlockByTag("LOCALTEXT_STD_NONE");
      setFitted(p, pNone ? std::u16string(pNone->GetText()) : std::u16string(), 0);
    }
  }
  // Supplies and troops only for the player's own castles and those he may see into.
  const bool bVisible = (m_pPlayerNation && pOwner == m_pPlayerNation) ||
                        pCastle->IsInfoVisibleToNation(m_pPlayerNation);
  setFitted(value(kRowSupplies),
            bVisible ? Number("%d", pCastle->GetResourceAmount(5)) : u"????", 0);
  setFitted(value(kRowTroops), bVisible ? Number("%d", pCastle->GetTotalTroops(false)) : u"????", 0);

  // The opinion block towards the selected nation.
  CNation* pSelected = pCampaign->m_nationList.GetNationByID(m_nSelectedNationID);
  // Walks all 28 ids from kOpinionFirst to kOpinionLast and hides the sprite and the text of each.
  // Sprites that do not exist are skipped.
  auto hideBlock = [this]() {
    for (int32_t nID = kOpinionFirst; nID <= kOpinionLast; ++nID) {
      if (CDDSprite* p = GetSprite(nID)) p->SetVisible(false);
      SetHidden(GetTextBlock(nID + kOpinionTextOffset), true);
    }
  };
  // Switches a sprite together with its text, so the two parts of one entry cannot get out of
  // step.
  auto showOpinion = [this](int32_t nID, bool bShow) {
    if (CDDSprite* p = GetSprite(nID)) p->SetVisible(bShow);
    SetHidden(GetTextBlock(nID + kOpinionTextOffset), !bShow);
  };
  // A nation has no opinion of itself, so the block and both flags go when the castle belongs to
  // the selected nation.
  if (pOwner && pOwner == pSelected) {
    hideBlock();
    if (CDDSprite* p = GetSprite(kFlagOwner)) p->SetVisible(false);
    if (CDDSprite* p = GetSprite(kFlagSelected)) p->SetVisible(false);
  } else if (pOwner && !pSelected) {
    hideBlock();
  } else if (pOwner && pSelected) {
    const bool bPlayer = pSelected == m_pPlayerNation;
    // The block's texts, made on first use: the two captions, "towards us", ":" and the total,
    // the title and the eleven reasons.
    const int32_t bx = x0 + 730, by = y0 - 159;
    struct Line {
      int32_t nSprite;
      int32_t nIndex;  // -1 ":" , -2 empty number
      int32_t x;
      int32_t y;
    };
    const Line kLines[] = {{9816833, 8296, bx, by},        {9816834, 8297, bx + 120, by},
                           {9816836, 8298, bx + 200, by},  {9816835, -1, bx + 260, by},
                           {9816837, -2, bx + 270, by},    {9816838, 7679, x0 + 830, y0 - 121}};
    for (const Line& l : kLines) {
      const int32_t nText = l.nSprite + kOpinionTextOffset;
      // A text that exists is left alone, so these places are set once, when the text is made. The
      // colon is the exception and is moved further down on each call.
      if (GetTextBlock(nText)) continue;
      CTextBlock* p = l.nIndex >= 0 ? NewTextBlockLike(nText, TextOfIndex(l.nIndex), CPoint2i(0, 0))
                                    : NewTextBlock(nText, l.nIndex == -2 ? 28 : 0,
                                                   l.nIndex == -1 ? u":" : u"", CPoint2i(0, 0));
      if (p) {
        p->m_nX = l.x;
        p->m_nY = l.y;
      }
    }
    // Label and value ids alternate: row 3 has label sprite 9816845 and value sprite 9816846, with
    // the texts 3091547 and 3091548. The labels stand at x0 + 800 and the values at x0 + 935.
    for (int32_t k = 0; k < 11; ++k) {
      const int32_t nLabel = 9816839 + 2 * k + kOpinionTextOffset;
      if (!GetTextBlock(nLabel))
        if (CTextBlock* p = NewTextBlockLike(nLabel, TextOfIndex(kReasonLabelIndex[k]), CPoint2i(0, 0))) {
          p->m_nX = x0 + 800;
          p->m_nY = y0 - 102 + 19 * k;
        }
      if (!GetTextBlock(nLabel + 1))
        if (CTextBlock* p = NewTextBlock(nLabel + 1, 28, u"", CPoint2i(0, 0))) {
          p->m_nX = x0 + 935;
          p->m_nY = y0 - 102 + 19 * k;
        }
    }
    // The flags: the owner's, and the selected nation's when it is not the player's.
    auto miniFlag = [this](const CNation* pNation) -> CDDImageSet* {
      const int32_t nFlag = FlagNumber(pNation);
      // A set loaded earlier is found under its number, so the bitmap is read from disk once for
      // each flag.
      if (CDDImageSet* p = GetImageSet(kMiniFlagSets + nFlag)) return p;
      char szPath[128];
      // The flag number is padded to three digits, so flag 7 gives "NationFlag007Mini".
      std::snprintf(szPath, sizeof szPath, "images\\cmn\\nationflags\\cmn_btn_NationFlag%.3dMini.bmp", nFlag);
      return NewImageSet(FILE_AddVariantFolder(szPath).c_str(), kMiniFlagSets + nFlag, 1, 3, true);
    };
    // Puts a flag 5 pixels behind the caption nAfter. The captions must already exist, or a new
    // flag would land at (0, 0). Text positions include the dialog's corner while the position
    // passed for the sprite does not, hence the subtraction of m_rect. An existing flag keeps its
    // place and gets a new picture.
    auto placeFlag = [&](int32_t nFlagID, int32_t nAfter, const CNation* pNation) {
      CDDSprite* pFlag = GetSprite(nFlagID);
      CDDImageSet* pSet = miniFlag(pNation);
      if (!pFlag) {
        const CTextBlock* pText = GetTextBlock(nAfter + kOpinionTextOffset);
        const int32_t x = pText ? pText->m_nX + pText->m_nWidth + 5 - m_rect.m_nLeft : 0;
        const int32_t y = pText ? pText->m_nY - m_rect.m_nTop : 0;
        pFlag = NewSprite2(pSet, nFlagID, x, y, 1);
      } else if (pSet) {
        pFlag->m_pImageSet = pSet;
      }
      if (pFlag) pFlag->SetVisible(true);
    };
    placeFlag(kFlagOwner, 9816833, pOwner);
    if (!bPlayer) {
      placeFlag(kFlagSelected, 9816834, pSelected);
    } else if (CDDSprite* p = GetSprite(kFlagSelected)) {
      p->SetVisible(false);
    }
    showOpinion(9816833, true);
    showOpinion(9816834, true);
    // "Towards us" fits when the selected nation is the player's; for other nations the second
    // flag stands in its place.
    showOpinion(9816836, bPlayer);
    // The colon's distance from x0. For the player it follows "towards us"; otherwise it follows
    // the second caption with 24 pixels left for the flag. A caption at x0 + 850 that is 70 wide
    // gives 850 + 70 + 24 = 944.
    int32_t w = 0;
    if (bPlayer) {
      if (const CTextBlock* p = GetTextBlock(9816836 + kOpinionTextOffset)) w = p->m_nX - x0 + p->m_nWidth;
    } else if (const CTextBlock* p = GetTextBlock(9816834 + kOpinionTextOffset)) {
      w = p->m_nX - x0 + p->m_nWidth + 24;
    }
    if (CTextBlock* p = GetTextBlock(9816835 + kOpinionTextOffset)) p->m_nX = x0 + w;
    showOpinion(9816835, true);
    // The total is the friendship value itself and not the sum of the eleven rows, so the two need
    // not agree.
    if (CTextBlock* p = GetTextBlock(9816837 + kOpinionTextOffset))
      p->SetText(Number("%d", pOwner->GetFriendship(pSelected)).c_str());
    showOpinion(9816837, true);
    showOpinion(9816838, true);
    // The first reason's label is shown here because the loop below shows each row's value
    // together with the label of the next row.
    showOpinion(9816839, true);
    for (int32_t k = 0; k < 11; ++k) {
      const int32_t nSum = SumOpinionReason(pOwner, pSelected->m_nID, kReasonMasks[k]);
      const int32_t nValue = 9816840 + 2 * k;
      // Gives "+12", " 0" or "-5". The space before the zero stands where the other values have
      // their sign.
      if (CTextBlock* p = GetTextBlock(nValue + kOpinionTextOffset))
        p->SetText(Number(nSum > 0 ? "+%d" : nSum == 0 ? " %d" : "%d", nSum).c_str());
      showOpinion(nValue, true);
      // The last row has no successor: its next id, 9816861, lies past the end of the block.
      if (k < 10) showOpinion(nValue + 1, true);
    }
  }
  m_bShowInfoPopup = true;
}

// Hides the panel sprites of all castles first and then switches those of the selected one, so no
// earlier selection has to be remembered. With bShow false it serves as the way to clear the
// panel.
void CDDDlgPalace::ShowCastlePanel(bool bShow) {
  CCampaignData* pCampaign = Campaign();
  if (!pCampaign) return;
  CCastle* pCastle = pCampaign->m_castleList.FindByID(m_nSelectedCastleID);
  for (CCastle* p : pCampaign->m_castleList.m_lstCastles) {
    if (!p) continue;
    for (int32_t nBase : {1593711, 1594212, 567572})
      if (CDDSprite* s = GetSprite(nBase + p->m_nID)) s->SetVisible(false);
  }
  if (pCastle)
    for (int32_t nBase : {1593711, 1594212})
      if (CDDSprite* s = GetSprite(nBase + pCastle->m_nID)) s->SetVisible(bShow);
  CTextBlock* pTitle = GetTextBlock(10641);
  // The title is made when it is first to be shown; a call that hides the panel does not create
  // it.
  if (!pTitle && bShow && pCastle) pTitle = NewTextBlock(10641, 0, u"", CPoint2i(0, 0));
  if (pTitle) {
    if (bShow && pCastle) {
      const CTextBlock* pName = TextOfIndex(GAME_GetCityDisplayName(pCastle->GetName()));
      pTitle->SetText(pName ? pName->GetText() : u"");
      GAME_FitTextToWidth(pTitle, 140, -1, 1);
    }
    SetHidden(pTitle, !(bShow && pCastle));
  }
  if (!pCastle) return;
  CDDSprite* pPortrait = GetSprite(567572 + pCastle->m_nID);
  if (!pPortrait) return;
  // The same rule as in the pop-up: the ruler stands for the governor in the capital, and a
  // capital without owner or ruler has nobody.
  CPerson* pPerson = pCastle->IsCapital() ? (pCastle->m_pNation ? pCastle->m_pNation->GetRuler(false) : nullptr)
                                          : pCastle->m_pGovernor;
  // Picture and tag below are brought up to date even while the portrait is hidden.
  pPortrait->SetVisible(bShow && pPerson);
  if (pPerson) {
    if (CDDImageSet* pSet = GetImageSet(LoadMiniPortrait(pPerson))) pPortrait->m_pImageSet = pSet;
    DecorateMiniPortrait(pPortrait, pCastle->m_nID, pPerson, false);
    // The tag links the sprite to the person; OnRButtonDown reads it when the picture alone does
    // not identify anyone. Without a person it is set to -1, so no earlier one remains.
    TagSprite(pPortrait->m_nID, pPerson->m_nID);
  } else {
    if (CDDImageSet* pSet = GetImageSet(203110)) pPortrait->m_pImageSet = pSet;
    TagSprite(pPortrait->m_nID, -1);
  }
}

// Works like ShowCastlePanel with its own sprite ids, and adds the governor's loyalty, popularity
// and political skill. These rows need a selected castle with a governor or, in the capital, a
// ruler.
void CDDDlgPalace::ShowGovernorPanel(bool bShow) {
  CCampaignData* pCampaign = Campaign();
  if (!pCampaign) return;
  CCastle* pCastle = pCampaign->m_castleList.FindByID(m_nSelectedCastleID);
  CPerson* pGovernor = nullptr;
  if (pCastle)
    pGovernor = pCastle->IsCapital() ? (pCastle->m_pNation ? pCastle->m_pNation->GetRuler(false) : nullptr)
                                     : pCastle->m_pGovernor;
  for (CCastle* p : pCampaign->m_castleList.m_lstCastles) {
    if (!p) continue;
    for (int32_t nBase : {1594716, 1595217, 568073})
      if (CDDSprite* s = GetSprite(nBase + p->m_nID)) s->SetVisible(false);
  }
  if (pCastle)
    for (int32_t nBase : {1594716, 1595217})
      if (CDDSprite* s = GetSprite(nBase + pCastle->m_nID)) s->SetVisible(bShow);
  // Finds a text and makes it when bMake is set. A hiding call passes false and so creates
  // nothing.
  auto text = [this](int32_t nID, bool bMake) {
    CTextBlock* p = GetTextBlock(nID);
    if (!p && bMake) p = NewTextBlock(nID, nID == 10646 ? 0 : 28, u"", CPoint2i(0, 0));
    return p;
  };
  if (CTextBlock* pTitle = text(10646, bShow && pCastle)) {
    if (bShow && pCastle) {
      const CTextBlock* pName = TextOfIndex(GAME_GetCityDisplayName(pCastle->GetName()));
      pTitle->SetText(pName ? pName->GetText() : u"");
      GAME_FitTextToWidth(pTitle, 140, -1, 1);
    }
    SetHidden(pTitle, !bShow);
  }
  // These three sprites are shared by all castles, so they are not part of the loops over castle
  // ids.
  for (int32_t nID : {1594713, 1594714, 1594715})
    if (CDDSprite* p = GetSprite(nID)) p->SetVisible(bShow && pGovernor);
  const bool bRows = bShow && pCastle && pGovernor;
  if (CTextBlock* p = text(10647, bRows)) {
    // A ruler shows dashes in place of a loyalty. Numbers are padded to 18 characters: 85 becomes
    // sixteen spaces and "85".
    if (bRows) p->SetText(pGovernor->IsRuler() ? u"--" : Number("%18d", pGovernor->m_nLoyalty).c_str());
    SetHidden(p, !bRows);
  }
  if (CTextBlock* p = text(10648, bRows)) {
    if (bRows) p->SetText(Number("%18d", pGovernor->GetPopularity(false)).c_str());
    SetHidden(p, !bRows);
  }
  if (CTextBlock* p = text(10649, bRows)) {
    if (bRows) p->SetText(Number("%18d", pGovernor->GetPoliticalSkill(false, false)).c_str());
    SetHidden(p, !bRows);
  }
  if (!pCastle) return;
  if (CDDSprite* pPortrait = GetSprite(568073 + pCastle->m_nID)) {
    pPortrait->SetVisible(bShow && pGovernor);
    if (pGovernor) {
      if (CDDImageSet* pSet = GetImageSet(LoadMiniPortrait(pGovernor))) pPortrait->m_pImageSet = pSet;
      DecorateMiniPortrait(pPortrait, pCastle->m_nID, pGovernor, false);
      TagSprite(pPortrait->m_nID, pGovernor->m_nID);
    } else {
      if (CDDImageSet* pSet = GetImageSet(203110)) pPortrait->m_pImageSet = pSet;
      TagSprite(pPortrait->m_nID, -1);
    }
  }
}

// Shows the panel for exactly one selected army. With none or several selected, pArmy stays null
// and everything is hidden.
void CDDDlgPalace::ShowArmyPanel(bool bShow) {
  CCampaignData* pCampaign = Campaign();
  if (!pCampaign) return;
  for (CWorldArmy* p : pCampaign->m_worldArmyList.m_lstArmies) {
    if (!p) continue;
    for (int32_t nBase : {1595721, 1605722, 307566})
      if (CDDSprite* s = GetSprite(nBase + p->m_nID)) s->SetVisible(false);
  }
  // The count is tested before front() is called, because front() on an empty list is undefined.
  CWorldArmy* pArmy = m_lstSelectedArmyIDs.GetCount() == 1
                          ? pCampaign->m_worldArmyList.FindByID(m_lstSelectedArmyIDs.m_lstValues.front())
                          : nullptr;
  if (pArmy)
    for (int32_t nBase : {1595721, 1605722})
      if (CDDSprite* s = GetSprite(nBase + pArmy->m_nID)) s->SetVisible(bShow);
  auto text = [this](int32_t nID, bool bMake) {
    CTextBlock* p = GetTextBlock(nID);
    if (!p && bMake) p = NewTextBlock(nID, nID == 10651 ? 0 : 28, u"", CPoint2i(0, 0));
    return p;
  };
  if (CTextBlock* pTitle = text(10651, bShow && pArmy)) {
    if (bShow && pArmy && pArmy->m_pBaseCastle) {
      // The title names the city of the army's base castle, not the army.
      const CTextBlock* pName = TextOfIndex(GAME_GetCityDisplayName(pArmy->m_pBaseCastle->GetName()));
      pTitle->SetText(pName ? pName->GetText() : u"");
    }
    SetHidden(pTitle, !(bShow && pArmy));
  }
  for (int32_t nID : {1595718, 1595719, 1595720})
    if (CDDSprite* p = GetSprite(nID)) p->SetVisible(bShow && pArmy);
  const bool bRows = bShow && pArmy;
  const int32_t nTroops = pArmy ? pArmy->GetTroops(-1) : 0;
  // The supply ratio: the army's supplies over what its soldiers eat in a turn, at most 6.
  const double dRatio = nTroops > 0 ? std::min(6.0, static_cast<double>(pArmy->m_nSupplies) / nTroops) : 6.0;
  // The ratio is shown in hundredths, cut to a whole number: 2500 supplies for 1000 men give 250,
  // and 9000 are held at 600. The order matches the texts 10652 to 10654.
  const int32_t anValues[3] = {nTroops, pArmy ? pArmy->GetMorale() : 0, static_cast<int32_t>(dRatio * 100.0)};
  for (int32_t k = 0; k < 3; ++k)
    if (CTextBlock* p = text(10652 + k, bRows)) {
      if (bRows) p->SetText(Number("%18d", anValues[k]).c_str());
      SetHidden(p, !bRows);
    }
  if (!pArmy) return;
  if (CDDSprite* pPortrait = GetSprite(307566 + pArmy->m_nID)) {
    pPortrait->SetVisible(bShow);
    // The commander is looked up among the army's own persons; if he is not there, the portrait
    // gets set 203110 and the tag -1.
    CPerson* pCommander = pArmy->m_listPersons.FindById(pArmy->m_nCommanderID);
    if (pCommander) {
      if (CDDImageSet* pSet = GetImageSet(LoadMiniPortrait(pCommander))) pPortrait->m_pImageSet = pSet;
      DecorateMiniPortrait(pPortrait, pArmy->m_nID, pCommander, false);
      TagSprite(pPortrait->m_nID, pCommander->m_nID);
    } else {
      if (CDDImageSet* pSet = GetImageSet(203110)) pPortrait->m_pImageSet = pSet;
      TagSprite(pPortrait->m_nID, -1);
    }
  }
}
