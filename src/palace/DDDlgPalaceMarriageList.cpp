// The marriage page of Ulvo and Irda: the family of the player's ruler listed on the right (each
// row his name and tiny portrait, a married person's row faded with the spouse's portrait), the
// couple panel under it, and the drag of a family member onto a person of the person list, which
// runs the marriage checks. The person list of this page shows the selected nation's family.
#include <algorithm>
#include <string>
#include <vector>

#include "campaign/CampaignData.h"
#include "campaign/Castle.h"
#include "dialogs/DialogParts.h"
#include "engine2d/render/Renderer.h"
#include "engine2d/scene/TextBlock.h"
#include "nations/Nation.h"
#include "nations/NationList.h"
#include "palace/DDDlgPalace.h"
#include "palace/DDDlgPalaceText.h"
#include "persons/Person.h"
#include "shell/CursorStyles.h"
#include "shell/FileDefs.h"
#include "shell/GameFlags.h"

namespace {

// These names hold sprite ids, looked up with GetSprite. The names ending in Set further down are
// image set ids for GetImageSet, a separate range of numbers that must not be mixed with them.
constexpr int32_t kFamilyFrame = PALACE_FAMILY_FRAME;
constexpr int32_t kCoupleAnchor = PALACE_COUPLE_ANCHOR;
constexpr int32_t kFamilyHeaderName = PALACE_FAMILY_HEADER_NAME;
constexpr int32_t kFamilyHeaderSpouse = PALACE_FAMILY_HEADER_SPOUSE;
constexpr int32_t kFamilyFrameSet = 205744;
constexpr int32_t kCoupleSet = 205745;
// Sets of their own: 205748 and 205750 are the info pop-up's row cell and the messenger panel,
// whose pictures the headers showed.
constexpr int32_t kFamilyHeaderNameSet = 256280;
constexpr int32_t kFamilyHeaderSpouseSet = 256281;
constexpr int32_t kFamilyLayer = 1190;
// Size of the visible window, shared by LayoutFamilyRows and UpdateFamilyRowVisibility. Scrolling
// starts with the 21st person, when the top index may be 0 or 1.
constexpr int32_t kFamilyRows = 20;
// Distance from the frame's top edge to the first row. The headers stand 20 pixels higher, at 17.
constexpr int32_t kFamilyRowsTop = 37;
constexpr int32_t kFamilyRowsLeft = 15;
// Per person: base + person id.
constexpr int32_t kFamilyRow = PALACE_BASE_FAMILY_ROW;
// Person 7, for example, has the tiny portrait 1070097.
constexpr int32_t kFamilyTiny = 1070090;
// The spouse's portrait on a family row; 1120091 + id is already the person list's spouse cell.
constexpr int32_t kFamilySpouseTiny = PALACE_BASE_FAMILY_SPOUSE;
// Base of the small picture that follows the cursor. OnMarriageDrop subtracts it again to learn
// who was dragged.
constexpr int32_t kDragMini = 618575;
constexpr int32_t kCouplePortrait = 1421165;
// This base, the colour base and the first caption id lie 50001 apart, just enough for the offsets
// 0 to 50000. A closer spacing would let the flag of one person share an id with the colour of
// another.
constexpr int32_t kCoupleFlag = 9066790;
constexpr int32_t kCoupleColour = 9116791;
// The couple panel's captions, each followed by its figure (id + 1).
constexpr int32_t kFriendshipCaption = 9166792;
constexpr int32_t kPersonCitiesCaption = 9166794;
constexpr int32_t kSpouseCitiesCaption = 9166796;
constexpr int32_t kCaptionFaceSet = 205734;
// Largest offset Decode accepts, itself included.
constexpr int32_t kIdSpan = 50000;
// The person list's portraits lie this far from their rows' ids in every column set.
constexpr int32_t kRowToPortrait = 719081 - PALACE_BASE_PERSON_ROW;
constexpr int32_t kNoticeFadedTarget = 7360;

// Turns a sprite id back into a person id, or -1 outside the range: base + 12 gives 12, base - 1
// gives -1. A result in range does not prove that the sprite belongs to this base, so the callers
// still look the person up and go on searching when there is none.
int32_t Decode(int32_t nID, int32_t nBase) {
  const int32_t d = nID - nBase;
  return d >= 0 && d <= kIdSpan ? d : -1;
}

// The look doubles as state: IsFaded reads it back, and a faded row can neither start a drag nor
// take a drop.
void Fade(CDDSprite* p) {
  if (!p) return;
  p->SetTranslucent(true, false);
  p->SetAlpha(0.5f);
}

// Returns a copy, so that comparisons go by the text and not by the pointer. A missing person
// gives an empty name, which sorts before the others in ascending order.
std::string SortName(const CPerson* p) { return p ? std::string(p->m_szCommonName) : std::string(); }

// A caption with the template's text and font at the offset from the sprite.
CTextBlock* CaptionLike(const CDDSprite& sprite, const CTextBlock* pTemplate, const CPoint2i& pt) {
  return NewPortraitCaption(sprite, pTemplate ? pTemplate->GetText() : u"", pTemplate ? pTemplate->m_nFontID : 0, pt);
}

// Adds 1 for each entry that exists and is no special castle: five entries with one special and
// one null give 3. A null nation has 0.
int32_t CityCount(const CNation* pNation) {
  int32_t n = 0;
  if (pNation)
    for (const CCastle* pCastle : pNation->m_castleList.m_lstCastles) n += pCastle && !pCastle->IsSpecialCastle();
  return n;
}

}  // namespace

