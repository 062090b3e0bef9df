// The player's capital on the second map: its interface pictures, the status panel with the date,
// the upgrades of its facilities paid with gold coins, the ninja icons, the clan panel and the
// merchant.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "campaign/CampaignData.h"
#include "campaign/Castle.h"
#include "dialogs/DialogParts.h"
#include "engine2d/scene/DDCmdBtn.h"
#include "engine2d/scene/DDStaticScene.h"
#include "engine2d/scene/RenderObj.h"
#include "engine2d/scene/TextBlock.h"
#include "engine2d/text/LocalTextManager.h"
#include "foundation/io/Log.h"
#include "nations/Job.h"
#include "nations/Nation.h"
#include "persons/Person.h"
#include "persons/PersonDisplayName.h"
#include "persons/Territory.h"
#include "shell/FileDefs.h"
#include "shell/GameFlags.h"
#include "shell/NameLookup.h"
#include "world2/DDModeWrld2.h"

namespace {

// One row of a loading table: the ID under which sprites later ask for the set, the path before
// FILE_AddVariantFolder completes it, and the number of columns. SetColumn picks a picture by
// column, so nCols has to match how the bitmap is divided.
struct SImageSetFile {
  int32_t nID;
  const char* pszFile;
  int32_t nCols;
};

// The interface pictures; every file lies under the variant folder.
// The status panel and the season pictures, winter to autumn, in consecutive sets.
constexpr int32_t kSetStatusPanel = 1616;
// The order matters as much as the IDs. InitStatusPanel takes set kSetStatusPanel + 1 + i for
// season i and UpdateDate computes the same i from the month, so exchanging two rows here would
// show the wrong season.
const SImageSetFile kStatusSets[] = {
    {kSetStatusPanel, "images\\wrld2\\brask_wrld_interface_icon_GameStatus.BMP", 1},
    {kSetStatusPanel + 1, "images\\wrld2\\brask_wrld_interface_icon_winter_snow.bmp", 1},
    {kSetStatusPanel + 2, "images\\wrld2\\brask_wrld_interface_icon_spring_sakura.bmp", 1},
    {kSetStatusPanel + 3, "images\\wrld2\\Brask_wrld_interface_icon_summer_fireworks.bmp", 1},
    {kSetStatusPanel + 4, "images\\wrld2\\brask_wrld_interface_icon_fall_leaves.bmp", 1},
};
// The panels' texts lie above every picture.
constexpr int32_t kZPanelTexts = 32567;

// The farm, samurai, mine and blacksmith pictures have four columns, one for each look a facility
// can take, while the ninja house and the city hall have a single one. UpdateCapitalIcons relies
// on this when it skips SetColumn for those two. Sets 1558 (coins) and 1559 (ninjas) are absent
// because CreateGoldCoins and AddNinjaIcon load them on demand.
const SImageSetFile kInterfaceSets[] = {
    {1561, "images\\wrld2\\brask_wrld_interface_farm.BMP", 4},
    {1563, "images\\wrld2\\brask_wrld_interface_samurai.BMP", 4},
    {1564, "images\\wrld2\\brask_wrld_interface_mine.BMP", 4},
    {1565, "images\\wrld2\\brask_wrld_interface_blacksmith.BMP", 4},
    {1566, "images\\wrld2\\brask_wrld_interface_ninja.BMP", 1},
    {1567, "images\\wrld2\\brask_wrld_interface_cityhall.BMP", 1},
    {1568, "images\\wrld2\\brask_wrld_interface_upgrade1.BMP", 1},
    {1569, "images\\wrld2\\brask_wrld_interface_upgrade2.BMP", 1},
    {1562, "images\\wrld2\\brask_wrld_interface_farm_wheel.BMP", 8},
    {51, "images\\Options\\options_btn_MenuItem.bmp", 1},
    {1560, "images\\wrld2\\brask_wrld_interface_bkgnd.BMP", 1},
    {53, "images\\wrld2\\brask_wrld_interface_panel.BMP", 1},
    {54, "images\\wrld2\\brask_wrld_interface_bkgnd_2.BMP", 1},
    {1571, "images\\wrld2\\brask_wrld_interface_button.BMP", 3},
    {52, "images\\wrld2\\brask_wrld_ClanInfoPanel.BMP", 1},
    // The region pictures of the castles and of the battle fields.
    {1572, "images\\wrld2\\brask_wrld_region_defaultcastle.BMP", 3},
    {1573, "images\\wrld2\\brask_wrld_region_defaultcastle.BMP", 3},
    {1574, "images\\wrld2\\brask_wrld_region_defaultcastle.BMP", 3},
    {1575, "images\\wrld2\\brask_wrld_region_defaultcastle.BMP", 3},
    {1576, "images\\wrld2\\brask_wrld_region_defaultcastle.BMP", 3},
    {1578, "images\\wrld2\\brask_wrld_region_defaultcastle.BMP", 3},
    {1579, "images\\wrld2\\brask_wrld_region_defaultcastle.BMP", 3},
    {1580, "images\\wrld2\\brask_wrld_region_defaultcastle.BMP", 3},
    {1583, "images\\wrld2\\brask_wrld_region_defaultcastle.BMP", 3},
    {1584, "images\\wrld2\\brask_wrld_region_defaultcastle.BMP", 3},
    {1589, "images\\wrld2\\brask_wrld_region_defaultbattle.BMP", 3},
    {1590, "images\\wrld2\\brask_wrld_region_defaultbattle.BMP", 3},
    {1591, "images\\wrld2\\brask_wrld_region_defaultbattle.BMP", 3},
    {1592, "images\\wrld2\\brask_wrld_region_defaultbattle.BMP", 3},
    {1593, "images\\wrld2\\brask_wrld_region_defaultbattle.BMP", 3},
    {1594, "images\\wrld2\\brask_wrld_region_defaultbattle.BMP", 3},
    {1596, "images\\wrld2\\brask_wrld_region_defaultbattle.BMP", 3},
    {1597, "images\\wrld2\\brask_wrld_region_defaultbattle.BMP", 3},
    {1598, "images\\wrld2\\brask_wrld_region_defaultbattle.BMP", 3},
    {1599, "images\\wrld2\\brask_wrld_region_defaultbattle.BMP", 3},
    {1600, "images\\wrld2\\brask_wrld_region_defaultbattle.BMP", 3},
    // The merchant.
    {1623, "images\\wrld2\\brask_wrld_merchant_popup.bmp", 1},
    {1624, "images\\wrld2\\brask_wrld_unittype_btn.BMP", 3},
    {1630, "images\\cmn\\cmn_btn_ok.bmp", 3},
};

// The clans with pictures of their own (flags and panel pictures); clan 8 has none.
constexpr int32_t kPicturedClans[] = {1, 2, 3, 4, 5, 6, 7, 9, 10, 11};

// Alpha of an upgrade button whose facility has reached level 15. It is applied both when the
// panel is built and when an upgrade reaches that level, so the two places agree.
constexpr float kFullLevelAlpha = 0.5f;

// Gates the capital's icons and the clan panel: in other variants UpdateCapitalIcons and
// InitClanInfoPanel return without creating anything.
bool IsBraskVariant() { return GAME_GetVariant() == EGameVariant::Brask; }

// Widens byte by byte without decoding, so it is right for ASCII only; the callers here pass
// formatted numbers. psz must not be null, since its length is measured first.
std::u16string Wide(const char* psz) { return std::u16string(psz, psz + std::char_traits<char>::length(psz)); }

// pszFormat must consume exactly one int. Output beyond 63 characters is cut by snprintf.
// Format("/ + %d", 11) gives "/ + 11".
std::u16string Format(const char* pszFormat, int n) {
  char sz[64];
  std::snprintf(sz, sizeof sz, pszFormat, n);
  return Wide(sz);
}

}  // namespace

