/*
 * Builds a yes/no question around a portrait and leaves the answer in m_bYes. Each constructor
 * stores its options and then runs one layout method, which assembles the dialog from the Add
 * helpers. The helpers share state, so their order counts: the background comes before the message
 * that is wrapped to its size, the button positions before AddButtons, and the portrait before the
 * status icons that look it up by id. SpecificHandleMessage turns keys and clicks into an answer
 * and raises m_bCloseRequested; it does not act on the answer itself.
 */
#include "dialogs/DDDlgConfirmWithPortrait.h"

#include <algorithm>
#include <string>

#include "campaign/Castle.h"
#include "dialogs/DDDlgConfirm.h"
#include "dialogs/DialogParts.h"
#include "engine2d/scene/DDBkgnd.h"
#include "engine2d/text/FontManager.h"
#include "engine2d/text/TextFitting.h"
#include "nations/Nation.h"
#include "persons/Person.h"
#include "persons/PersonIcons.h"
#include "persons/PersonList.h"
#include "shell/FileDefs.h"
#include "shell/GameFlags.h"
#include "shell/NameLookup.h"

namespace {

// AddStatusIcons finds the portrait by this id, so AddPortrait must create it under the same one.
// Ids 0 and 1 belong to the two buttons.
constexpr int32_t kPortraitID = 2;

}  // namespace

CDDDlgConfirmWithPortrait::CDDDlgConfirmWithPortrait(
    CPerson* pPerson, CPoint2i ptPosition, CPoint2i ptPortrait, const char* pszBackground,
    CPoint2i ptMessage, CPoint2i ptOK, CPoint2i ptCancel, const char* pszTag, int32_t nContext,
    int32_t nCost, uint32_t dwStyle, bool bRollover, bool bMediumPortrait, bool bStatusIcons)
    : CDDDialog(ptPosition, DIALOG_TYPE_CONFIRM_WITH_PORTRAIT, false),
      m_pPerson(pPerson),
      m_nContext(nContext),
      m_dwStyle(dwStyle),
      m_bRollover(bRollover),
      m_bMediumPortrait(bMediumPortrait) {
  // The layouts are virtual, but a call from a constructor runs this class's version even if a
  // derived class overrides it. The members above must be set first because the layout reads them.
  LayoutPersonWithCost(pszBackground, ptPortrait, ptMessage, ptOK, ptCancel, pszTag, bStatusIcons,
                       nCost);
}

CDDDlgConfirmWithPortrait::CDDDlgConfirmWithPortrait(
    CPerson* pPerson, CPoint2i ptPosition, CPoint2i ptPortrait, const char* pszBackground,
    CPoint2i ptMessage, CPoint2i ptOK, CPoint2i ptCancel, const char* pszTag, int32_t nContext,
    uint32_t dwStyle, bool bRollover, bool bMediumPortrait, bool bStatusIcons)
    : CDDDialog(ptPosition, DIALOG_TYPE_CONFIRM_WITH_PORTRAIT, false),
      m_pPerson(pPerson),
      m_nContext(nContext),
      m_dwStyle(dwStyle),
      m_bRollover(bRollover),
      m_bMediumPortrait(bMediumPortrait) {
  LayoutPerson(pszBackground, ptPortrait, ptMessage, ptOK, ptCancel, pszTag, bStatusIcons);
}

// Leaves m_pPerson and m_pTarget at their null defaults, so a person's portrait, status icons and
// target panel have nothing to work from; the picture is placed directly by the layout.
CDDDlgConfirmWithPortrait::CDDDlgConfirmWithPortrait(
    const char* pszPicture, const char* pszBackground, const char* pszItemPicture,
    const char* pszTag, const char* pszItemTag, CPoint2i ptPosition, CPoint2i ptMessage,
    CPoint2i ptPicture, CPoint2i ptItem, CPoint2i ptOK, CPoint2i ptCancel, int32_t nContext,
    uint32_t dwStyle, bool bRollover)
    : CDDDialog(ptPosition, DIALOG_TYPE_CONFIRM_WITH_PORTRAIT, false),
      m_nContext(nContext),
      m_dwStyle(dwStyle),
      m_bRollover(bRollover),
      m_bMediumPortrait(true) {
  LayoutPictureWithItem(pszPicture, pszBackground, pszItemPicture, ptPicture, ptItem, ptMessage,
                        ptOK, ptCancel, pszTag, pszItemTag);
}