// Needs both the flag and an alpha below 1. A null sprite counts as unfaded, so a drop target
// without a row in the current column set still goes to the marriage checks.
bool CDDDlgPalace::IsFaded(const CDDSprite* p) {
  return p && (p->m_dwFlags & RF_TRANSLUCENT) && p->GetAlpha() < 1.0f;
}

// In the other variants none of these sprites is made here, and the methods below that need the
// frame or the couple panel return when GetSprite finds nothing.
void CDDDlgPalace::InitFamilyListSprites() {
  if (!IsUlvoOrIrda()) return;
  CDDSprite* pFrame = NewSprite3(FILE_AddVariantFolder("images\\wrld\\dlgPalace_panel_family.BMP").c_str(), kFamilyFrameSet,
                                 kFamilyFrame, 1, 1, 612, 21, kFamilyLayer, true);
  if (pFrame) {
    // The headers and arrows belong to the frame and show with it; the rows show on their own.
    struct Header {
      int32_t nID, nSet;
      const char* pszCells;
      const char* pszCaption;
    };
    const Header headers[2] = {
        {kFamilyHeaderName, kFamilyHeaderNameSet, "images\\cmn\\cmn_btn_780.bmp",
         "LOCALTEXT_Irda_PALACE_MARRIAGEMODE_HEADER_NAME"},
        {kFamilyHeaderSpouse, kFamilyHeaderSpouseSet, "images\\cmn\\cmn_btn_303.bmp",
         "LOCALTEXT_Irda_PALACE_MARRIAGEMODE_HEADER_SPOUSE"},
    };
    // Running x offset inside the frame. Headers 200 and 100 wide would start at 15 and 215 and
    // put the arrows at 319; a header that could not be made takes no room.
    int32_t x = kFamilyRowsLeft;
    for (const Header& h : headers)
      if (CDDSprite* pHeader = NewListHeader(pFrame, h.nID, h.nSet, h.pszCells, h.pszCaption, x, kFamilyRowsTop - 20, 2))
        x += pHeader->m_nWidth;
    // The messenger page uses the same two arrow sets, so they are loaded only when the id is
    // still free.
    if (!GetImageSet(256264))
      NewImageSet(FILE_AddVariantFolder("images\\wrld\\dlgPalace_btn_uparrow_short.BMP").c_str(), 256264, 1, 3, true);
    if (!GetImageSet(256265))
      NewImageSet(FILE_AddVariantFolder("images\\wrld\\dlgPalace_btn_dnarrow_short.BMP").c_str(), 256265, 1, 3, true);
    // The down arrow hangs below the up arrow by that one's height, so it is made only if the up
    // arrow was.
    if (CDDSprite* pUp = NewSprite2(pFrame, GetImageSet(256264), PALACE_MARRIAGE_UP, x + 4, kFamilyRowsTop, 2))
      NewSprite2(pFrame, GetImageSet(256265), PALACE_MARRIAGE_DOWN, x + 4, kFamilyRowsTop + pUp->m_nHeight, 2);
    pFrame->SetVisible(false);
  }
  // The couple panel is no child of the family frame, so ShowFamilyList has to switch it
  // separately.
  if (CDDSprite* pCouple = NewSprite3(FILE_AddVariantFolder("images\\wrld\\dlgPalace_panel_couple.BMP").c_str(), kCoupleSet,
                                      kCoupleAnchor, 1, 1, 612, 480, kFamilyLayer, true))
    pCouple->SetVisible(false);
}