// Registers the image sets that the panel methods below name by number, so it belongs before them.
// The status pictures and the territory pictures have loaders of their own, called from here.
void CDDModeWrld2::InitInterface() {
  if (!m_pStaticScene) return;
  for (const SImageSetFile& f : kInterfaceSets)
    m_pStaticScene->NewImageSet(FILE_AddVariantFolder(f.pszFile).c_str(), f.nID, 1, f.nCols, nullptr, true);
  LoadStatusIcons();
  // The file name is built from the clan's key, so a clan may be listed only if its flag bitmap
  // exists. Each flag has eight columns and is filed under the ID that GetClanFlagImageSet gives
  // for the clan.
  for (int32_t nClan : kPicturedClans) {
    const std::string strFile = std::string("images\\wrld2\\brask_wrld_clan_flag_") + GetClanKey(nClan) + ".BMP";
    m_pStaticScene->NewImageSet(FILE_AddVariantFolder(strFile.c_str()).c_str(), GetClanFlagImageSet(nClan), 1, 8, nullptr,
                                true);
  }
  LoadTerritoryInfoImages();
}

void CDDModeWrld2::LoadStatusIcons() {
  if (!m_pStaticScene) return;
  for (const SImageSetFile& f : kStatusSets)
    m_pStaticScene->NewImageSet(FILE_AddVariantFolder(f.pszFile).c_str(), f.nID, 1, f.nCols, nullptr, true);
}

// Places the panel, all four season pictures on one spot and two empty texts. UpdateDate has to
// follow: it leaves one season visible and fills in the year and the era.
void CDDModeWrld2::InitStatusPanel() {
  if (!m_pStaticScene) return;
  m_pStaticScene->NewSprite1(kSetStatusPanel, WRLD2_SPRITE_STATUS_PANEL, 15, 45, 10);
  // Season i pairs sprite WRLD2_SPRITE_SEASON_WINTER + i with set 1617 + i; i = 2, for example,
  // takes set 1619, the summer picture.
  for (int i = 0; i < 4; ++i)
    m_pStaticScene->NewSprite1(kSetStatusPanel + 1 + i, WRLD2_SPRITE_SEASON_WINTER + i, 32, -20, 16);
  const struct {
    int32_t nID, nFont;
    CPoint2i pt;
  } kTexts[] = {{WRLD2_TEXT_YEAR, 28, {203, 51}}, {WRLD2_TEXT_ERA, 0, {168, 51}}};
  // Both texts start empty and are found again by ID in UpdateDate. The depth is set afterwards
  // because NewTextBlock takes none.
  for (const auto& t : kTexts)
    if (CTextBlock* p = m_pStaticScene->NewTextBlock(t.nID, t.nFont, u"", t.pt)) {
      p->m_dwFlags |= RF_FIXED;
      p->m_nZ = kZPanelTexts;
    }
}

// Brings the status panel in line with the campaign date. Without campaign data the month counts
// as 0, which selects the winter picture, and the texts stay as they were.
void CDDModeWrld2::UpdateDate() {
  if (!m_pStaticScene) return;
  CTextBlock* pYear = m_pStaticScene->GetTextBlock(WRLD2_TEXT_YEAR);
  if (pYear) pYear->m_nFontID = 28;
  const int m = m_pCampaignData ? m_pCampaignData->m_date.m_nMonth : 0;
  // Month values below 3 give season 0, 3 to 5 give 1, 6 to 8 give 2 and the rest give 3; month 7
  // therefore shows the summer picture. The index must follow the order of kStatusSets.
  const int nSeason = m < 3 ? 0 : m < 6 ? 1 : m < 9 ? 2 : 3;
  for (int i = 0; i < 4; ++i)
    if (CDDSprite* p = m_pStaticScene->GetSprite(WRLD2_SPRITE_SEASON_WINTER + i)) p->SetVisible(i == nSeason);
  if (!m_pCampaignData) return;
  const int32_t nYear = m_pCampaignData->m_date.m_nYear;
  // Year 0 keeps the prefix it had.
  if (nYear != 0 && g_pLocalTextManager)
    if (CTextBlock* pEra = m_pStaticScene->GetTextBlock(WRLD2_TEXT_ERA))
      if (const CTextBlock* pKey = g_pLocalTextManager->GetTextBlockByTag(
              nYear < 0 ? "LOCALTEXT_Brask_WRLD_GAMEMENU_BCE_PREFIX" : "LOCALTEXT_Brask_WRLD_GAMEMENU_AD_PREFIX"))
        pEra->SetText(pKey->GetText());
  // The sign is carried by the era prefix, so year -44 appears as 44. The clamp to -INT32_MAX
  // comes first because the smallest int32_t has no positive counterpart and std::abs would
  // overflow on it.
  if (pYear) pYear->SetText(Format("%d", std::abs(std::max(nYear, -INT32_MAX))).c_str());
}

// Gives a button the localized caption stored under pszKey. The key is looked up before anything
// changes, so an unknown key or a missing text manager leaves the old caption in place instead of
// an empty button.
void CDDModeWrld2::SetButtonCaption(CDDRolloverCmdBtn* pButton, int32_t nTextID, const char* pszKey,
                                    CPoint2i ptOffset) {
  if (!pButton || !g_pLocalTextManager || !g_pLocalTextManager->GetTextBlockByTag(pszKey)) return;
  // The button owns its captions: the new one replaces the one it had.
  DLG_SetButtonLabel(pButton, pszKey, nTextID, ptOffset);
}

