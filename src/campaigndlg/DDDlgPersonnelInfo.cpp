/*
 * Builds one person's page in the constructor and then serves it through three hooks of the dialog
 * base. InitImagesAndSprites loads the shared image sets, places the portrait and derives the text
 * rows from its height; icons, buttons and description follow, the description last because it may
 * reveal the button that shows it whole. Mouse messages open the heads table or the full text as a
 * child dialog, or ask for closing. SpecificAction can put the recruitment dialog on top once, and
 * HandleDialogClosing carries its result into m_bRecruitmentAccepted. Given no person, the page
 * stays at its background and both buttons remain null.
 */
#include "campaigndlg/DDDlgPersonnelInfo.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

#include "campaign/CampaignData.h"
#include "campaign/Castle.h"
#include "campaigndlg/DDDlgRecruitment.h"
#include "campaigndlg/DlgHeadsCut.h"
#include "dialogs/DDDlgClickableImage.h"
#include "dialogs/DialogParts.h"
#include "engine2d/text/TextFitting.h"
#include "foundation/io/Log.h"
#include "nations/Nation.h"
#include "persons/Person.h"
#include "persons/PersonDisplayName.h"
#include "persons/PersonIcons.h"
#include "persons/PersonList.h"
#include "platform/Messages.h"
#include "shell/FileDefs.h"
#include "shell/GameFlags.h"
#include "shell/NameLookup.h"
#include "shell/TextKeys.h"

namespace {

constexpr int32_t kPiIconLayer = 5;     // portrait and icons, above the background
constexpr int32_t kPiNumberFont = 28;
constexpr int32_t kPiCaptionFont = 30;
constexpr int32_t kPiRowHeight = 15;
constexpr int32_t kPiValueOffset = 125;  // a value stands this far right of its label
constexpr int32_t kPiFirstColumnX = 14;
constexpr int32_t kPiSecondColumnX = 312;
const CPoint2i kPiPortrait{14, 26};
const CPoint2i kPiTooltipBar{28, 744};
// The longest name the name texts compose.
constexpr int kPiNameCapacity = 771;

// The order is that of the sprite ids 23 to 26: entry i is loaded as image set
// PERSONNEL_FAMILY_RULER + i, and FamilyIconOf returns that same id.
const char* const kPiFamilyIcons[4] = {
    "Images\\cmn\\cmn_icon_bigRuler.bmp", "Images\\cmn\\cmn_icon_bigSpouse.bmp",
    "Images\\cmn\\cmn_icon_bigChild.bmp", "Images\\cmn\\cmn_icon_bigOtherRoyalFamilyMember.bmp"};

// One icon of a row with its number's own x, since the number's offset from the icon varies: 20
// for the first four unit icons, 18 for the fifth, 9 for the record icons.
struct PiSIcon {
  const char* pszImage;  // under the variant's Images\wrld folder
  int32_t x;
  const char* pszTooltip;
  int32_t nValueX;
};
// The unit types of the skill icons, left to right, with their icons.
const int32_t kPiUnitTypes[5] = {2, 0, 1, 4, 3};
// Runs parallel to kPiUnitTypes: the same index picks the icon here and the unit type there, so
// reordering one means reordering the other. Entry 0, cavalry, shows the skill for type 2.
const PiSIcon kPiUnitIcons[5] = {
    {"wrld_icon_symbol_cavalry.BMP", 314, "LOCALTEXT_Irda_TOOLTIP_CITY_STATUS_CAVALRY", 334},
    {"wrld_icon_symbol_Linfantry.BMP", 371, "LOCALTEXT_Irda_TOOLTIP_CITY_STATUS_ASHI", 391},
    {"wrld_icon_symbol_Hinfantry.BMP", 428, "LOCALTEXT_Irda_TOOLTIP_CITY_STATUS_KSAM", 448},
    {"wrld_icon_symbol_archer.BMP", 485, "LOCALTEXT_Irda_TOOLTIP_CITY_STATUS_ARCHERS", 505},
    {"wrld_icon_symbol_rifle.BMP", 540, "LOCALTEXT_Irda_TOOLTIP_CITY_STATUS_RIFLEMEN", 558}};
// AddIcons fills its anRecord array in this same order; an entry moved here without the other puts
// a number under the wrong icon.
const PiSIcon kPiRecordIcons[4] = {
    {"wrld_icon_symbol_battlefield.BMP", 314, "LOCALTEXT_Irda_TOOLTIP_PERSONNEL_INFO_NUM_BTTL", 323},
    {"wrld_icon_symbol_bravery.BMP", 371, "LOCALTEXT_Irda_TOOLTIP_PERSONNEL_INFO_BRAVERY", 380},
    {"wrld_icon_symbol_flag.BMP", 428, "LOCALTEXT_Irda_TOOLTIP_PERSONNEL_INFO_FLAGS_CUT", 437},
    {"wrld_icon_symbol_head.BMP", 485, "LOCALTEXT_Irda_TOOLTIP_PERSONNEL_INFO_HEAD_CUT", 494}};
constexpr int32_t kPiUnitIconY = 115;
constexpr int32_t kPiUnitValueY = 164;
constexpr int32_t kPiRecordIconY = 250;
constexpr int32_t kPiRecordValueY = 295;

// The person's description key: the person record keeps none of its own, so every person reads
// as the fictional person.
const char* PiDescriptionKeyOf(const CPerson&) { return "LOCALTEXT_Irda_PERSON_FICTIONAL_DESC"; }

// A null or hidden sprite counts as not hit, so a press where a hidden button lies is treated as a
// press on the bare page and closes the dialog.
bool PiHitsVisible(const CDDSprite* pSprite, const CPoint2i& pt) {
  return pSprite && pSprite->IsVisible() && pSprite->HitTest(pt, false, false, false);
}

}  // namespace