// Refills the list from scratch; a null nation leaves it empty. Persons whose age in the current
// year is negative, not yet born, and generic characters are taken out again.
void CDDDlgPalace::CollectRulersFamily(CNation* pNation, CPersonList& listOut) {
  listOut.Clear(false);
  if (!pNation) return;
  pNation->GetRulersFamily(true, 0, listOut, false, false, false, 0);
  // The persons to drop are gathered first and removed in a second loop, because removing them
  // while the list is being walked would upset the walk.
  CPersonList gone;
  for (CPerson* p : listOut.m_lstPersons)
    if (p && (p->GetAge(p->GetCurrentYear()) < 0 || p->IsGenericCharacter(false))) gone.AddTail(p);
  for (CPerson* p : gone.m_lstPersons) listOut.RemovePerson(p);
  gone.Clear(false);
}

// Appends to m_lstPersons without emptying it, so the caller must start with a cleared list or
// persons appear twice.
void CDDDlgPalace::BuildMarriagePersonList() {
  CCampaignData* pCampaign = Campaign();
  CNation* pNation = pCampaign ? pCampaign->m_nationList.GetNationByID(m_nSelectedNationID) : nullptr;
  if (!pNation) return;
  // May be null for a nation without a ruler. The kinship test below is then skipped, and the
  // family is filtered by age and generic character alone.
  const CPerson* pRuler = pCampaign->m_personList.FindById(pNation->GetRulerID(false));
  CPersonList family;
  CollectRulersFamily(pNation, family);
  // The family list leaves the ruler's spouse out; here she stands beside him.
  if (pRuler)
    if (CPerson* pSpouse = pCampaign->m_personList.FindById(pRuler->m_nSpouseID);
        pSpouse && pSpouse->m_bAlive && !family.Contains(pSpouse))
      family.AddTail(pSpouse);
  for (CPerson* p : family.m_lstPersons) {
    if (!p || p->IsGenericCharacter(false) || p->GetAge(0x7FFFFFFF) < 0) continue;
    if (pRuler) {
      // Siblings are found through the father alone. The test for -1 keeps two persons of unknown
      // father from passing as brothers: 12 and 12 match, -1 and -1 do not.
      const bool bSibling = p->m_nFatherID != -1 && p->m_nFatherID == pRuler->m_nFatherID;
      const bool bKin = p->IsChildOf(pRuler->m_nID) || bSibling || p == pRuler || p->m_nID == pRuler->m_nSpouseID;
      // Kinship is not enough: a child who now belongs to another nation is left out as well.
      if (p->m_nNationID != pRuler->m_nNationID || !bKin) continue;
    }
    m_lstPersons.AddTail(p);
  }
  family.Clear(false);
  // At home the player may also marry off his ablest generals.
  if (pNation != m_pPlayerNation) return;
  CPersonList all;
  // The job flag must equal the general's value exactly, so a person with further job bits set
  // does not qualify. The Contains test keeps a general who is also kin from being listed twice.
  pNation->CollectPersons(all, 0, 1, -1, 1, false, 0);
  for (CPerson* p : all.m_lstPersons)
    if (p && p->m_dwJobFlag == PERSON_JOB_GENERAL && p->HasAnyStatAbove(90) && !m_lstPersons.Contains(p))
      m_lstPersons.AddTail(p);
  all.Clear(false);
}

void CDDDlgPalace::SetBottomBarTooltip(CDDSprite* pSprite, const CTextBlock* pText) {
  if (pSprite && pText) SetSpriteTooltip(pSprite, pText, 2, 744);
}