// m_pTarget has to be set before the layout runs, since AddTargetPanel takes it from the member
// and adds nothing when it is null.
CDDDlgConfirmWithPortrait::CDDDlgConfirmWithPortrait(
    CPerson* pPerson, CPoint2i ptPosition, CPoint2i ptPortrait, CPoint2i ptItem,
    const char* pszItemPicture, const char* pszBackground, CPoint2i ptMessage, CPoint2i ptOK,
    CPoint2i ptCancel, const char* pszTag, const char* pszItemTag, int32_t nContext,
    uint32_t dwStyle, bool bRollover, bool bMediumPortrait, bool bStatusIcons, CPerson* pTarget,
    CPoint2i ptTargetPortrait)
    : CDDDialog(ptPosition, DIALOG_TYPE_CONFIRM_WITH_PORTRAIT, false),
      m_pPerson(pPerson),
      m_nContext(nContext),
      m_pTarget(pTarget),
      m_dwStyle(dwStyle),
      m_bRollover(bRollover),
      m_bMediumPortrait(bMediumPortrait) {
  LayoutPersonWithItemAndTarget(pszBackground, pszItemPicture, ptPortrait, ptItem, ptTargetPortrait,
                                ptMessage, ptOK, ptCancel, pszTag, pszItemTag, bStatusIcons);
}

// ---- pieces ----

void CDDDlgConfirmWithPortrait::AddButtons(bool bStdLabels) {
  const std::string strOK = FILE_AddVariantFolder("images\\wrld\\wrld_btn_ok_small.BMP");
  const std::string strCancel = FILE_AddVariantFolder("images\\wrld\\wrld_btn_cancel_small.BMP");
  // The loop index doubles as the button's id: 0 is the yes/ok button and 1 the no/cancel button,
  // which is how SpecificHandleMessage finds them again. Both are created whatever m_dwStyle says;
  // the style selects just their labels.
  CDDCmdBtn* apButtons[2] = {};
  for (int32_t i = 0; i < 2; ++i) {
    const std::string& strPath = i == 0 ? strOK : strCancel;
    const CPoint2i pt = i == 0 ? m_ptOK : m_ptCancel;
    apButtons[i] = m_bRollover ? NewRolloverCmb3(strPath.c_str(), i, i, pt.m_nX, pt.m_nY, 1, true,
                                                 false, CPoint2i(0, 0))
                               : NewCmb3(strPath.c_str(), i, i, pt.m_nX, pt.m_nY, 1, true);
  }
  const CPoint2i ptOffset(0, 3);
  // Yes is tested before ok, so a style with both flags shows yes. With neither flag the button
  // stays without a label.
  if (m_dwStyle & CONFIRM_LABEL_YES)
    DLG_SetButtonLabel(apButtons[0], DLG_GetButtonLabelTag(EButtonLabel::Yes, bStdLabels), 3,
                       ptOffset);
  else if (m_dwStyle & CONFIRM_LABEL_OK)
    DLG_SetButtonLabel(apButtons[0], DLG_GetButtonLabelTag(EButtonLabel::Ok, bStdLabels), 3,
                       ptOffset);
  // The same rule for the second button: no wins over cancel.
  if (m_dwStyle & CONFIRM_LABEL_NO)
    DLG_SetButtonLabel(apButtons[1], DLG_GetButtonLabelTag(EButtonLabel::No, bStdLabels), 4,
                       ptOffset);
  else if (m_dwStyle & CONFIRM_LABEL_CANCEL)
    DLG_SetButtonLabel(apButtons[1], DLG_GetButtonLabelTag(EButtonLabel::Cancel, bStdLabels), 4,
                       ptOffset);
}

void CDDDlgConfirmWithPortrait::AddMessage(const char* pszTag, CPoint2i ptMessage) {
  // An unknown tag leaves the dialog without a message instead of failing.
  const CTextBlock* pTemplate = DLG_GetTextBlockByTag(pszTag);
  if (!pTemplate) return;
  // The message takes text block id 0. The other pieces use 1 and 2 for the cost, 5 for the item
  // and 6 to 10 for the target panel, so a new block needs an id outside these.
  CTextBlock* pBlock = NewTextBlockLike(0, pTemplate, ptMessage);
  if (m_pBackground) {
    // The text may run from its own corner to 125 pixels short of the background's far edges. On a
    // background 600 wide, a message at x 50 gets 600 - 125 - 50 = 425 pixels. Without a
    // background the block keeps its size and is not wrapped here.
    pBlock->m_nWidth = m_pBackground->GetWidth() - 125 - ptMessage.m_nX;
    pBlock->m_nHeight = m_pBackground->GetHeight() - 125 - ptMessage.m_nY;
    WrapTextBlock(pBlock, true);
  }
}