// The page is complete when the constructor returns, as Init does nothing. InitImagesAndSprites
// reads the person, the campaign and the flags, so it has to run after the initializer list has
// set them. The gold is read once here for m_nGoldAtStart; a null pool counts as 0.
CDDDlgPersonnelInfo::CDDDlgPersonnelInfo(const char* pszBackground, CPoint2i ptCorner,
                                         CPerson* pPerson, CCampaignData* pCampaign,
                                         void* pOwnerMode, bool bOpenRecruitmentAtStart,
                                         bool bNoCampaign, bool bRecruitmentFlag, int32_t* pGold,
                                         int32_t nCulture, bool bRechargeOnCancel,
                                         bool /*bUnused1*/, bool /*bUnused2*/,
                                         bool bShowFamilyIcon)
    : CDDDialog(ptCorner, DIALOG_TYPE_PERSONNEL_INFO, false),
      m_pPerson(pPerson),
      m_nPersonID(pPerson ? pPerson->m_nID : -1),
      m_pCampaign(pCampaign),
      m_bOpenRecruitmentAtStart(bOpenRecruitmentAtStart),
      m_pOwnerMode(pOwnerMode),
      m_bNoCampaign(bNoCampaign),
      m_bRecruitmentFlag(bRecruitmentFlag),
      m_bRechargeOnCancel(bRechargeOnCancel),
      m_pGold(pGold),
      m_nGoldAtStart(pGold ? *pGold : 0),
      m_nCulture(nCulture),
      m_bShowFamilyIcon(bShowFamilyIcon) {
  m_bBlocking = false;
  InitImagesAndSprites(pszBackground);
}

// The star picture is cut into five rows, row 0 for level 1. Level 3 gives row 2, level 7 is held
// at row 4, and 0 or less gives -1, which callers must test before using it as a row.
int32_t CDDDlgPersonnelInfo::RewardStarRow(int32_t nLevel) {
  return nLevel >= 1 ? std::min(nLevel, 5) - 1 : -1;
}

// A merit of 299 shows as 2, and one of -50 as 0.
int32_t CDDDlgPersonnelInfo::BraveryOf(const CPerson& person) {
  return person.m_reward.GetMeritValue(true) / 100;
}