// Creates a sprite from set 51 under pParent and gives it a text. With a null pszKey the text
// starts empty in nFont, to be filled later; with a key it is modelled on the localized template
// and nFont is ignored. If the template is missing the sprite still comes back, but without a
// caption, so callers must test GetCaption.
CDDSprite* CDDModeWrld2::NewCaptionedChild(CDDSprite* pParent, int32_t nSprite, CPoint2i pt, int32_t nText,
                                            const char* pszKey, int32_t nFont) {
  if (!pParent || !m_pStaticScene) return nullptr;
  CDDSprite* p = m_pStaticScene->NewSprite1(pParent, 51, nSprite, pt.m_nX, pt.m_nY, 1);
  if (!p) return nullptr;
  CTextBlock* pText = nullptr;
  if (!pszKey)
    pText = m_pStaticScene->NewTextBlock(nText, nFont, u"", CPoint2i(0, 0));
  else if (const CTextBlock* pTemplate = g_pLocalTextManager ? g_pLocalTextManager->GetTextBlockByTag(pszKey) : nullptr)
    pText = m_pStaticScene->NewTextBlockLike(nText, pTemplate, CPoint2i(0, 0));
  // A new block is filed in the scene's map under nText. That entry is removed before the
  // hand-over so that scene and sprite do not both hold the block. Afterwards it is reached
  // through the sprite's GetCaption, not through GetTextBlock(nText).
  if (pText) {
    // The sprite owns its caption.
    m_pStaticScene->m_mapTextBlocks.Remove(nText);
    p->SetCaption(pText);
  }
  return p;
}

// Creates the capital's background, facility icons and farm wheel, then sets each facility's
// picture from its current level. It needs a player capital; without one nothing is made. The
// Upgrade methods later change these same sprites by ID.
void CDDModeWrld2::UpdateCapitalIcons() {
  const CCastle* pCapital = GetPlayerCapital();
  if (!IsBraskVariant() || !pCapital || !m_pStaticScene) return;
  // nFacility is -1 for pictures that follow no facility level through the loop: the background,
  // and the wheel, which has a rule of its own after the loop.
  struct Icon {
    int32_t nSprite;
    int32_t nSet;
    int32_t x, y, z;
    int nFacility;
  };
  const Icon kIcons[] = {
      {1235, 1560, 556, 70, 50, -1},
      {WRLD2_SPRITE_FARM_ICON, 1561, 813, 137, 55, WRLD2_FACILITY_FARM},
      {WRLD2_SPRITE_FARM_WHEEL, 1562, 837, 152, -1, -1},
      {WRLD2_SPRITE_BARRACK_ICON, 1563, 630, 134, 55, WRLD2_FACILITY_BARRACK},
      {WRLD2_SPRITE_GOLD_MINE_ICON, 1564, 909, 130, 55, WRLD2_FACILITY_GOLD_MINE},
      {WRLD2_SPRITE_BLACKSMITH_ICON, 1565, 746, 98, 55, WRLD2_FACILITY_BLACKSMITH},
      {WRLD2_SPRITE_NINJA_HOUSE_ICON, 1566, 731, 148, 55, WRLD2_FACILITY_NINJA_HOUSE},
      {WRLD2_SPRITE_CITY_HALL_ICON, 1567, 811, 204, 55, WRLD2_FACILITY_CITY_HALL},
  };
  for (const Icon& k : kIcons) {
    CDDSprite* p = m_pStaticScene->NewSprite1(k.nSet, k.nSprite, k.x, k.y, k.z);
    if (!p || k.nFacility == -1) continue;
    // A negative band means the facility is not built yet: the icon exists but is hidden, so that
    // an upgrade only has to show it. The column is held at 0 or above because a negative one
    // would point outside the set.
    const int nBand = CWrld2Turn::GetLevelBand(m_turn.GetFacilityLevel(k.nFacility));
    if (k.nFacility != WRLD2_FACILITY_NINJA_HOUSE && k.nFacility != WRLD2_FACILITY_CITY_HALL)
      p->SetColumn(std::max(0, nBand));
    p->SetVisible(nBand >= 0);
  }
  // The wheel appears only from farm level 15. UpgradeFarm tests the same number when the level is
  // reached during play, so the two must change together.
  if (CDDSprite* p = m_pStaticScene->GetSprite(WRLD2_SPRITE_FARM_WHEEL))
    p->SetVisible(m_turn.GetFacilityLevel(WRLD2_FACILITY_FARM) >= 15);
}