// Builds whatever is still missing of one row: the row itself, the tiny portrait and the spouse's
// portrait. ptRow is both input and output, moved down by the row's height for the next person.
void CDDDlgPalace::AddMarriagePersonRow(CPerson* pPerson, CPoint2i& ptRow) {
  CDDSprite* pFrame = GetSprite(kFamilyFrame);
  if (!pPerson || !pFrame || !GetSprite(kFamilyHeaderName)) return;
  CDDImageSet* pSet = ItemRowImageSet();
  const int32_t nID = pPerson->m_nID;
  CDDSprite* pRow = GetSprite(kFamilyRow + nID);
  if (!pRow) {
    pRow = NewSprite2(pFrame, pSet, kFamilyRow + nID, ptRow.m_nX, ptRow.m_nY, 1);
    if (!pRow) return;
    // Without this the row would appear with the frame, and persons beyond the twenty visible
    // places would show too.
    pRow->m_bShowSeparately = true;
    TagSprite(pRow->m_nID, nID);
    const char16_t* pszName = GAME_GetVariant() == EGameVariant::Brask || GAME_GetVariant() == EGameVariant::Ozul
                                  ? pPerson->GetShortDisplayName()
                                  : pPerson->GetDisplayName();
    pRow->SetCaption(NewPortraitCaption(*pRow, pszName ? pszName : u"", 0, CPoint2i(20, 0)));
  }
  // The row stays hidden until UpdateFamilyRowVisibility finds it inside the window.
  pRow->SetVisible(false);
  ptRow.m_nY += pRow->m_nHeight;
  const CTextBlock* pTip = DLG_GetTextBlockByTag("LOCALTEXT_STD_TOOLTIP_TINY_PORTRAIT");
  if (!GetSprite(kFamilyTiny + nID))
    if (CDDSprite* pTiny = NewSprite2(pRow, GetImageSet(LoadTinyPortrait(pPerson)), kFamilyTiny + nID, 2, 3, 1)) {
      TagSprite(pTiny->m_nID, nID);
      SetBottomBarTooltip(pTiny, pTip);
    }
  CCampaignData* pCampaign = Campaign();
  if (CPerson* pSpouse = pCampaign ? pCampaign->m_personList.FindById(pPerson->m_nSpouseID) : nullptr) {
    // The portrait's id is built from the spouse's id, not from the row's person, so one spouse
    // has at most one such sprite.
    if (!GetSprite(kFamilySpouseTiny + pSpouse->m_nID))
      if (CDDSprite* pTiny = NewSprite2(pRow, GetImageSet(LoadTinyPortrait(pSpouse)), kFamilySpouseTiny + pSpouse->m_nID,
                                        342, 3, 1)) {
        TagSprite(pTiny->m_nID, pSpouse->m_nID);
        SetBottomBarTooltip(pTiny, pTip);
      }
    // Stands outside the portrait test, so a married person's row fades even if the spouse's
    // portrait existed already.
    Fade(pRow);
  }
  // Children, the dead and those away on a task cannot be married from here.
  if (!pPerson->IsLivingAdult() || pPerson->m_nBusyTurns > 0) Fade(pRow);
}

// Adds rows only for family members who have none yet; existing ones keep their sprites. It needs
// the name header as well as the frame, since the rows take their x from it.
void CDDDlgPalace::CreateFamilyRows() {
  const CDDSprite* pFrame = GetSprite(kFamilyFrame);
  const CDDSprite* pHeader = GetSprite(kFamilyHeaderName);
  if (!pFrame || !pHeader) return;
  // The header's position is turned into an offset inside the frame. The heights counted from 0
  // are provisional: LayoutFamilyRows gives the rows in view their real places.
  CPoint2i pt(pHeader->m_nX - pFrame->m_nX, 0);
  for (CPerson* p : m_lstRulersFamily.m_lstPersons)
    if (p && !GetSprite(kFamilyRow + p->m_nID)) AddMarriagePersonRow(p, pt);
}

void CDDDlgPalace::ShowFamilyList(bool bShow) {
  CDDSprite* pFrame = GetSprite(kFamilyFrame);
  if (!pFrame) return;
  // The frame must change first, because UpdateFamilyRowVisibility derives the rows' visibility
  // from it.
  pFrame->SetVisible(bShow);
  if (bShow) {
    CreateFamilyRows();
    LayoutMarriageCandidateRows();
  } else {
    UpdateMarriageCandidateVisibility();
    // A press left over from the visible page must not start a drag later.
    m_nFamilyPressedID = -1;
  }
  // The panel's elements do not follow their anchor, so they are switched here by person. If the
  // remembered id finds nobody, only the empty panel appears.
  if (CCampaignData* pCampaign = Campaign()) ShowCouplePanel(pCampaign->m_personList.FindById(m_nCouplePersonID), bShow);
  if (CDDSprite* pCouple = GetSprite(kCoupleAnchor)) pCouple->SetVisible(bShow);
}