// The tests run from the most specific to the most general. A ruler is known by job alone, without
// a nation; anyone else must be in the family of the ruler of their nation, and is then tried as
// spouse, as child, and last as other member. The result is both a sprite id and an image set id,
// with 0 for no icon.
int32_t CDDDlgPersonnelInfo::FamilyIconOf(const CPerson& person) {
  if (person.m_dwJobFlag == PERSON_JOB_RULER) return PERSONNEL_FAMILY_RULER;
  const CNation* pNation = person.GetNation();
  if (!pNation) return 0;
  CPersonList family;
  pNation->GetRulersFamily(family);
  const bool bInFamily = family.Contains(&person);
  family.Clear(false);
  if (!bInFamily) return 0;
  const CPerson* pRuler = pNation->GetRuler(false);
  // The spouse and child tests need the ruler's id, so in a nation without a ruler a family member
  // gets the general icon.
  if (!pRuler) return PERSONNEL_FAMILY_OTHER;
  if (pRuler->m_nSpouseID == person.m_nID) return PERSONNEL_FAMILY_RULER + 1;
  if (person.IsChildOf(pRuler->m_nID)) return PERSONNEL_FAMILY_RULER + 2;
  return PERSONNEL_FAMILY_OTHER;
}

// Lays out the whole page from the top down with one running y. The image sets come first because
// AddPortrait looks up the stars and family icons by id and does not load them itself.
void CDDDlgPersonnelInfo::InitImagesAndSprites(const char* pszBackground) {
  NewBackground(FILE_AddVariantFolder(pszBackground).c_str());
  NewImageSet(FILE_AddVariantFolder("Images\\cmn\\cmn_icon_GoldRewardStar.bmp").c_str(),
              PERSONNEL_REWARD_STARS, 5, 1, true);
  NewImageSet(FILE_AddVariantFolder("Images\\cmn\\cmn_icon_JobType.bmp").c_str(), 22, 1, 15, false);
  NewImageSet(FILE_AddVariantFolder("Images\\cmn\\cmn_icon_bigPortraitStatus.bmp").c_str(), 27, 20, 5,
              true);
  for (int32_t i = 0; i < 4; ++i)
    NewImageSet(FILE_AddVariantFolder(kPiFamilyIcons[i]).c_str(), PERSONNEL_FAMILY_RULER + i, 1, 1, true);
  // Everything below dereferences the person. Stopping here leaves m_pBtnHeadsCut and m_pBtnMore
  // null, and the mouse handler relies on that to stay away from m_pPerson.
  if (!m_pPerson) return;
  AddPortrait();

  CPerson& person = *m_pPerson;
  const CDDSprite* pPortrait = GetSprite(PERSONNEL_PORTRAIT);
  // The first row starts one pixel under the portrait: 80 high gives 26 + 80 + 1 = 107, and the
  // next row stands at 122. Without a portrait sprite the rows start at 27.
  int32_t y = kPiPortrait.m_nY + (pPortrait ? pPortrait->m_nHeight : 0) + 1;
  // Kept so that the second column can start level with the first after y has moved down.
  const int32_t nFirstRowY = y;
  // The names' numeric text keys exist for historical persons outside Irda only; the others'
  // names are their stored keys, as their display name has it.
  const bool bKeys = person.m_bHistorical && !GAME_IsIrda();
  // AddNameRow gives the value the label's id plus one, so label 1 leads to
  // PERSONNEL_TXT_FULL_NAME and label 3 below to PERSONNEL_TXT_OTHER_NAME.
  AddNameRow(1, "LOCALTEXT_Irda_PERSONNEL_INFO_FULL_NAME",
             bKeys ? person.GetFullNameTextKey() : person.m_szFullName, y);
  y += kPiRowHeight;
  AddNameRow(3, "LOCALTEXT_Irda_PERSONNEL_INFO_OTHER_NAME",
             bKeys ? person.GetOtherNameTextKey() : person.m_szOtherName, y);
  y += kPiRowHeight;
  AddLabel(16, "LOCALTEXT_Irda_PERSONNEL_INFO_AGE", kPiFirstColumnX, y);
  // The age is worked out from the campaign's current year, so without a campaign there is nothing
  // to reckon from and a question mark stands in its place.
  if (m_bNoCampaign || !m_pCampaign)
    NewTextBlock(PERSONNEL_TXT_AGE, kPiNumberFont, u"?", CPoint2i(kPiFirstColumnX + kPiValueOffset, y));
  else
    AddNumber(PERSONNEL_TXT_AGE, person.GetAge(m_pCampaign->m_date.m_nYear),
              kPiFirstColumnX + kPiValueOffset, y);
  y += kPiRowHeight;
  AddLabel(18, "LOCALTEXT_Irda_PERSONNEL_INFO_JOB", kPiFirstColumnX, y);
  // The label has to exist already: if the status has no text block, AddTextValue borrows the
  // style of label 18 and shows an empty value.
  AddTextValue(PERSONNEL_TXT_JOB, 18, DLG_GetTextBlock(GAME_GetPersonStatusTextId(&person, m_pCampaign)),
               nullptr, kPiFirstColumnX + kPiValueOffset, y);
  y += kPiRowHeight;
  AddLabel(109, "LOCALTEXT_Irda_PERSONNEL_INFO_IDENTITY", kPiFirstColumnX, y);
  AddTextValue(PERSONNEL_TXT_IDENTITY, 109, GAME_GetPalaceRankTitle(person.m_nTitle), nullptr,
               kPiFirstColumnX + kPiValueOffset, y);
  y += kPiRowHeight;
  AddLabel(8, "LOCALTEXT_Irda_PERSONNEL_INFO_LOYALTY", kPiFirstColumnX, y);
  // A ruler gets dashes and not a figure, whatever m_nLoyalty holds.
  if (person.m_dwJobFlag == PERSON_JOB_RULER)
    NewTextBlock(PERSONNEL_TXT_LOYALTY, kPiNumberFont, u"--", CPoint2i(kPiFirstColumnX + kPiValueOffset, y));
  else
    AddNumber(PERSONNEL_TXT_LOYALTY, person.m_nLoyalty, kPiFirstColumnX + kPiValueOffset, y);
  y += kPiRowHeight;
  AddLabel(9, "LOCALTEXT_Irda_PERSONNEL_INFO_INFLUENCE", kPiFirstColumnX, y);
  AddNumber(PERSONNEL_TXT_INFLUENCE, person.GetPopularity(false), kPiFirstColumnX + kPiValueOffset, y);
  // A base castle the campaign does not know gets no row: a value without its label would only
  // stand over another.
  if (m_pCampaign && !m_bNoCampaign)
    if (const CCastle* pCastle = m_pCampaign->m_castleList.FindByID(person.m_nBaseCastleID)) {
      // y moves on only inside this branch. As this is the last row of the column, leaving it out
      // makes no gap.
      y += kPiRowHeight;
      AddLabel(PERSONNEL_TXT_BASE_CITY_LABEL, "LOCALTEXT_Irda_PERSONNEL_INFO_BASE_CITY",
               kPiFirstColumnX, y);
      AddTextValue(PERSONNEL_TXT_BASE_CITY, PERSONNEL_TXT_BASE_CITY_LABEL,
                   DLG_GetTextBlock(GAME_GetCityDisplayName(pCastle->GetName())), nullptr,
                   kPiFirstColumnX + kPiValueOffset, y);
    }

  // Back to the top for the second column, which holds three rows of its own.
  y = nFirstRowY;
  AddLabel(112, "LOCALTEXT_Irda_PERSONNEL_INFO_POLITICAL_SKILL", kPiSecondColumnX, y);
  AddNumber(PERSONNEL_TXT_POLITICAL, person.GetPoliticalSkill(true, true),
            kPiSecondColumnX + kPiValueOffset, y);
  y += kPiRowHeight;
  AddLabel(114, "LOCALTEXT_Irda_PERSONNEL_INFO_LEADERSHIP", kPiSecondColumnX, y);
  AddNumber(PERSONNEL_TXT_LEADERSHIP, person.GetLeadership(true, true),
            kPiSecondColumnX + kPiValueOffset, y);
  y += kPiRowHeight;
  AddLabel(116, "LOCALTEXT_Irda_PERSONNEL_INFO_COMBAT_SKILL", kPiSecondColumnX, y);
  AddNumber(PERSONNEL_TXT_COMBAT, person.GetCombatSkill(true), kPiSecondColumnX + kPiValueOffset, y);
  // These three headings and the icons below them stand at fixed heights and do not follow the
  // portrait: 100 is above the unit icons at 115, 151 above their values at 164, and 225 above the
  // record icons at 250.
  AddLabel(120, "LOCALTEXT_Irda_PERSONNEL_INFO_UNIT_SKILL", kPiSecondColumnX, 100);
  AddLabel(121, "LOCALTEXT_Irda_PERSONNEL_INFO_SKILL", kPiSecondColumnX, 151);
  AddLabel(127, "LOCALTEXT_Irda_PERSONNEL_INFO_BTTL_PERFORMANCE", kPiSecondColumnX, 225);
  AddIcons();
  // Must come before ShowDescription, which turns the More button visible when the text is too
  // long; in the other order m_pBtnMore would still be null and the button would stay hidden.
  AddButtons();
  ShowDescription();
}