// Builds the description line and the six upgrade buttons, with captions and alpha taken from the
// present facility levels. The button pointers are kept in members so that the Upgrade methods can
// relabel them.
void CDDModeWrld2::InitUpgradePanel() {
  if (!m_pStaticScene) return;
  m_pUpgradePanel = m_pStaticScene->NewSprite1(53, WRLD2_SPRITE_UPGRADE_PANEL, 621, 418, 50);
  m_pUpgradePanelBack = m_pStaticScene->NewSprite1(54, WRLD2_SPRITE_UPGRADE_PANEL_BACK, 555, 270, 50);
  // The description's label and its text.
  NewCaptionedChild(m_pUpgradePanel, 57, CPoint2i(20, 2), 4074, "LOCALTEXT_Brask_WRLD2_UPGRADE_INFO_DESCRIPTION_LABEL",
                    28);
  NewCaptionedChild(m_pUpgradePanel, WRLD2_SPRITE_UPGRADE_DESCRIPTION, CPoint2i(120, 2), 4075, nullptr, 28);
  // The list is rebuilt from nothing here, and InitMerchantPopup later adds its three purchase
  // buttons to it. This method therefore has to run before InitMerchantPopup, or those buttons
  // would be dropped from the list.
  m_listUpgradeButtons.m_lstSprites.clear();
  // ppButton points at the member that receives the button. pszBuildKey is the caption before the
  // facility exists, pszRaiseKey the one from level 1 on. bFades is false for the ninja house and
  // the city hall, whose buttons stay in use at any level to hire a ninja or visit the merchant.
  struct Upgrade {
    CDDRolloverCmdBtn** ppButton;
    int32_t nID;
    int32_t y;
    int32_t nTextID;
    int nFacility;
    const char* pszBuildKey;
    const char* pszRaiseKey;
    bool bFades;
  };
  const Upgrade kUpgrades[] = {
      {&m_pNinjaUpgradeButton, WRLD2_BUTTON_NINJA, 283, 4078, WRLD2_FACILITY_NINJA_HOUSE,
       "LOCALTEXT_Brask_WRLD2_UPGRADE_INFO_BUILD_NINJA_HOUSE_BTN_LABEL",
       "LOCALTEXT_Brask_WRLD2_UPGRADE_INFO_BUILD_NINJA_BTN_LABEL", false},
      {&m_pRifleUpgradeButton, WRLD2_BUTTON_BLACKSMITH, 327, 4080, WRLD2_FACILITY_BLACKSMITH,
       "LOCALTEXT_Brask_WRLD2_UPGRADE_INFO_BUILD_BLACKSMITH_HOUSE_BTN_LABEL",
       "LOCALTEXT_Brask_WRLD2_UPGRADE_INFO_INCREASE_RIFLE_PROD_BTN_LABEL", true},
      {&m_pCavalryUpgradeButton, WRLD2_BUTTON_FARM, 305, 4079, WRLD2_FACILITY_FARM,
       "LOCALTEXT_Brask_WRLD2_UPGRADE_INFO_BUILD_FARM_BTN_LABEL",
       "LOCALTEXT_Brask_WRLD2_UPGRADE_INFO_INCREASE_CAVALRY_PROD_BTN_LABEL", true},
      {&m_pGoldUpgradeButton, WRLD2_BUTTON_GOLD_MINE, 349, 4082, WRLD2_FACILITY_GOLD_MINE,
       "LOCALTEXT_Brask_WRLD2_UPGRADE_INFO_BUILD_GOLDMINE_BTN_LABEL",
       "LOCALTEXT_Brask_WRLD2_UPGRADE_INFO_INCREASE_GOLD_PROD_BTN_LABEL", true},
      {&m_pSpearmenUpgradeButton, WRLD2_BUTTON_BARRACK, 371, 4081, WRLD2_FACILITY_BARRACK,
       "LOCALTEXT_Brask_WRLD2_UPGRADE_INFO_BUILD_BARRACK_BTN_LABEL",
       "LOCALTEXT_Brask_WRLD2_UPGRADE_INFO_INCREASE_SPEARMEN_PROD_BTN_LABEL", true},
      {&m_pMerchantUpgradeButton, WRLD2_BUTTON_CITY_HALL, 393, 4083, WRLD2_FACILITY_CITY_HALL,
       "LOCALTEXT_Brask_WRLD2_UPGRADE_INFO_BUILD_CITYHALL_BTN_LABEL",
       "LOCALTEXT_Brask_WRLD2_UPGRADE_INFO_VISIT_MERCHANT_BTN_LABEL", false},
  };
  for (const Upgrade& u : kUpgrades) {
    // The result is stored before the null test, so if creation fails the member holds null rather
    // than an old pointer, and the Upgrade methods can check it.
    CDDRolloverCmdBtn* p = m_pStaticScene->NewRolloverCmb2(1571, u.nID, 871, u.y, 51, false, CPoint2i(2, 2));
    *u.ppButton = p;
    if (!p) continue;
    const int nLevel = m_turn.GetFacilityLevel(u.nFacility);
    SetButtonCaption(p, u.nTextID, nLevel >= 1 ? u.pszRaiseKey : u.pszBuildKey);
    p->SetTranslucent(true, true);
    p->SetAlpha(u.bFades && nLevel >= 15 ? kFullLevelAlpha : 1.0f);
    m_listUpgradeButtons.Add(p);
  }
}

// Refreshes the figures of the clan panel. It only fills blocks that InitClanInfoPanel has already
// made and skips those it cannot find, so calling it earlier changes nothing. The purchase and
// upgrade methods end with it because they can alter treasury and production.
void CDDModeWrld2::UpdateClanInfo() {
  CNation* pClan = GetPlayerClan();
  if (!pClan || !m_pStaticScene) return;
  // The panel's values; the text blocks are made on first use.
  const double dFactor = (((g_dwGameFlags & GAMEFLAG_DIFFICULTY_HARD) && !pClan->IsAIControlled()) ||
                          ((g_dwGameFlags & GAMEFLAG_DIFFICULTY_EASY) && pClan->IsAIControlled()))
                             ? 0.45
                             : 1.0;
  const CCastleList& castles = pClan->m_castleList;
  struct Value {
    int32_t nID;
    CPoint2i pt;
    std::u16string str;
  };
  // The IDs must match the value rows of InitClanInfoPanel. Only the three "/ +" rates are scaled
  // by dFactor, and the cast drops the fraction: a rate of 25 with factor 0.45 is 11.25 and shows
  // as "/ + 11". The castle figure leaves one castle out, so a clan with four shows 3.
  const Value kValues[] = {
      {4117, {880, 7}, Format("%d", castles.GetTotalInfantryArchersWithPersons(false))},
      {4118, {902, 7}, Format("/ + %d", static_cast<int>(castles.GetTotalInfantryArcherRate(false) * dFactor))},
      {4120, {880, 25}, Format("%d", castles.GetTotalCavalryWithPersons(false))},
      {4121, {902, 25}, Format("/ + %d", static_cast<int>(castles.GetTotalCavalryRate(false) * dFactor))},
      {4123, {880, 43}, Format("%d", castles.GetTotalRiflemenWithPersons(false))},
      {4124, {902, 43}, Format("/ + %d", static_cast<int>(castles.GetTotalRiflemenRate(false) * dFactor))},
      {4126, {700, 65}, Format("%d", castles.GetTotalRiflemenRate(true))},
      {4128, {850, 65}, Format("%d", castles.GetCount() - 1)},
      {4130, {1000, 65}, Format("%d", pClan->m_nTreasury)},
  };
  for (const Value& v : kValues)
    if (CTextBlock* p = m_pStaticScene->GetTextBlock(v.nID)) p->SetText(v.str.c_str());
}