void CDDDlgPalace::LayoutFamilyRows() {
  const int32_t nCount = m_lstRulersFamily.GetCount();
  // Brings the top index back into range after a scroll step or a change of the family: 25 persons
  // allow 0 to 5. Short lists are handled apart because 3 persons would give std::clamp an upper
  // bound of -17, below the lower one, which is undefined.
  m_nMarriageListTop = nCount <= kFamilyRows ? 0 : std::clamp(m_nMarriageListTop, 0, nCount - kFamilyRows);
  const CDDSprite* pFrame = GetSprite(kFamilyFrame);
  if (!pFrame) return;
  ItemRowImageSet();
  int32_t y = pFrame->m_nY + kFamilyRowsTop;
  int32_t i = 0;
  for (CPerson* p : m_lstRulersFamily.m_lstPersons) {
    // With a top index of 3, the persons 3 to 22 are placed. The test must match the one in
    // UpdateFamilyRowVisibility, or rows would show at old positions.
    if (i >= m_nMarriageListTop && i < m_nMarriageListTop + kFamilyRows)
      if (CDDSprite* pRow = p ? GetSprite(kFamilyRow + p->m_nID) : nullptr) {
        pRow->SetPosition(pFrame->m_nX + kFamilyRowsLeft, y, false);
        y += std::max(1, pRow->m_nHeight);
      }
    // Persons without a row are counted too, which keeps the index in step with the count used for
    // the limit above. They take no height, so no gap appears.
    ++i;
  }
  UpdateFamilyRowVisibility();
}

void CDDDlgPalace::UpdateFamilyRowVisibility() {
  CCampaignData* pCampaign = Campaign();
  if (!pCampaign) return;
  const bool bFrame = IsVisibleSprite(kFamilyFrame);
  // Rows of persons who left the list (a marriage, a death) stay hidden.
  for (CPerson* p : pCampaign->m_personList.m_lstPersons)
    if (CDDSprite* pRow = p ? GetSprite(kFamilyRow + p->m_nID) : nullptr) pRow->SetVisible(false);
  // With the frame hidden the rows simply stay hidden.
  if (!bFrame) return;
  int32_t i = 0;
  for (CPerson* p : m_lstRulersFamily.m_lstPersons) {
    if (i >= m_nMarriageListTop && i < m_nMarriageListTop + kFamilyRows)
      if (CDDSprite* pRow = p ? GetSprite(kFamilyRow + p->m_nID) : nullptr) pRow->SetVisible(true);
    ++i;
  }
}

// Key 0 sorts by the person's own name, key 1 by the spouse's. Another key is remembered but
// leaves the order alone, which also keeps the index into the two direction flags in range.
void CDDDlgPalace::SortRulersFamily(int32_t nKey) {
  m_nFamilySortKey = nKey;
  if (nKey != 0 && nKey != 1) return;
  CCampaignData* pCampaign = Campaign();
  auto name = [&](const CPerson* p) {
    if (nKey == 0) return SortName(p);
    // The unmarried have an empty spouse name and so come first in ascending order and last in
    // descending order.
    return SortName(pCampaign && p ? pCampaign->m_personList.FindById(p->m_nSpouseID) : nullptr);
  };
  // Descending order swaps the two operands instead of negating the result. Equal names then count
  // as not less in both directions, as a sort requires.
  const bool bDown = m_abFamilySortDescending[nKey];
  m_lstRulersFamily.m_lstPersons.sort(
      [&](const CPerson* a, const CPerson* b) { return bDown ? name(b) < name(a) : name(a) < name(b); });
}

// Also creates the picture on first use, which DragFamilyMember relies on: it calls this and then
// fetches the sprite by id. The picture ends up hidden either way.
void CDDDlgPalace::HidePersonMiniPortrait(CPerson* pPerson) {
  if (!pPerson) return;
  CDDSprite* p = GetSprite(kDragMini + pPerson->m_nID);
  if (!p && (p = NewSprite2(GetImageSet(LoadMiniPortrait(pPerson)), kDragMini + pPerson->m_nID, 0, 0, 1)) != nullptr)
    TagSprite(p->m_nID, pPerson->m_nID);
  if (p) p->SetVisible(false);
}