// The portrait is the parent of the stars and the family icon, whose positions are given relative
// to its corner. Without a portrait sprite neither is made.
void CDDDlgPersonnelInfo::AddPortrait() {
  CDDImageSet* pSet =
      NewImageSet(m_pPerson->GetPortraitFileName(), PERSONNEL_PORTRAIT, 1, 1, false);
  CDDSprite* pPortrait = NewSprite2WithText(pSet, PERSONNEL_PORTRAIT,
                                            m_pPerson->GetShortDisplayName(), kPiCaptionFont,
                                            kPiPortrait.m_nX, kPiPortrait.m_nY, kPiIconLayer,
                                            CPoint2i(-1, -1), true);
  if (!pPortrait) return;
  pPortrait->SetVisible(true);
  // A person without a reward level gets no star sprite at all, so SetRow is never handed -1.
  const int32_t nRow = RewardStarRow(m_pPerson->m_reward.m_nRewardLevel);
  if (nRow >= 0)
    if (CDDSprite* pStars = NewSprite2(pPortrait, GetImageSet(PERSONNEL_REWARD_STARS),
                                       PERSONNEL_REWARD_STARS, 5, 53, kPiIconLayer + 1))
      pStars->SetRow(nRow);
  if (!m_bNoCampaign && m_bShowFamilyIcon) AddFamilyIcon(pPortrait);
}