// Creates the clan panel's picture, labels and empty value texts. The values stay blank until
// UpdateClanInfo runs.
void CDDModeWrld2::InitClanInfoPanel() {
  if (!IsBraskVariant() || !m_pStaticScene || !GetPlayerCapital()) return;
  m_pStaticScene->NewSprite1(52, WRLD2_SPRITE_CLAN_PANEL, 530, 0, 100);
  // Labels (with their keys) and values; all of them above every picture.
  const struct {
    int32_t nID;
    CPoint2i pt;
    const char* pszKey;
  } kBlocks[] = {
      {4116, {700, 7}, "LOCALTEXT_Brask_WRLD2_CLAN_INFO_LABLE_SOLDIER"},
      {4117, {880, 7}, nullptr},
      {4118, {902, 7}, nullptr},
      {4119, {700, 25}, "LOCALTEXT_Brask_WRLD2_CLAN_INFO_LABLE_CAVALRY"},
      {4120, {880, 25}, nullptr},
      {4121, {902, 25}, nullptr},
      {4122, {700, 43}, "LOCALTEXT_Brask_WRLD2_CLAN_INFO_LABLE_RIFLE"},
      {4123, {880, 43}, nullptr},
      {4124, {902, 43}, nullptr},
      {4125, {585, 65}, "LOCALTEXT_Brask_WRLD2_CLAN_INFO_LABEL_REPUTATION"},
      {4126, {700, 65}, nullptr},
      {4127, {735, 65}, "LOCALTEXT_Brask_WRLD2_CLAN_INFO_LABEL_CASTLE_COUNT"},
      {4128, {850, 65}, nullptr},
      {4129, {885, 65}, "LOCALTEXT_Brask_WRLD2_CLAN_INFO_LABEL_GOLD_COUNT"},
      {4130, {1000, 65}, nullptr},
  };
  // A row without a key is a value and starts empty; a row with a key copies a localized template.
  // If the template is not found the label is left out and the others are still made.
  for (const auto& b : kBlocks) {
    CTextBlock* p = nullptr;
    if (!b.pszKey)
      p = m_pStaticScene->NewTextBlock(b.nID, 28, u"", b.pt);
    else if (const CTextBlock* pTemplate = g_pLocalTextManager ? g_pLocalTextManager->GetTextBlockByTag(b.pszKey) : nullptr)
      p = m_pStaticScene->NewTextBlockLike(b.nID, pTemplate, b.pt);
    if (!p) continue;
    p->m_nZ = kZPanelTexts;
    p->m_dwFlags |= RF_FIXED;
  }
}

// Fills the detail captions for whichever clan is passed, not only the player's. The rates go out
// as the castle list returns them, without the difficulty factor of UpdateClanInfo, so the two
// displays can differ for the same clan. A null clan leaves the captions untouched.
void CDDModeWrld2::ShowClanDetails(const CNation* pNation) {
  if (!pNation || !m_pScene) return;
  // Sprites or captions that do not exist are passed over, so the calls below need no checks of
  // their own.
  auto SetCaption = [this](int32_t nSprite, const std::u16string& str) {
    if (CDDSprite* p = m_pScene->GetSprite(nSprite))
      if (CTextBlock* t = p->GetCaption()) t->SetText(str.c_str());
  };
  if (const CTextBlock* pName = g_pLocalTextManager ? g_pLocalTextManager->GetTextBlock(
                                                          GAME_GetNameTextId(pNation->GetName().GetString()))
                                                    : nullptr)
    SetCaption(39, pName->GetText() ? pName->GetText() : u"");
  // Starts empty and is written in either case, so a clan without a ruler clears the name of the
  // clan shown before it.
  char16_t szRuler[128] = u"";
  if (const CPerson* pRuler = pNation->GetRuler(false))
    GAME_GetPersonDisplayName(pRuler->GetFullNameTextKey(), pRuler, szRuler, 128);
  SetCaption(41, szRuler);
  const CCastleList& castles = pNation->m_castleList;
  SetCaption(43, Format("%d", castles.GetTotalInfantryArchersWithPersons(true)));
  SetCaption(44, Format("%d", castles.GetTotalInfantryArcherRate(true)));
  SetCaption(46, Format("%d", castles.GetTotalCavalryWithPersons(true)));
  SetCaption(47, Format("%d", castles.GetTotalCavalryRate(true)));
  SetCaption(49, Format("%d", castles.GetTotalRiflemenWithPersons(true)));
  SetCaption(50, Format("%d", castles.GetTotalRiflemenRate(true)));
}

// Shows the description that belongs to the sprite passed in. A null sprite, or one without a case
// below, yields no key and hides the line, so passing null is the way to clear it.
void CDDModeWrld2::ShowUpgradeDescription(const CDDSprite* pSprite) {
  CDDSprite* pText = m_pScene ? m_pScene->GetSprite(WRLD2_SPRITE_UPGRADE_DESCRIPTION) : nullptr;
  if (!pText) return;
  const char* pszKey = nullptr;
  switch (pSprite ? pSprite->m_nID : -1) {
    case WRLD2_SPRITE_BLACKSMITH_ICON: pszKey = "LOCALTEXT_Brask_WRLD2_UPGRADE_INFO_LABLE_BUILD_RIFLE"; break;
    case WRLD2_BUTTON_NINJA: pszKey = "LOCALTEXT_Brask_WRLD2_UPGRADE_INFO_LABLE_BUILD_NINJA"; break;
    case WRLD2_BUTTON_FARM: pszKey = "LOCALTEXT_Brask_WRLD2_UPGRADE_INFO_LABLE_IMPROVE_FARMING"; break;
    case WRLD2_BUTTON_BARRACK: pszKey = "LOCALTEXT_Brask_WRLD2_UPGRADE_INFO_LABLE_SET_LAW"; break;
    case WRLD2_BUTTON_GOLD_MINE: pszKey = "LOCALTEXT_Brask_WRLD2_UPGRADE_INFO_LABLE_DEVELOP_GOLD_MINE"; break;
    default: break;
  }
  const CTextBlock* pKey = pszKey && g_pLocalTextManager ? g_pLocalTextManager->GetTextBlockByTag(pszKey) : nullptr;
  // The text is replaced even when no key was found, so a hidden line does not keep an old
  // description.
  if (CTextBlock* t = pText->GetCaption()) t->SetText(pKey && pKey->GetText() ? pKey->GetText() : u"");
  pText->SetVisible(pszKey != nullptr);
}

// Shared upgrade step of farm, barrack and blacksmith. The display is set from the level that
// RaiseFacility returns, not from an assumption that the raise succeeded, so icon and caption
// match the stored state either way.
void CDDModeWrld2::UpgradeProduction(int nFacility, int32_t nIconID, CDDRolloverCmdBtn* pButton,
                                     const char* pszBuildKey, const char* pszRaiseKey) {
  if (!GetPlayerCapital()) return;
  const int nLevel = m_turn.RaiseFacility(nFacility);
  const int nBand = CWrld2Turn::GetLevelBand(nLevel);
  CDDSprite* pIcon = m_pScene ? m_pScene->GetSprite(nIconID) : nullptr;
  if (nBand < 0) {
    if (pIcon) pIcon->SetVisible(false);
    // The caption's ID is derived from the button's: a button with ID 1250 gets text 4080.
    // Changing a button ID therefore moves its caption ID as well. A null button passes 0, and
    // SetButtonCaption then returns at once.
    SetButtonCaption(pButton, pButton ? pButton->m_nID + 2830 : 0, pszBuildKey);
  } else {
    if (pIcon) {
      pIcon->SetColumn(nBand);
      pIcon->SetVisible(true);
    }
    SetButtonCaption(pButton, pButton ? pButton->m_nID + 2830 : 0, pszRaiseKey);
    // Reaching level 15 dims the button at once, as InitUpgradePanel does for a facility that
    // already stands at that level.
    if (nLevel >= 15 && pButton) pButton->SetAlpha(kFullLevelAlpha);
  }
  UpdateClanInfo();
}