// Showing and hiding take the same path through the person, the spouse and their nations. The
// elements' ids come from the persons, so a couple must be hidden through one of its own members
// before another is shown.
void CDDDlgPalace::ShowCouplePanel(CPerson* pPerson, bool bShow) {
  CDDSprite* pAnchor = GetSprite(kCoupleAnchor);
  CCampaignData* pCampaign = Campaign();
  if (!pPerson || !pAnchor || !pCampaign) return;
  CDDImageSet* pFace = GetImageSet(kCaptionFaceSet);
  if (!pFace) pFace = NewImageSet("images\\options\\options_btn_MenuItem.bmp", kCaptionFaceSet, 1, 2, true);
  // New child sprites take offsets from the anchor, but SetPosition works in the anchor's own
  // coordinates, so the moves below add these two.
  const int32_t xAnchor = pAnchor->m_nX, yAnchor = pAnchor->m_nY;
  // The panel's elements show only for the couple shown: showing the anchor shows none of them.
  auto newPanelSprite = [&](CDDImageSet* pSet, int32_t nID, int32_t x, int32_t y, int32_t z) {
    CDDSprite* p = NewSprite2(pAnchor, pSet, nID, x, y, z);
    if (p) p->m_bShowSeparately = true;
    return p;
  };
  auto show = [bShow](CDDSprite* p) {
    if (p) p->SetVisible(bShow);
  };
  // A caption button with its figure right after it.
  auto captionWithFigure = [&](int32_t nID, int32_t nText, int32_t x, int32_t y, const std::u16string& strFigure) {
    CDDSprite* pCaption = GetSprite(nID);
    if (!pCaption && (pCaption = newPanelSprite(pFace, nID, x, y, 1)) != nullptr)
      pCaption->SetCaption(CaptionLike(*pCaption, TextOfIndex(nText), CPoint2i(3, 2)));
    CDDSprite* pFigure = GetSprite(nID + 1);
    // The figure starts where the caption ends, so it cannot be made without the caption.
    if (!pFigure && pCaption &&
        (pFigure = newPanelSprite(pFace, nID + 1, x + pCaption->m_nWidth, y, 1)) != nullptr)
      pFigure->SetCaption(NewPortraitCaption(*pFigure, u"", 28, CPoint2i(3, 2)));
    // Set again on each call, because the sprite is kept while friendship and city counts change.
    if (pFigure && pFigure->GetCaption()) pFigure->GetCaption()->SetText(strFigure.c_str());
    show(pCaption);
    show(pFigure);
  };
  auto portrait = [&](CPerson* p, int32_t x) -> CDDSprite* {
    CDDSprite* pPortrait = GetSprite(kCouplePortrait + p->m_nID);
    if (!pPortrait) {
      pPortrait = newPanelSprite(GetImageSet(LoadPortrait(p)), kCouplePortrait + p->m_nID, x, 42, 1);
      if (!pPortrait) return nullptr;
      const char16_t* pszName = p->GetShortDisplayName();
      pPortrait->SetCaption(NewPortraitCaption(*pPortrait, pszName ? pszName : u"", 30, CPoint2i(-1, -1)));
      TagSprite(pPortrait->m_nID, p->m_nID);
    }
    // An existing portrait is moved too: the same person stands on the left when his own row is
    // pressed and on the right as somebody's spouse.
    pPortrait->SetPosition(xAnchor + x, yAnchor + 42, false);
    show(pPortrait);
    return pPortrait;
  };
  // The flag and colour of the nation shown for a partner, with its city count; none shown for
  // a partner who stays at home without a nation.
  auto nation = [&](CPerson* p, bool bIncoming, int32_t x, int32_t nCities) {
    // nCities is the sprite id of the city caption, not a number of cities; the figure has the id
    // after it.
    int32_t nNationID = p->m_nNationID;
    // The partner who married in is shown under the nation of origin, if one is known, instead of
    // the present one.
    if (bIncoming && p->GetOriginNationID() != -1) nNationID = p->GetOriginNationID();
    CDDSprite* pFlag = GetSprite(kCoupleFlag + p->m_nID);
    CDDSprite* pColour = GetSprite(kCoupleColour + p->m_nID);
    // Hides the flag, the colour and both city sprites even when the panel is being shown, so
    // nothing of an earlier couple remains.
    if (nNationID == -1) {
      for (CDDSprite* q : {pFlag, pColour, GetSprite(nCities), GetSprite(nCities + 1)})
        if (q) q->SetVisible(false);
      return;
    }
    const CNation* pNation = pCampaign->m_nationList.GetNationByID(nNationID);
    if (pFlag) {
      pFlag->SetPosition(xAnchor + x, yAnchor + 65, false);
    } else if (nNationID >= 0) {
      if (!GetImageSet(202595 + nNationID))
        NewImageSet(FILE_AddVariantFolder("images\\cmn\\nationflags\\cmn_btn_NationFlag062.bmp").c_str(), 202595 + nNationID, 1, 2,
                    true);
      pFlag = newPanelSprite(GetImageSet(202595 + nNationID), kCoupleFlag + p->m_nID, x, 65, 2);
    }
    if (pColour)
      pColour->SetPosition(xAnchor + x, yAnchor + 65, false);
    else if (pNation && pNation->m_nColourID >= 0)
      pColour = newPanelSprite(GetImageSet(202094 + pNation->m_nColourID), kCoupleColour + p->m_nID, x, 65, 1);
    show(pFlag);
    show(pColour);
    // One caption id belongs to the left side and one to the right, and the id picks the text.
    // With x at 40 the caption starts at 58, with 307 at 325.
    captionWithFigure(nCities, nCities == kPersonCitiesCaption ? 5689 : 5690, x + 18, 134,
                      pNation ? palace_text::Format("%d", CityCount(pNation)) : std::u16string());
  };
  CPerson* pSpouse = pCampaign->m_personList.FindById(pPerson->m_nSpouseID);
  bool bSpouseIncoming = false;
  // A ruler keeps his or her own house, so the partner is the incoming one. Between two persons
  // who do not rule it is the wife: a man's spouse is incoming, a woman's is not. The friendship
  // figure stays empty if either has no nation.
  if (pSpouse) {
    // The partner who married into the other's house.
    if (pPerson->IsRuler()) bSpouseIncoming = true;
    else if (pSpouse->IsRuler()) bSpouseIncoming = false;
    else bSpouseIncoming = pPerson->m_bMale != 0;
    const CNation* pA = pPerson->GetNation();
    const CNation* pB = pSpouse->GetNation();
    captionWithFigure(kFriendshipCaption, 5691, 140, 165,
                      pA && pB ? palace_text::Format("%d", pA->GetFriendship(pB)) : std::u16string());
  }
  const CDDSprite* pOwn = portrait(pPerson, 107);
  nation(pPerson, pSpouse && !bSpouseIncoming, 40, kPersonCitiesCaption);
  // An unmarried person fills only the left half.
  if (!pSpouse) return;
  // With a portrait 100 wide the spouse stands at 107 + 100 + 40 = 247.
  portrait(pSpouse, 107 + (pOwn ? pOwn->m_nWidth : 0) + 40);
  nation(pSpouse, bSpouseIncoming, 307, kSpouseCitiesCaption);
}