// One number serves as image set id and sprite id. InitImagesAndSprites has loaded all four sets
// by now, so the lookup finds the set by the icon's id. The second test keeps a repeated call from
// adding the same icon twice.
void CDDDlgPersonnelInfo::AddFamilyIcon(CDDSprite* pPortrait) {
  const int32_t nIcon = FamilyIconOf(*m_pPerson);
  if (nIcon == 0 || GetSprite(nIcon)) return;
  NewSprite2(pPortrait, GetImageSet(nIcon), nIcon, 2, 2, kPiIconLayer + 1);
}

void CDDDlgPersonnelInfo::AddLabel(int32_t nID, const char* pszTag, int32_t x, int32_t y) {
  NewTextBlockLike(nID, DLG_GetTextBlockByTag(pszTag), CPoint2i(x, y));
}

void CDDDlgPersonnelInfo::AddNumber(int32_t nID, int32_t nValue, int32_t x, int32_t y) {
  NewTextBlock(nID, kPiNumberFont, DLG_Decimal(nValue).c_str(), CPoint2i(x, y));
}

// Four cases follow from the two pointers. Template and text: the template's style with the given
// text. Template alone: its own text. Text alone: the label's style with that text. Neither: an
// empty value. The label must be added before its value, because the second and last pair of cases
// fetch it by id.
void CDDDlgPersonnelInfo::AddTextValue(int32_t nID, int32_t nLabelID, const CTextBlock* pTemplate,
                                       const char16_t* pszText, int32_t x, int32_t y) {
  // A value without a block of its own takes its label's style.
  CTextBlock* pValue = NewTextBlockLike(nID, pTemplate ? pTemplate : GetTextBlock(nLabelID),
                                        CPoint2i(x, y));
  // Without a block of its own and without a text it shows nothing, not its label again.
  if (pValue && (pszText || !pTemplate)) pValue->SetText(pszText ? pszText : u"");
}