void CDDDlgConfirmWithPortrait::AddPortrait(CPoint2i ptPortrait) {
  // With no person there is no portrait sprite, and AddStatusIcons then returns early as well.
  if (!m_pPerson) return;
  if (m_bMediumPortrait) {
    // The medium picture's name is derived from the person's portrait file and carries the full
    // display name. The other branch uses the portrait file as it is, with the short name.
    const std::string strPath =
        DLG_PortraitOfSize(m_pPerson->GetPortraitFileName(), "%sMedium.bmp");
    NewSprite3WithText(strPath.c_str(), m_pPerson->GetDisplayName(), kPortraitID, kPortraitID, 30,
                       1, 1, ptPortrait.m_nX, ptPortrait.m_nY, -1, false, CPoint2i(-1, -1), true);
  } else {
    const std::string strPath = m_pPerson->GetPortraitFileName();
    NewSprite3WithText(strPath.c_str(), m_pPerson->GetShortDisplayName(), kPortraitID, kPortraitID,
                       30, 1, 1, ptPortrait.m_nX, ptPortrait.m_nY, -1, false, CPoint2i(-1, -1),
                       true);
  }
}

void CDDDlgConfirmWithPortrait::AddStatusIcons(bool bUnitTypesInOzul) {
  // The icons are built on the portrait sprite, so this must run after AddPortrait.
  CDDSprite* pPortrait = GetSprite(kPortraitID);
  if (!m_pPerson || !pPortrait) return;
  const EGameVariant variant = GAME_GetVariant();
  // Pemra uses the unit-type sheet in both person layouts. Ozul does so only when the caller asks:
  // LayoutPerson passes false and the layout with an item passes true.
  const bool bUnitTypes =
      variant == EGameVariant::Pemra || (bUnitTypesInOzul && variant == EGameVariant::Ozul);
  auto path = [](const char* psz) { return std::string(FILE_AddVariantFolder(psz)); };
  // The image set numbers are reused below as sprite ids, and sets 6 to 9 must match the values
  // nFamily can take.
  NewImageSet(path("images\\cmn\\cmn_icon_GoldRewardStar.bmp").c_str(), 4, 5, 1, true);
  NewImageSet(path("images\\cmn\\cmn_icon_JobType.bmp").c_str(), 5, 1, 15, false);
  if (bUnitTypes)
    NewImageSet(path("images\\cmn\\cmn_unit_types.bmp").c_str(), 3, 5, 4, true);
  else
    NewImageSet(path("images\\cmn\\cmn_icon_DivType.bmp").c_str(), 3, 5, 5, true);
  NewImageSet(path("images\\cmn\\cmn_icon_bigPortraitStatus.bmp").c_str(), 10, 20, 5, true);
  NewImageSet(path("images\\cmn\\cmn_icon_bigRuler.bmp").c_str(), 6, 1, 1, true);
  NewImageSet(path("images\\cmn\\cmn_icon_bigSpouse.bmp").c_str(), 7, 1, 1, true);
  NewImageSet(path("images\\cmn\\cmn_icon_bigChild.bmp").c_str(), 8, 1, 1, true);
  NewImageSet(path("images\\cmn\\cmn_icon_bigOtherRoyalFamilyMember.bmp").c_str(), 9, 1, 1, true);

  // Reward levels start at 1 and sheet rows at 0, and the sheet has five rows. Level 1 shows row
  // 0, level 7 is capped to 5 and shows row 4, and level 0 gets no star.
  const int32_t nLevel = m_pPerson->m_reward.m_nRewardLevel;
  if (nLevel > 0)
    if (CDDSprite* pStar = NewSprite2(pPortrait, GetImageSet(4), 4, 5, 53, 1))
      pStar->SetRow(std::min(nLevel, 5) - 1);

  // Holds the image set of the family icon: 6 ruler, 7 spouse, 8 child, 9 other relative, -1 none.
  // The ruler is recognised by job flag, before the nation is consulted.
  int32_t nFamily = -1;
  if (m_pPerson->m_dwJobFlag == PERSON_JOB_RULER) {
    nFamily = 6;
  } else if (const CNation* pNation = m_pPerson->GetNation()) {
    CPersonList family;
    pNation->GetRulersFamily(family);
    if (family.FindById(m_pPerson->m_nID)) {
      const CPerson* pRuler = pNation->GetRuler(false);
      // A nation may have relatives listed but no ruler at the moment; they then count as other
      // family, because spouse and child can't be decided without one. The spouse test comes
      // before the child test.
      if (!pRuler)
        nFamily = 9;
      else if (pRuler->m_nSpouseID == m_pPerson->m_nID)
        nFamily = 7;
      else if (m_pPerson->IsChildOf(pRuler->m_nID))
        nFamily = 8;
      else
        nFamily = 9;
    }
  }
  if (nFamily != -1) {
    // A sprite that already has this id is reused, so no second icon is stacked on it. Its
    // visibility is copied from the portrait.
    CDDSprite* pIcon = GetSprite(nFamily);
    if (!pIcon) pIcon = NewSprite2(pPortrait, GetImageSet(nFamily), nFamily, 2, 2, 1);
    if (pIcon) pIcon->SetVisible(pPortrait->IsVisible());
  }

  if (m_pPerson->HasOwnTroops()) {
    // The icon's place depends on the variant: (2, 107) for Pemra and Ozul, (1, 105) for Brask,
    // and (-10, -23) for the rest.
    CPoint2i pt(-10, -23);
    if (variant == EGameVariant::Pemra || variant == EGameVariant::Ozul)
      pt = CPoint2i(2, 107);
    else if (variant == EGameVariant::Brask)
      pt = CPoint2i(1, 105);
    if (CDDSprite* pUnit = NewSprite2(pPortrait, GetImageSet(3), 3, pt.m_nX, pt.m_nY, 1)) {
      // The cell packs a sheet position: x is the column and y the row, chosen from the troop type
      // and the person's skill with it.
      const CPoint2i cell = GAME_GetAbilityIconCell(
          m_pPerson->m_nTroopType, m_pPerson->GetUnitSkill(m_pPerson->m_nTroopType));
      pUnit->SetColumn(cell.m_nX);
      pUnit->SetRow(cell.m_nY);
    }
  }
}