// Climbs through the parents, so a hit on a tiny portrait or a header counts as a hit on the panel
// that holds it.
bool CDDDlgPalace::IsFamilyListSprite(const CDDSprite* pSprite) const {
  for (const CDDSprite* p = pSprite; p; p = p->GetParent())
    if (p->m_nID == kFamilyFrame || p->m_nID == kCoupleAnchor) return true;
  return false;
}

// Climbs from the pressed sprite to its parents until it meets a header, an arrow or a person's
// row. A press on a tiny portrait thus acts on the row beneath it.
void CDDDlgPalace::OnFamilyListLButtonDown(const CPoint2i& pt, CDDSprite* pPressed) {
  m_nFamilyPressedID = -1;
  for (CDDSprite* p = pPressed; p; p = p->GetParent()) {
    if (p->m_nID == kFamilyHeaderName || p->m_nID == kFamilyHeaderSpouse || p->m_nID == PALACE_MARRIAGE_UP ||
        p->m_nID == PALACE_MARRIAGE_DOWN) {
      // Column 2 marks the button as pressed; OnFamilyListLButtonUp acts only on buttons in that
      // column.
      p->SetColumn(2);
      return;
    }
    const int32_t nPerson = Decode(p->m_nID, kFamilyRow);
    CCampaignData* pCampaign = Campaign();
    CPerson* pPerson = nPerson != -1 && pCampaign ? pCampaign->m_personList.FindById(nPerson) : nullptr;
    if (!pPerson) continue;
    // The row's couple is shown; an unfaded row may be dragged away from here.
    if (m_nCouplePersonID != nPerson) {
      // The old couple is hidden before its id is overwritten, since its sprites can be found only
      // through that id.
      ShowCouplePanel(pCampaign->m_personList.FindById(m_nCouplePersonID), false);
      m_nCouplePersonID = nPerson;
    }
    ShowCouplePanel(pPerson, true);
    // A faded row still shows its couple but arms no drag.
    if (!IsFaded(p)) {
      m_nFamilyPressedID = nPerson;
      m_ptLButtonDown = pt;
    }
    return;
  }
}

// The first call past the threshold turns the remembered press into a drag, and the same call
// already moves the picture.
void CDDDlgPalace::DragFamilyMember(const CPoint2i& pt) {
  if (!m_pSelectedPortrait && m_nFamilyPressedID != -1) {
    const int32_t dx = pt.m_nX - m_ptLButtonDown.m_nX;
    const int32_t dy = pt.m_nY - m_ptLButtonDown.m_nY;
    // 16 is the square of 4 pixels: a move of (3, 2) gives 13 and is still a click, (4, 1) gives
    // 17 and starts the drag.
    if (dx * dx + dy * dy <= 16) return;
    CCampaignData* pCampaign = Campaign();
    CPerson* pPerson = pCampaign ? pCampaign->m_personList.FindById(m_nFamilyPressedID) : nullptr;
    m_nFamilyPressedID = -1;
    m_ptLButtonDown = CPoint2i(-1000, -1000);
    HidePersonMiniPortrait(pPerson);
    m_pSelectedPortrait = pPerson ? GetSprite(kDragMini + pPerson->m_nID) : nullptr;
  }
  if (m_pSelectedPortrait) DragPersonRows(pt, true);
}