// Resolves the key to a display name and then chooses what to show. A name containing "Unknown"
// becomes dashes, and this test wins over the game flag; with flag 0x200 set, both name rows carry
// the short name; otherwise the resolved name stands.
void CDDDlgPersonnelInfo::AddNameRow(int32_t nLabelID, const char* pszTag, const char* pszKey,
                                     int32_t y) {
  AddLabel(nLabelID, pszTag, kPiFirstColumnX, y);
  // The empty parentheses zero the buffer, so it reads as an empty string even if the lookup
  // writes nothing.
  std::unique_ptr<char16_t[]> name(new char16_t[kPiNameCapacity]());
  GAME_GetPersonDisplayName(pszKey, m_pPerson, name.get(), kPiNameCapacity);
  const std::u16string strName(name.get());
  // This may point into strName, which therefore has to live until AddTextValue has returned.
  const char16_t* pszShown = strName.c_str();
  if (strName.find(u"Unknown") != std::u16string::npos)
    pszShown = u"--";
  else if (g_dwGameFlags & 0x200)
    pszShown = m_pPerson->GetShortDisplayName();
  AddTextValue(nLabelID + 1, nLabelID, nullptr, pszShown, kPiFirstColumnX + kPiValueOffset, y);
}

// Fills both icon rows, each icon with a number under it. The number is added even when the icon's
// picture gives no sprite.
void CDDDlgPersonnelInfo::AddIcons() {
  // Image set and sprite share one id, so the id ranges handed in must not meet those of other
  // sprites or sets of the dialog.
  auto icon = [&](const PiSIcon& i, int32_t nID, int32_t y) {
    const std::string path = FILE_AddVariantFolder((std::string("Images\\wrld\\") + i.pszImage).c_str());
    if (CDDSprite* p = NewSprite3(path.c_str(), nID, nID, 1, 1, i.x, y, kPiIconLayer, true))
      SetSpriteTooltip(p, DLG_GetTextBlockByTag(i.pszTooltip), kPiTooltipBar.m_nX, kPiTooltipBar.m_nY);
  };
  for (int32_t k = 0; k < 5; ++k) {
    // For k = 1 this makes icon 48 at x 371, and the next call puts the skill with unit type 0 as
    // text block 123 at x 391.
    icon(kPiUnitIcons[k], PERSONNEL_UNIT_ICON + k, kPiUnitIconY);
    AddNumber(PERSONNEL_TXT_UNIT_SKILL + k, m_pPerson->GetUnitSkill(kPiUnitTypes[k], false),
              kPiUnitIcons[k].nValueX, kPiUnitValueY);
  }
  const CReward& reward = m_pPerson->m_reward;
  // Battles fought are wins and losses together: 3 won and 2 lost show as 5. The heads are counted
  // from the same list that the heads table is opened with.
  const int32_t anRecord[4] = {reward.m_nBattlesWon + reward.m_nBattlesLost, BraveryOf(*m_pPerson),
                               reward.m_nFlagsCut, m_pPerson->m_listHeadsTaken.GetCount()};
  for (int32_t k = 0; k < 4; ++k) {
    icon(kPiRecordIcons[k], PERSONNEL_RECORD_ICON + k, kPiRecordIconY);
    AddNumber(PERSONNEL_TXT_RECORD + k, anRecord[k], kPiRecordIcons[k].nValueX, kPiRecordValueY);
  }
}