void CDDModeWrld2::UpgradeFarm() {
  UpgradeProduction(WRLD2_FACILITY_FARM, WRLD2_SPRITE_FARM_ICON, m_pCavalryUpgradeButton,
                    "LOCALTEXT_Brask_WRLD2_UPGRADE_INFO_BUILD_FARM_BTN_LABEL",
                    "LOCALTEXT_Brask_WRLD2_UPGRADE_INFO_INCREASE_CAVALRY_PROD_BTN_LABEL");
  // UpgradeProduction returns nothing, so the level is read again here. The wheel is only ever
  // switched on in this method; its first state comes from UpdateCapitalIcons.
  if (GetPlayerCapital() && m_turn.GetFacilityLevel(WRLD2_FACILITY_FARM) >= 15 && m_pScene)
    if (CDDSprite* p = m_pScene->GetSprite(WRLD2_SPRITE_FARM_WHEEL)) p->SetVisible(true);
}

void CDDModeWrld2::UpgradeBarrack() {
  UpgradeProduction(WRLD2_FACILITY_BARRACK, WRLD2_SPRITE_BARRACK_ICON, m_pSpearmenUpgradeButton,
                    "LOCALTEXT_Brask_WRLD2_UPGRADE_INFO_BUILD_BARRACK_BTN_LABEL",
                    "LOCALTEXT_Brask_WRLD2_UPGRADE_INFO_INCREASE_SPEARMEN_PROD_BTN_LABEL");
}

void CDDModeWrld2::UpgradeBlacksmith() {
  UpgradeProduction(WRLD2_FACILITY_BLACKSMITH, WRLD2_SPRITE_BLACKSMITH_ICON, m_pRifleUpgradeButton,
                    "LOCALTEXT_Brask_WRLD2_UPGRADE_INFO_BUILD_BLACKSMITH_HOUSE_BTN_LABEL",
                    "LOCALTEXT_Brask_WRLD2_UPGRADE_INFO_INCREASE_RIFLE_PROD_BTN_LABEL");
}

// Works like UpgradeProduction but also renews the income factor. With bAddLevel false nothing is
// raised: factor, icon and caption are just brought in line with the current level.
void CDDModeWrld2::UpgradeGoldMine(bool bAddLevel) {
  if (!GetPlayerCapital()) return;
  const int nLevel = bAddLevel ? m_turn.RaiseFacility(WRLD2_FACILITY_GOLD_MINE)
                               : m_turn.GetFacilityLevel(WRLD2_FACILITY_GOLD_MINE);
  const int nBand = CWrld2Turn::GetLevelBand(nLevel);
  // The factor is stored, not computed on use, so it has to be renewed whenever the mine's level
  // changes.
  m_dGoldMineFactor = CWrld2Turn::GoldMineFactor(nLevel);
  if (CDDSprite* pIcon = m_pScene ? m_pScene->GetSprite(WRLD2_SPRITE_GOLD_MINE_ICON) : nullptr) {
    pIcon->SetColumn(std::max(0, nBand));
    pIcon->SetVisible(nBand >= 0);
  }
  SetButtonCaption(m_pGoldUpgradeButton, 4082,
                   nBand < 0 ? "LOCALTEXT_Brask_WRLD2_UPGRADE_INFO_BUILD_GOLDMINE_BTN_LABEL"
                             : "LOCALTEXT_Brask_WRLD2_UPGRADE_INFO_INCREASE_GOLD_PROD_BTN_LABEL");
  if (nLevel >= 15 && m_pGoldUpgradeButton) m_pGoldUpgradeButton->SetAlpha(kFullLevelAlpha);
  UpdateClanInfo();
}

// One button with two uses. While the city hall is missing a click tries to build it; once it
// stands, a click opens the merchant. The click that builds does not open the merchant as well,
// and a refused build leaves icon and caption alone.
void CDDModeWrld2::UpgradeCityHall() {
  if (!GetPlayerClan() || !GetPlayerCapital()) return;
  CDDSprite* pIcon = m_pScene ? m_pScene->GetSprite(WRLD2_SPRITE_CITY_HALL_ICON) : nullptr;
  if (m_turn.GetFacilityLevel(WRLD2_FACILITY_CITY_HALL) < 1) {
    if (m_turn.BuildCityHall()) {
      if (pIcon) pIcon->SetVisible(false);
      SetButtonCaption(m_pMerchantUpgradeButton, 4083, "LOCALTEXT_Brask_WRLD2_UPGRADE_INFO_BUILD_CITYHALL_BTN_LABEL");
      // The level is read again after building, and the icon and the merchant caption appear only
      // if it is now above zero.
      if (m_turn.GetFacilityLevel(WRLD2_FACILITY_CITY_HALL) > 0) {
        if (pIcon) pIcon->SetVisible(true);
        SetButtonCaption(m_pMerchantUpgradeButton, 4083, "LOCALTEXT_Brask_WRLD2_UPGRADE_INFO_VISIT_MERCHANT_BTN_LABEL");
      }
    }
  } else {
    if (pIcon) pIcon->SetVisible(true);
    SetButtonCaption(m_pMerchantUpgradeButton, 4083, "LOCALTEXT_Brask_WRLD2_UPGRADE_INFO_VISIT_MERCHANT_BTN_LABEL");
    // The flag is set here because ShowMerchantPopup changes visibility only.
    m_bMerchantOpen = true;
    ShowMerchantPopup(true);
  }
  UpdateClanInfo();
}