void CDDDlgConfirmWithPortrait::AddItem(const char* pszItemPicture, const char* pszItemTag,
                                        CPoint2i ptItem) {
  // Without a picture nothing is added, not even the item's text.
  if (!pszItemPicture) return;
  CDDSprite* pItem = NewSprite3(pszItemPicture, 11, 11, 1, 1, ptItem.m_nX, ptItem.m_nY, 100, true);
  const CTextBlock* pTemplate = DLG_GetTextBlockByTag(pszItemTag);
  if (!pTemplate) return;
  // The text starts 36 pixels right of and 10 below the item's corner, so an item at (100, 200)
  // has its text at (136, 210). Taking 45 from the item's width leaves a margin of 9 on the right.
  CTextBlock* pText = NewTextBlockLike(5, pTemplate, ptItem + CPoint2i(36, 10));
  if (pItem) {
    pText->m_nWidth = pItem->m_nWidth - 45;
    pText->m_nHeight = pItem->m_nHeight;
    pText->m_nZ = DLG_TOP_Z;
    WrapTextBlock(pText, true);
  }
}

void CDDDlgConfirmWithPortrait::AddTargetPanel(CPoint2i ptTargetPortrait) {
  if (!m_pTarget) return;
  // Everything in the panel except the portrait is placed from this corner, so moving it moves the
  // lot: the name row lands at (434, 229) and the castle row 20 lower at (434, 249). The
  // portrait's place comes from the caller and must be changed along with it.
  const CPoint2i o(244, 144);
  NewSprite3(FILE_AddVariantFolder("images\\cmn\\cmn_target_panel.BMP").c_str(), 14, 14, 1, 1, o.m_nX,
             o.m_nY, 1, true);
  // Raises the label to DLG_TOP_Z so that the panel picture, placed at depth 1, doesn't cover it.
  auto label = [&](int32_t nID, const char* pszTag, CPoint2i pt) {
    NewTextBlockLike(nID, DLG_GetTextBlockByTag(pszTag), pt)->m_nZ = DLG_TOP_Z;
  };
  const CPoint2i ptName = o + CPoint2i(190, 85);
  const CPoint2i ptCastle = ptName + CPoint2i(0, 20);
  label(6, "LOCALTEXT_STD_PALACE_DIPLOMACYMODE_MESSENGER_ACTION_CONFIRM_TARGET_LABEL",
        o + CPoint2i(70, 48));
  label(7, "LOCALTEXT_STD_PALACE_DIPLOMACYMODE_MESSENGER_ACTION_CONFIRM_TARGET_NAME_LABEL", ptName);
  NewTextBlock(8, 0, m_pTarget->GetShortDisplayName(), ptName + CPoint2i(70, 0))->m_nZ = DLG_TOP_Z;
  const std::string strSmall = DLG_PortraitOfSize(m_pTarget->GetPortraitFileName(), "%sSmall.bmp");
  NewSprite3(strSmall.c_str(), 12, 12, 1, 1, ptTargetPortrait.m_nX, ptTargetPortrait.m_nY, -1,
             false);
  label(9, "LOCALTEXT_STD_PALACE_DIPLOMACYMODE_MESSENGER_ACTION_CONFIRM_TARGET_CASTLE_LABEL",
        ptCastle);
  const CCastle* pCastle = m_pTarget->GetBaseCastle();
  // A target without a base castle, or a city without a text, gets an empty value; the castle
  // label stays.
  const CTextBlock* pCity =
      pCastle ? DLG_GetTextBlock(GAME_GetCityDisplayName(pCastle->GetName())) : nullptr;
  NewTextBlock(10, 0, pCity ? pCity->GetText() : u"", ptCastle + CPoint2i(70, 0))->m_nZ = DLG_TOP_Z;
}