// Both buttons are created every time and merely hidden when they have nothing to offer, so the
// mouse handler decides by visibility and not by whether they exist.
void CDDDlgPersonnelInfo::AddButtons() {
  m_pBtnHeadsCut =
      NewCmb3(FILE_AddVariantFolder("Images\\cmn\\dlgPersonalInfo_heads_cut_btn.bmp").c_str(),
              PERSONNEL_HEADS_CUT, PERSONNEL_HEADS_CUT, 515, 243, kPiIconLayer, false);
  if (m_pBtnHeadsCut) {
    SetSpriteTooltip(m_pBtnHeadsCut,
                     DLG_GetTextBlockByTag("LOCALTEXT_Irda_TOOLTIP_PERSONNEL_INFO_SEE_HEADS_CUT_DETAILS"),
                     kPiTooltipBar.m_nX, kPiTooltipBar.m_nY);
    // Shown with at least one head taken and inside a campaign only.
    m_pBtnHeadsCut->SetVisible(!m_bNoCampaign && m_pPerson->m_listHeadsTaken.GetCount() > 0);
  }
  m_pBtnMore = NewCmb3(FILE_AddVariantFolder("Images\\cmn\\cmn_btn_more.bmp").c_str(), PERSONNEL_MORE,
                       PERSONNEL_MORE, 260, 300, kPiIconLayer, false);
  if (m_pBtnMore) {
    SetSpriteTooltip(m_pBtnMore,
                     DLG_GetTextBlockByTag("LOCALTEXT_Irda_TOOLTIP_PERSONNEL_INFO_SEE_ENTIRE_DESCRIPTION"),
                     kPiTooltipBar.m_nX, kPiTooltipBar.m_nY);
    // Hidden until ShowDescription finds that the text had to be cut.
    m_pBtnMore->SetVisible(false);
  }
}

// Measures the block as it stands now, so it tells something useful only before the text is cut.
// Both sides must keep within 275 by 60, limits included: a text 270 wide and 75 high fails.
// Without a block there is nothing to cut and the answer is true.
bool CDDDlgPersonnelInfo::DescriptionFits() {
  CTextBlock* pText = GetTextBlock(PERSONNEL_TXT_DESCRIPTION);
  if (!pText) return true;
  const CSize2i size = GAME_GetTextSize(pText, PERSONNEL_DESCRIPTION_WIDTH, true);
  return size.m_nCX <= PERSONNEL_DESCRIPTION_WIDTH && size.m_nCY <= PERSONNEL_DESCRIPTION_HEIGHT;
}

// Works on a copy, because the width and height set here must not reach the shared template. A
// missing template leaves the copy empty.
void CDDDlgPersonnelInfo::ShowDescription() {
  CTextBlock wrapped;
  if (const CTextBlock* pTemplate = DLG_GetTextBlockByTag(PiDescriptionKeyOf(*m_pPerson)))
    wrapped.CopyFrom(*pTemplate);
  wrapped.m_nWidth = PERSONNEL_DESCRIPTION_WIDTH;
  wrapped.m_nHeight = PERSONNEL_DESCRIPTION_HEIGHT;
  if (!NewTextBlockLike(PERSONNEL_TXT_DESCRIPTION, &wrapped, CPoint2i(13, 240))) return;
  // Measured before the cut: once shortened, the text could pass the test and the More button
  // would never appear.
  if (DescriptionFits()) return;
  // The text block cuts its own copy: no fixed buffer, whatever the description's length.
  GAME_FitTextToWidth(GetTextBlock(PERSONNEL_TXT_DESCRIPTION), PERSONNEL_DESCRIPTION_WIDTH,
                      PERSONNEL_DESCRIPTION_HEIGHT, 3);
  if (m_pBtnMore) m_pBtnMore->SetVisible(true);
}

// Starts again from the template, since the page's own block has lost its end to the cut. The
// popup's block gets a width of 550 and no height of its own here, so the 60 of the page does not
// apply.
void CDDDlgPersonnelInfo::ShowFullDescription() {
  auto* pPopup = new CDDDlgClickableImage("Images\\cmn\\dlgPersonalInfo_bkgnd_blank.bmp",
                                          CPoint2i(213, 171), true);
  CTextBlock wrapped;
  if (const CTextBlock* pTemplate = DLG_GetTextBlockByTag(PiDescriptionKeyOf(*m_pPerson)))
    wrapped.CopyFrom(*pTemplate);
  wrapped.m_nWidth = 550;
  pPopup->NewTextBlockLike(0, &wrapped, CPoint2i(25, 25));
  SetChildDialog(pPopup);
}