// Tries the id ranges in turn, and the first that leads to an existing person wins. Rows and
// portraits of the person list are decoded with the current column set, because their ids change
// with it.
CPerson* CDDDlgPalace::PersonOfDropTarget(const CDDSprite* pHit) const {
  CCampaignData* pCampaign = Campaign();
  if (!pHit || !pCampaign) return nullptr;
  const int32_t nRowBase = PersonRowID(0, m_nColumnSet);
  const int32_t nPortraitBase = nRowBase + kRowToPortrait;
  for (int32_t nBase : {nRowBase, nPortraitBase, kCouplePortrait, PALACE_BASE_MARRIAGE_ROW})
    if (const int32_t nID = Decode(pHit->m_nID, nBase); nID != -1)
      if (CPerson* p = pCampaign->m_personList.FindById(nID)) return p;
  return nullptr;
}

void CDDDlgPalace::OnMarriageDrop(const CPoint2i& pt) {
  CDDSprite* pDragged = m_pSelectedPortrait;
  if (!pDragged) return;
  // The picture under the cursor is not what it is dropped on.
  pDragged->SetVisible(false);
  CCampaignData* pCampaign = Campaign();
  // Ulvo and Irda drag the mini portrait, the others the row itself, so a different base has to be
  // subtracted.
  const int32_t nDragged = IsUlvoOrIrda() ? pDragged->m_nID - kDragMini : pDragged->m_nID - PersonRowID(0, m_nColumnSet);
  CPerson* pOwn = pCampaign ? pCampaign->m_personList.FindById(nDragged) : nullptr;
  const CDDSprite* pHit = GetSpriteAtPoint(pt, true, false, false);
  CPerson* pTarget = PersonOfDropTarget(pHit);
  if (pOwn && pTarget) {
    const CDDSprite* pRow = GetSprite(PersonRowID(pTarget->m_nID, m_nColumnSet));
    // If the hit was on a marriage row, that row's own fading decides and not that of the target's
    // person row.
    if (pHit->m_nID == PALACE_BASE_MARRIAGE_ROW + pTarget->m_nID) pRow = pHit;
    if (IsFaded(pRow))
      ShowNotice(kNoticeFadedTarget, CPoint2i(50, 50), false, false);
    else
      CheckAndOfferMarriage(pOwn, pTarget, true);
  }
  // Reached with or without a valid target, so an unsuccessful drop ends the drag as well.
  DropSelectedPortrait();
}

void CDDDlgPalace::OnFamilyListLButtonUp(const CPoint2i& pt) {
  if (m_pSelectedPortrait) OnMarriageDrop(pt);
  m_nFamilyPressedID = -1;
  // A header released where it was pressed sorts by it; again, the other way round.
  for (int32_t k = 0; k < 2; ++k) {
    const int32_t nID = k == 0 ? kFamilyHeaderName : kFamilyHeaderSpouse;
    CDDSprite* pHeader = GetSprite(nID);
    if (!pHeader || pHeader->GetColumn() != 2) continue;
    // Reset before the hit test, so a header released elsewhere comes up again without sorting.
    pHeader->SetColumn(0);
    if (!HitSprite(nID, pt)) continue;
    // A change of key starts ascending. Pressing the spouse header twice after sorting by name
    // gives ascending, then descending.
    m_abFamilySortDescending[k] = m_nFamilySortKey == k ? !m_abFamilySortDescending[k] : false;
    // The cursor pushed here is popped after the layout, so the two calls must stay paired.
    GAME_SetCursorStyle(2, true);
    SortRulersFamily(k);
    LayoutMarriageCandidateRows();
    if (g_pRenderer) g_pRenderer->PopCursor();
  }
  for (int32_t nID : {PALACE_MARRIAGE_UP, PALACE_MARRIAGE_DOWN}) {
    CDDSprite* pArrow = GetSprite(nID);
    if (!pArrow || pArrow->GetColumn() != 2) continue;
    pArrow->SetColumn(0);
    if (!HitSprite(nID, pt)) continue;
    // May step past either end; LayoutFamilyRows limits the value.
    m_nMarriageListTop += nID == PALACE_MARRIAGE_UP ? -1 : 1;
    LayoutMarriageCandidateRows();
  }
}