// ---- layouts ----

int CDDDlgConfirmWithPortrait::LayoutPerson(const char* pszBackground, CPoint2i ptPortrait,
                                            CPoint2i ptMessage, CPoint2i ptOK, CPoint2i ptCancel,
                                            const char* pszTag, bool bStatusIcons) {
  // The background comes first because AddMessage measures it to wrap the text.
  NewBackground(pszBackground);
  // AddButtons takes its positions from these members, so they are stored before the call.
  m_ptOK = ptOK;
  m_ptCancel = ptCancel;
  AddButtons(false);
  AddMessage(pszTag, ptMessage);
  if (m_bMediumPortrait) DLG_AddStampIcon(this, 13, 13);
  AddPortrait(ptPortrait);
  // Must follow AddPortrait, whose sprite the icons are attached to.
  if (bStatusIcons) AddStatusIcons(false);
  return 0;
}

int CDDDlgConfirmWithPortrait::LayoutPersonWithCost(const char* pszBackground, CPoint2i ptPortrait,
                                                    CPoint2i ptMessage, CPoint2i ptOK,
                                                    CPoint2i ptCancel, const char* pszTag,
                                                    bool bStatusIcons, int32_t nCost) {
  LayoutPerson(pszBackground, ptPortrait, ptMessage, ptOK, ptCancel, pszTag, bStatusIcons);
  // Only -1 means no cost line; a cost of 0 is shown as a number.
  if (nCost == -1) return 0;
  CTextBlock* pLabel = NewTextBlockLike(
      1, DLG_GetTextBlockByTag("LOCALTEXT_Irda_PALACE_ASSIGN_GOVERNOR_CONFIRM_COST_LABEL"),
      CPoint2i(150, 125));
  // The label's width is measured in its own font, so the number follows it in any language. A
  // label 80 pixels wide puts the number at x 150 + 80 + 5 = 235.
  const int nWidth =
      GAME_GetStringSize(pLabel->GetText(), FindOrLoadFont(g_FontManager, pLabel->m_nFontID), 0)
          .m_nCX;
  NewTextBlock(2, 28, DLG_Decimal(nCost).c_str(), CPoint2i(150 + nWidth + 5, 125));
  return 0;
}