// Opens the recruitment when asked for, outside a campaign and with a person, and then lets the
// base do its usual work in the same call.
int CDDDlgPersonnelInfo::SpecificAction() {
  if (m_bOpenRecruitmentAtStart && m_bNoCampaign && !m_bRecruitmentOpened && m_pPerson) {
    SetChildDialog(new CDDDlgRecruitment("Images\\multi\\dlgRecruit_bkgnd.bmp", CPoint2i(213, 455),
                                         CPoint2i(550, 195), CPoint2i(610, 195), m_pPerson,
                                         m_bRecruitmentFlag, m_pGold, m_nCulture,
                                         m_bRechargeOnCancel));
    // Marks the opening for good; without it the next call would put up another recruitment
    // dialog, even after the player had closed the first.
    m_bRecruitmentOpened = true;
  }
  return CDDDialog::SpecificAction();
}

// The type is compared before the cast, as other children, such as the heads table, close through
// here too. Acceptance is only ever switched on, so a later child cannot take it back.
int CDDDlgPersonnelInfo::HandleDialogClosing(CDDDialog* pChild) {
  if (pChild && pChild->m_nType == DIALOG_TYPE_RECRUITMENT &&
      static_cast<CDDDlgRecruitment*>(pChild)->m_bAccepted)
    m_bRecruitmentAccepted = true;
  // Done for an accepted and a refused recruitment alike: the remembered mouse position goes back
  // to the corner.
  if (pChild && pChild->m_nType == DIALOG_TYPE_RECRUITMENT) m_ptMouse = CPoint2i(0, 0);
  return 0;
}

// A button acts on release, and only if the press began on it as well; sliding off before letting
// go cancels it. A press that meets neither visible button asks for closing at once, without
// waiting for the release.
int CDDDlgPersonnelInfo::SpecificHandleMessage(plat::HWND hwnd, UINT nMessage, WPARAM wParam,
                                               LPARAM lParam, bool* pbPass) {
  LogMessage(LOG_TRACE, "CDDDlgPersonnelInfo::HandleMessage\n");
  if (pbPass) *pbPass = false;
  const CPoint2i pt = DLG_MousePoint(lParam);
  CDDCmdBtn* const apButtons[2] = {m_pBtnHeadsCut, m_pBtnMore};
  if (nMessage == plat::WM_LBUTTONDOWN) {
    if (!PiHitsVisible(m_pBtnHeadsCut, pt) && !PiHitsVisible(m_pBtnMore, pt)) m_bCloseRequested = true;
    // Sets the state of both buttons at each press, so a mark left from an earlier press on the
    // other one is cleared.
    for (CDDCmdBtn* p : apButtons)
      if (p) p->SetPressed(PiHitsVisible(p, pt));
  } else if (nMessage == plat::WM_LBUTTONUP) {
    // Pressed on one button and released on the other, neither branch is taken. m_pPerson needs no
    // test here, because the button exists only if there was a person.
    if (m_pBtnHeadsCut && m_pBtnHeadsCut->IsPressed() && PiHitsVisible(m_pBtnHeadsCut, pt)) {
      SetChildDialog(new CDlgHeadsCut(m_pPerson->m_listHeadsTaken));
    } else if (m_pBtnMore && m_pBtnMore->IsPressed() && PiHitsVisible(m_pBtnMore, pt)) {
      ShowFullDescription();
    }
    // Comes after the tests above, which still need the pressed state.
    for (CDDCmdBtn* p : apButtons)
      if (p) p->SetPressed(false);
  }
  // Handled messages go on to the base as well; nothing returns early.
  return CDDDialog::SpecificHandleMessage(hwnd, nMessage, wParam, lParam, pbPass);
}