// Hires a ninja and gives him an icon. HireNinja may return null; the house icon and the caption
// are still refreshed from the level, which is read after the call so that any change it made is
// counted.
void CDDModeWrld2::UpgradeNinja(bool bSpecial) {
  if (!GetPlayerCapital()) return;
  CPerson* pNinja = m_turn.HireNinja(bSpecial);
  CDDSprite* pIcon = m_pScene ? m_pScene->GetSprite(WRLD2_SPRITE_NINJA_HOUSE_ICON) : nullptr;
  if (m_turn.GetFacilityLevel(WRLD2_FACILITY_NINJA_HOUSE) < 1) {
    if (pIcon) pIcon->SetVisible(false);
    SetButtonCaption(m_pNinjaUpgradeButton, 4078, "LOCALTEXT_Brask_WRLD2_UPGRADE_INFO_BUILD_NINJA_HOUSE_BTN_LABEL");
  } else {
    if (pNinja) {
      m_listCreatedPersons.AddTail(pNinja);
      // The first icon goes to (200, 712) and each further one 40 to the right of the last, so the
      // third lies at x = 280. This must be worked out before AddNinjaIcon, which fills
      // m_listNinjas and would make the empty test fail for the first ninja.
      m_ptNextNinjaIcon = m_listNinjas.IsEmpty() ? CPoint2i(200, 712)
                                                 : CPoint2i(m_ptNextNinjaIcon.m_nX + 40, m_ptNextNinjaIcon.m_nY);
      AddNinjaIcon(pNinja, m_ptNextNinjaIcon);
    }
    if (pIcon) pIcon->SetVisible(true);
    SetButtonCaption(m_pNinjaUpgradeButton, 4078, "LOCALTEXT_Brask_WRLD2_UPGRADE_INFO_BUILD_NINJA_BTN_LABEL");
  }
  UpdateClanInfo();
}

// Creates or replaces the icon of one ninja. A combat skill of exactly 99 selects the special
// picture.
void CDDModeWrld2::AddNinjaIcon(CPerson* pPerson, CPoint2i pt) {
  if (!pPerson || !m_pStaticScene) return;
  const char* pszFile = pPerson->GetCombatSkill(false) == 99 ? "images\\wrld2\\brask_wrld_icon_ninja_special.BMP"
                                                        : "images\\wrld2\\brask_wrld_icon_ninja.BMP";
  m_pStaticScene->NewImageSet(FILE_AddVariantFolder(pszFile).c_str(), 1559, 1, 3, nullptr, true);
  // The sprite ID carries the person's ID, and SetNinjaBusyTurns subtracts the same base to find
  // the person again.
  const int32_t nID = WRLD2_SPRITE_NINJA + pPerson->m_nID;
  // An earlier icon of the same person leaves the list before the scene deletes it; in the other
  // order the list would hold a pointer to a deleted sprite.
  m_listNinjas.RemoveByID(nID);
  m_pStaticScene->DeleteSprite(nID, true);
  if (CDDRolloverCmdBtn* p = m_pStaticScene->NewRolloverCmb2(1559, nID, pt.m_nX, pt.m_nY + 20, 301, false,
                                                             CPoint2i(2, 2))) {
    p->SetPressed(false);
    m_listNinjas.Add(p);
  }
}

// Turns the selected icon's ID back into a person ID and looks only among the persons at the
// player's capital. If nothing is selected or the ninja is not there, no one is changed.
void CDDModeWrld2::SetNinjaBusyTurns(int nTurns) {
  CCastle* pCapital = GetPlayerCapital();
  if (!pCapital) return;
  if (CPerson* p = pCapital->m_personList.FindById(m_nSelectedNinjaId - WRLD2_SPRITE_NINJA)) p->m_nBusyTurns = nTurns;
}

// Gives the place of coin n in a pile whose rows shrink from the bottom up: ten coins, then nine,
// then eight. Coins overlap by 15, and each row is 12 higher and half a step further right. With w
// = 35 the step is 20: coin 9 lies at x + 180, and coin 10 opens row 1 at x + 10, y + 8.
CPoint2i CDDModeWrld2::GoldCoinPosition(CPoint2i ptBase, int n, int w) {
  CPoint2i pt(ptBase.m_nX, ptBase.m_nY + 20);
  int nRow = 0, nRowStart = 0, nRowLength = 10;
  for (int i = 1; i <= n; ++i) {
    if (i == nRowStart + nRowLength) {
      nRowStart = i;
      // Ten shrinking rows hold 55 coins. The floor of 1 keeps the rule working beyond that: from
      // coin 55 on, every coin forms a row of its own.
      nRowLength = std::max(1, nRowLength - 1);
      ++nRow;
      pt.m_nY -= 12;
      pt.m_nX = ptBase.m_nX + nRow * ((w - 15) / 2);
    } else {
      pt.m_nX += w - 15;
    }
  }
  return pt;
}

// Makes one button for each coin of m_nGoldIncome; at zero the pile stays empty. The depth rises
// with n so that each coin covers the edge of the one before it.
void CDDModeWrld2::CreateGoldCoins(CPoint2i ptBase) {
  if (!m_pStaticScene) return;
  CDDImageSet* pSet = m_pStaticScene->NewImageSet(
      FILE_AddVariantFolder("images\\wrld2\\brask_wrld_interface_gold.BMP").c_str(), 1558, 1, 3, nullptr, true);
  const int w = pSet ? pSet->m_nCellWidth : 0;
  for (int n = 0; n < m_nGoldIncome; ++n) {
    const CPoint2i pt = GoldCoinPosition(ptBase, n, w);
    if (CDDRolloverCmdBtn* p = m_pStaticScene->NewRolloverCmb2(1558, WRLD2_SPRITE_COIN + n, pt.m_nX, pt.m_nY, 106 + n,
                                                               false, CPoint2i(2, 2))) {
      p->SetPressed(false);
      m_listGoldCoins.Add(p);
    }
  }
}

// Closes the gaps in the pile after coins have been spent. Null entries are not counted, so the
// remaining coins take places 0, 1, 2 and so on from the fixed base (606, 370), the first at (606,
// 390). The depth is renewed too, or the overlaps would no longer match the new order.
void CDDModeWrld2::LayoutGoldCoins() {
  int n = 0;
  for (CDDSprite* p : m_listGoldCoins.m_lstSprites) {
    if (!p) continue;
    const CPoint2i pt = GoldCoinPosition(CPoint2i(606, 370), n, p->m_nWidth);
    p->SetPosition(pt, false);
    p->m_nZ = 106 + n;
    ++n;
  }
}

void CDDModeWrld2::AnimateFarmWheel() {
  ++m_nFrameCounter;
  if (m_nFrameCounter % 8 == 0 || !m_pScene) return;
  CDDSprite* p = m_pScene->GetSprite(WRLD2_SPRITE_FARM_WHEEL);
  if (!p || !p->IsVisible()) return;
  // At least one column is assumed, because the remainder below would otherwise divide by zero.
  // With eight columns, column 7 is followed by 0. A hidden wheel keeps its column.
  const int nCols = p->m_pImageSet ? std::max(1, p->m_pImageSet->m_nCols) : 1;
  p->SetColumn((p->m_nColumn + 1) % nCols);
}