int CDDDlgConfirmWithPortrait::LayoutPictureWithItem(const char* pszPicture,
                                                     const char* pszBackground,
                                                     const char* pszItemPicture, CPoint2i ptPicture,
                                                     CPoint2i ptItem, CPoint2i ptMessage,
                                                     CPoint2i ptOK, CPoint2i ptCancel,
                                                     const char* pszTag, const char* pszItemTag) {
  NewBackground(pszBackground);
  m_ptOK = ptOK;
  m_ptCancel = ptCancel;
  // This layout asks for the standard button labels; the layouts with a person pass false.
  AddButtons(true);
  AddMessage(pszTag, ptMessage);
  NewSprite3WithText(pszPicture, u"", kPortraitID, kPortraitID, 30, 1, 1, ptPicture.m_nX,
                     ptPicture.m_nY, -1, false, CPoint2i(-1, -1), false);
  AddItem(pszItemPicture, pszItemTag, ptItem);
  return 0;
}

int CDDDlgConfirmWithPortrait::LayoutPersonWithItemAndTarget(
    const char* pszBackground, const char* pszItemPicture, CPoint2i ptPortrait, CPoint2i ptItem,
    CPoint2i ptTargetPortrait, CPoint2i ptMessage, CPoint2i ptOK, CPoint2i ptCancel,
    const char* pszTag, const char* pszItemTag, bool bStatusIcons) {
  NewBackground(pszBackground);
  DLG_AddStampIcon(this, 13, 13);
  AddMessage(pszTag, ptMessage);
  AddPortrait(ptPortrait);
  AddItem(pszItemPicture, pszItemTag, ptItem);
  if (bStatusIcons) AddStatusIcons(true);
  AddTargetPanel(ptTargetPortrait);
  // The buttons are added last here, which works because both positions are stored just before the
  // call.
  m_ptOK = ptOK;
  m_ptCancel = ptCancel;
  AddButtons(false);
  return 0;
}

// ---- messages ----

int CDDDlgConfirmWithPortrait::SpecificHandleMessage(plat::HWND hwnd, UINT nMessage, WPARAM wParam,
                                                     LPARAM lParam, bool* pbPass) {
  if (pbPass) *pbPass = false;
  const CPoint2i pt = DLG_MousePoint(lParam);
  // The flag is checked before the cast, so an id that is missing or belongs to another kind of
  // sprite gives null.
  auto button = [&](int32_t nID) -> CDDCmdBtn* {
    CDDSprite* p = GetSprite(nID);
    return p && (p->m_dwFlags & RF_CMDBTN) ? static_cast<CDDCmdBtn*>(p) : nullptr;
  };
  if (nMessage == plat::WM_CHAR) {
    // Y and N answer at once in either case. Other characters leave the answer and the dialog as
    // they are.
    const int ch = static_cast<int>(wParam & 0xFF);
    if (ch == 'Y' || ch == 'y' || ch == 'N' || ch == 'n') {
      m_bYes = ch == 'Y' || ch == 'y';
      m_bCloseRequested = true;
    }
  } else if (nMessage == plat::WM_LBUTTONDOWN) {
    // Pressing only shows the button down; the answer waits for the release.
    CDDSprite* pSprite = GetSpriteAtPoint(pt, false, false, false);
    if (pSprite && (pSprite->m_dwFlags & RF_CMDBTN))
      static_cast<CDDCmdBtn*>(pSprite)->SetPressed(true);
  } else if (nMessage == plat::WM_LBUTTONUP) {
    CDDCmdBtn* pYes = button(0);
    CDDCmdBtn* pNo = button(1);
    if (pYes && pYes->IsPressed()) {
      // The hit is taken before the button is lifted, and the answer counts only if the pointer is
      // still on the pressed button. With yes pressed, a release over no just lifts yes and the
      // question stays open.
      const bool bHit = pYes->HitTest(pt, false, false, false);
      pYes->SetPressed(false);
      if (bHit) {
        m_bYes = true;
        m_bCloseRequested = true;
      }
    } else if (pNo && pNo->IsPressed()) {
      const bool bHit = pNo->HitTest(pt, false, false, false);
      pNo->SetPressed(false);
      if (bHit) {
        // False is also the member's starting value, so a dialog closed without an answer reads as
        // no.
        m_bYes = false;
        m_bCloseRequested = true;
      }
    }
  }
  return CDDDialog::SpecificHandleMessage(hwnd, nMessage, wParam, lParam, pbPass);
}