// ---- The merchant ----

void CDDModeWrld2::InitMerchantPopup() {
  if (!m_pStaticScene) return;
  m_pMerchantPopup = m_pStaticScene->NewSprite1(1623, WRLD2_SPRITE_MERCHANT, 621, 441, 100);
  struct Button {
    int32_t nID;
    int32_t nSet;
    int32_t x, y;
    int32_t nTextID;
    const char* pszKey;
  };
  // These buttons are placed in the scene on their own, not as children of the popup.
  // ShowMerchantPopup therefore names each one, and a button added here has to be added there too.
  const Button kButtons[] = {
      {WRLD2_BUTTON_BUY_SOLDIERS, 1624, 636, 496, 4099, "LOCALTEXT_Brask_WRLD2_MERCHANT_PURCHASE_SOLDIERS_BTN_LABEL"},
      {WRLD2_BUTTON_BUY_HORSES, 1624, 821, 496, 4100, "LOCALTEXT_Brask_WRLD2_MERCHANT_PURCHASE_HORSES_BTN_LABEL"},
      {WRLD2_BUTTON_BUY_RIFLES, 1624, 636, 526, 4101, "LOCALTEXT_Brask_WRLD2_MERCHANT_PURCHASE_RIFLE_BTN_LABEL"},
      {WRLD2_BUTTON_MERCHANT_OK, 1630, 916, 641, 4107, "LOCALTEXT_Brask_BUTTON_LABEL_CONFIRM_OK"},
  };
  for (const Button& b : kButtons) {
    CDDRolloverCmdBtn* p = m_pStaticScene->NewRolloverCmb2(b.nSet, b.nID, b.x, b.y, 105, false, CPoint2i(2, 2));
    if (!p) continue;
    SetButtonCaption(p, b.nTextID, b.pszKey);
    // The purchase buttons join the list of upgrade buttons; the OK button stays out of it.
    if (b.nID != WRLD2_BUTTON_MERCHANT_OK) m_listUpgradeButtons.Add(p);
  }
  // The texts, the labels and the values of amount, cost and paid.
  const struct {
    int32_t nSprite, x, y, nText;
    const char* pszKey;
    int32_t w, h;
  } kChildren[] = {
      {1436, 15, 15, 4097, nullptr, 365, 40},
      {1437, 20, 135, 4098, nullptr, 365, 50},
      {1438, 15, 200, 4108, "LOCALTEXT_Brask_WRLD2_MERCHANT_AMOUNT_LABEL", 0, 0},
      {1439, 70, 199, 4109, nullptr, 0, 0},
      {1440, 105, 200, 4110, "LOCALTEXT_Brask_WRLD2_MERCHANT_COST_LABEL", 0, 0},
      {1441, 150, 199, 4111, nullptr, 0, 0},
      {1442, 195, 200, 4112, "LOCALTEXT_Brask_WRLD2_MERCHANT_PAID_LABEL", 0, 0},
      {1443, 240, 199, 4113, nullptr, 0, 0},
  };
  for (const auto& k : kChildren)
    if (CDDSprite* p = NewCaptionedChild(m_pMerchantPopup, k.nSprite, CPoint2i(k.x, k.y), k.nText, k.pszKey, 28))
      if (CTextBlock* t = p->GetCaption(); t && k.w > 0) {
        // Only the two long texts have a size in the table, 365 wide. For the others w is 0 and
        // the block keeps the size it was created with.
        t->m_nWidth = k.w;
        t->m_nHeight = k.h;
      }
  // The popup is built in advance and stays hidden until UpgradeCityHall shows it.
  ShowMerchantPopup(false);
}

void CDDModeWrld2::ShowMerchantPopup(bool bShow) {
  if (!m_pScene) return;
  for (int32_t nID : {static_cast<int32_t>(WRLD2_SPRITE_MERCHANT), static_cast<int32_t>(WRLD2_BUTTON_MERCHANT_OK),
                      static_cast<int32_t>(WRLD2_BUTTON_BUY_SOLDIERS), static_cast<int32_t>(WRLD2_BUTTON_BUY_HORSES),
                      static_cast<int32_t>(WRLD2_BUTTON_BUY_RIFLES)})
    if (CDDSprite* p = m_pScene->GetSprite(nID)) p->SetVisible(bShow);
}

// The turn object makes the purchase; afterwards the coin pile is closed up and the figures are
// renewed. The outcome is not tested, since both refreshes simply draw the current state.
// BuyHorses and BuyRifles follow the same pattern.
void CDDModeWrld2::BuySoldiers(bool bOnePiece) {
  m_turn.BuySoldiers(bOnePiece);
  LayoutGoldCoins();
  UpdateClanInfo();
}

void CDDModeWrld2::BuyHorses(bool bOnePiece) {
  m_turn.BuyHorses(bOnePiece);
  LayoutGoldCoins();
  UpdateClanInfo();
}

void CDDModeWrld2::BuyRifles(bool bOnePiece) {
  m_turn.BuyRifles(bOnePiece);
  LayoutGoldCoins();
  UpdateClanInfo();
}

// Shows amount, cost and paid coins for the purchase button passed in; null or another sprite
// clears the three values.
void CDDModeWrld2::UpdateMerchantLabels(const CDDSprite* pButton) {
  if (!m_pScene) return;
  int nAmount = -1, nCost = -1;
  switch (pButton ? pButton->m_nID : -1) {
    // These numbers serve the display only. The Buy methods do not hand them to the turn object,
    // so a change of amount or price there has to be repeated here.
    case WRLD2_BUTTON_BUY_SOLDIERS: nAmount = 50; nCost = 2; break;
    case WRLD2_BUTTON_BUY_HORSES: nAmount = 30; nCost = 5; break;
    case WRLD2_BUTTON_BUY_RIFLES: nAmount = 10; nCost = 3; break;
    default: break;
  }
  auto SetLabel = [this](int32_t nID, const std::u16string& str) {
    if (CDDSprite* p = m_pScene->GetSprite(nID))
      if (CTextBlock* t = p->GetCaption()) t->SetText(str.c_str());
  };
  // An amount of -1 marks that no purchase is selected, and blank texts replace the figures of the
  // last one.
  if (nAmount < 0) {
    for (int32_t nID : {1439, 1441, 1443}) SetLabel(nID, u"");
    return;
  }
  SetLabel(1439, Format("%d", nAmount));
  SetLabel(1441, Format("%d", nCost));
  if (CNation* pClan = GetPlayerClan()) SetLabel(1443, Format("%d", Wrld2MerchantPaid(*pClan)));
}
