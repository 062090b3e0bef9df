// The map's look at the bottom of the screen: the city status area of the selected castle, the
// city panel that slides up below it with its policy, building and panel buttons, the city info
// panel, and the texts of the game menu (season, era, year, whose turn) and the army menu.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "campaign/CampaignData.h"
#include "campaign/Castle.h"
#include "dialogs/DialogParts.h"
#include "engine2d/scene/DDImageSet.h"
#include "engine2d/scene/DDScrollScene.h"
#include "engine2d/scene/DDSprite.h"
#include "engine2d/scene/TextBlock.h"
#include "engine2d/text/TextFitting.h"
#include "foundation/math/Date.h"
#include "nations/Nation.h"
#include "nations/WorldArmy.h"
#include "persons/Person.h"
#include "persons/PersonList.h"
#include "platform/Clock.h"
#include "shell/FileDefs.h"
#include "shell/GameFlags.h"
#include "shell/NameLookup.h"
#include "worldmap/DDModeWrld.h"
#include "worldmap/DDModeWrldLookIds.h"
#include "campaignturn/WrldMapLoader.h"

namespace {

// Label sprites of the city info panel, captions and values alike, are cut from this one image
// set. InitCityInfoPanel loads it once, and its labelled helper passes the ID on for each sprite.
constexpr int32_t kSetInfoLabel = 3083;
constexpr int32_t kSetCheckBox = 3075;
constexpr int32_t kSetHighlight = 203359;
constexpr int32_t kSetCastleBlock = 203313;
// Width in pixels given to each value's text block, so that its alignment has a field to work in.
// The captions beside the values keep the width of their own text template.
constexpr int kInfoValueWidth = 145;
// Counts the terminator too, so a text that goes through Bounded keeps at most 255 characters.
constexpr int kTextBufferChars = 256;
// The army panel's flag: the clan colour's background (+ colour index) and the nation's flag
// (+ nation id) drawn on it.
constexpr int32_t kSpriteArmyPanelColour = 104266;
constexpr int32_t kSpriteArmyPanelClan = 104267;
constexpr int32_t kSetArmyPanelColour = 2786;
constexpr int32_t kSetArmyPanelClan = 2805;
// Offset added to kSetArmyPanelColour when the nation has no colour index: 2786 + 10 = 2796.
constexpr int32_t kArmyPanelNoNation = 10;

bool IsBrask() { return GAME_GetVariant() == EGameVariant::Brask; }

// A null sprite is accepted, so the result of a sprite factory can be passed straight in without a
// check at each call.
void Tooltip(CDDScrollScene& s, CDDSprite* p, const char* pszKey) {
  if (p) s.SetSpriteTooltip(p, DLG_GetTextBlockByTag(pszKey), WRLD_TOOLTIP_X, WRLD_TOOLTIP_Y);
}

// The localised text of the key; empty when the key has none.
std::u16string LocalText(const char* pszKey) {
  const CTextBlock* p = DLG_GetTextBlockByTag(pszKey);
  return p && p->HasText() ? std::u16string(p->GetText()) : std::u16string();
}

// Widens byte by byte, one UTF-16 unit per byte, without decoding any multi-byte encoding. The
// cast to unsigned char stops sign extension where char is signed: byte 0xE9 becomes 0x00E9 and
// not 0xFFE9. A null pointer gives an empty string.
std::u16string Narrow(const char* psz) {
  std::u16string s;
  for (; psz && *psz; ++psz) s.push_back(static_cast<unsigned char>(*psz));
  return s;
}

// A text, shortened to the buffer the menu composes it in.
std::u16string Bounded(std::u16string s) {
  // A text of 255 characters passes unchanged, while one of 256 or more is cut to 255, which
  // leaves room for the terminator.
  if (s.size() >= kTextBufferChars) s.resize(kTextBufferChars - 1);
  return s;
}

// Does nothing when the sprite does not exist or carries no caption, so callers may fill rows of a
// menu that has not been built.
void SetSpriteText(CDDScrollScene& s, int32_t nSpriteID, const std::u16string& text) {
  CDDSprite* p = s.GetSprite(nSpriteID);
  if (p && p->GetCaption()) p->GetCaption()->SetText(Bounded(text).c_str());
}

// The building buttons' row, above the panel's foot: there the fixed Auto army, Army and City
// buttons stand over the row's last slots and hid two of its plates.
constexpr int32_t kBuildingRowY = 316;

// One row describes one button. InitCityManagementPanel builds the sprites from these rows, and
// UpdateBuildingButtons later uses nSprite and nFacility to decide which of the alternatives are
// seen.
struct BuildingButton {
  int nSlot;
  int32_t nSprite, nSet;
  const char* pszFile;
  // Appended to LOCALTEXT_STD_TOOLTIP_WRLD_BTN_CASTLE_DEVELOP_ to form the tooltip's key, so it
  // must match the spelling in the text table.
  const char* pszSuffix;
  int nFacility;  // the building type the castle must allow; -1 for the fixed buttons
};
// Rows must stay grouped by slot and in left-to-right order: the layout loop moves on whenever
// nSlot differs from the row before. A row for slot 6 placed after slot 7 would open a new
// position instead of joining its alternatives.
constexpr BuildingButton kBuildingButtons[] = {
    {1, 1794591, 203300, "images\\wrld\\wrld_btn_develop_farm.BMP", "FARM", -1},
    {2, 1794596, 203305, "images\\wrld\\wrld_btn_develop_granary.BMP", "GRANARY", -1},
    {3, 1794597, 203306, "images\\wrld\\wrld_btn_develop_town.BMP", "TOWN", -1},
    {4, 1794598, 203307, "images\\wrld\\wrld_btn_develop_barrack.BMP", "BARRACK", -1},
    {5, 1794594, 203303, "images\\wrld\\wrld_btn_develop_market.BMP", "MARKET", -1},
    {6, 1794588, 203297, "images\\wrld\\wrld_btn_develop_rifle_house.BMP", "RIFLE_HOUSE", 15},
    {6, 1794595, 203304, "images\\wrld\\wrld_btn_develop_stable.BMP", "STABLE", 4},
    {6, 1794600, 203309, "images\\wrld\\wrld_btn_develop_remote_tower.BMP", "REMOTE_TOWER", 21},
    {7, 1794590, 203299, "images\\wrld\\wrld_btn_develop_church.BMP", "CHURCH", 17},
    {7, 1794589, 203298, "images\\wrld\\wrld_btn_develop_temple.BMP", "TEMPLE", 16},
    {8, 1794601, 203310, "images\\wrld\\wrld_btn_develop_foreign_district.BMP", "FOREIGN_DISTRICT", 23},
    {8, 1794593, 203302, "images\\wrld\\wrld_btn_develop_ninja_house.BMP", "NINJA_HOUSE", 10},
    {8, 1794599, 203308, "images\\wrld\\wrld_btn_develop_river_bank.BMP", "RIVER_BANK", 22},
    {9, 1794602, 203311, "images\\wrld\\wrld_btn_develop_destroy.BMP", "DESTROY", -1},
};

}  // namespace

// ---- City status area and panels ----

void CDDModeWrld::InitCityStatusArea(const CCastle*) {
  CDDScrollScene* pScene = GetScrollScene();
  if (!pScene) return;
  CDDImageSet* pSet = pScene->NewImageSet(WrldLookPath("images\\wrld\\wrld_icon_CityStatusAreaFrame.bmp").c_str(),
                                          WRLD_SET_STATUS_AREA, 1, 1, nullptr, true);
  CDDSprite* pFrame = pScene->GetSprite(WRLD_SPRITE_STATUS_AREA);
  if (!pFrame) {
    // Above the city panel it rides on, at the panel's x. The area is part of the interface bar
    // and covers what lies under it: Ozul's mini-map reaches in under it, and the castle dots,
    // alerts and army markers drawn on the mini-map stop at its edge. The panels that rise over
    // the bottom of the screen and the bar's buttons stay above it.
    pFrame = pScene->NewFixedSprite2(pSet, WRLD_SPRITE_STATUS_AREA, WRLD_CITY_PANEL_X, StatusAreaHomeY(),
                                     WRLD_Z_STATUS_AREA);
  } else {
    // On a repeated call only the picture is replaced. The frame keeps its position, so it does
    // not jump back home while it rides on a raised panel.
    pFrame->m_pImageSet = pSet;
  }
}

// Serves both as the frame's starting position and as the lowest point PlaceStatusAreaOnPanel lets
// it reach, so the two cannot drift apart.
int32_t CDDModeWrld::StatusAreaHomeY() { return IsBrask() ? 561 : 577; }

// Screen y grows downward, so the smaller value is the higher place. For a frame 120 pixels high,
// say, and a home of 577, a panel top of 600 gives min(480, 577) = 480, and a top of 769 gives
// min(649, 577) = 577.
void CDDModeWrld::PlaceStatusAreaOnPanel(int32_t nPanelTop) {
  CDDScrollScene* pScene = GetScrollScene();
  CDDSprite* pFrame = pScene ? pScene->GetSprite(WRLD_SPRITE_STATUS_AREA) : nullptr;
  if (!pFrame) return;
  // The frame rides on a rising panel and comes back to its own place as the panel goes down:
  // a lowered panel's top lies a little below the frame's foot in Brask, and the frame never
  // follows it there.
  pFrame->SetPosition(pFrame->m_nX, std::min(nPanelTop - pFrame->m_nHeight, StatusAreaHomeY()), false);
}

// Builds the status frame first, then the sliding panel with its policy and building buttons as
// children, and last the free-standing buttons. The children need no handling in
// UpdateCityPanelSlide, which moves just the panel and the status frame. The frame has to come
// first because the z of the castle arrows is taken from it.
void CDDModeWrld::InitCityManagementPanel() {
  CDDScrollScene* pScene = GetScrollScene();
  if (!pScene) return;
  InitCityStatusArea(m_pSelectedCastle);
  const struct {
    int32_t nID;
    const char* pszFile;
  } symbols[] = {{203167, "images\\wrld\\wrld_icon_symbol_supply.BMP"},
                 {203168, "images\\wrld\\wrld_icon_symbol_Hinfantry.BMP"},
                 {203169, "images\\wrld\\wrld_icon_symbol_Linfantry.BMP"},
                 {203170, "images\\wrld\\wrld_icon_symbol_archer.BMP"},
                 {203171, "images\\wrld\\wrld_icon_symbol_rifle.BMP"},
                 {203172, "images\\wrld\\wrld_icon_symbol_cavalry.BMP"}};
  // Only the image sets are loaded here, under fixed IDs; no sprites are made from them in this
  // method.
  for (const auto& s : symbols) pScene->NewImageSet(WrldLookPath(s.pszFile).c_str(), s.nID, 1, 1, nullptr, true);
  pScene->NewImageSet(WrldLookPath(IsBrask() ? "images\\cmn\\dlgoptions_btn_checkbox.bmp" : "images\\cmn\\cmn_btn_checkbox.bmp").c_str(),
                      kSetCheckBox, 1, 2, nullptr, true);
  CDDImageSet* pPanelSet = pScene->NewImageSet(
      WrldLookPath("images\\wrld\\wrld_icon_CityStatusAreaFrame_citymanagement.bmp").c_str(), WRLD_SET_CITY_PANEL,
      1, 1, nullptr, true);
  CDDSprite* pPanel = pScene->GetSprite(WRLD_SPRITE_CITY_PANEL);
  // An existing panel is reused where it stands, raised or not. A new one starts at y 769, one z
  // step below the buttons so that they stay visible over it.
  if (!pPanel) pPanel = pScene->NewFixedSprite2(pPanelSet, WRLD_SPRITE_CITY_PANEL, WRLD_CITY_PANEL_X, 769, WRLD_Z_BUTTONS - 1);
  if (!pPanel) return;
  const bool bStd = WrldLookLetteredVariant();
  // Castle policy buttons in a row.
  const struct {
    int32_t nSprite, nSet;
    const char* pszFile;
    const char* pszStd;
    const char* pszIrda;
  } policies[] = {
      {94123, 203212, "images\\wrld\\wrld_btn_city_attack.bmp", "LOCALTEXT_STD_TOOLTIP_WRLD_CITY_STATUS_SELECTION_AGGRESSIVE",
       "LOCALTEXT_Irda_TOOLTIP_WRLD_CASTLE_POLICY_AGGRESSIVE"},
      {94124, 203213, "images\\wrld\\wrld_btn_city_defense.bmp", "LOCALTEXT_STD_TOOLTIP_WRLD_CITY_STATUS_SELECTION_DEFENSIVE",
       "LOCALTEXT_Irda_TOOLTIP_WRLD_CASTLE_POLICY_DEFENSIVE"},
      {94125, 203214, "images\\wrld\\wrld_btn_city_manualcontrol.bmp",
       "LOCALTEXT_STD_TOOLTIP_WRLD_CITY_STATUS_SELECTION_MANUAL_CONTROL",
       "LOCALTEXT_Irda_TOOLTIP_WRLD_CASTLE_POLICY_MANUAL_CONTROL"},
  };
  // Each policy button starts where the previous one ends. With cells 40 pixels wide, for example,
  // they stand at 211, 251 and 291. A set that could not be obtained adds no width.
  int32_t x = 211;
  for (const auto& p : policies) {
    CDDImageSet* pSet = pScene->NewImageSet(WrldLookPath(p.pszFile).c_str(), p.nSet, 1, 3, nullptr, true);
    // The lettered variants get rollover buttons and the STD tooltips, the others plain child
    // sprites and the Irda tooltips. Both kinds use the same sprite IDs, so code that looks a
    // button up by ID need not know the variant.
    CDDSprite* pButton = bStd ? pScene->NewFixedSlaveRolloverCmb(pPanel, pSet, p.nSprite, x, 175, 1, false, CPoint2i(0, 0))
                              : pScene->NewFixedChildSprite1(pPanel, p.nSet, p.nSprite, x, 175, 1);
    Tooltip(*pScene, pButton, bStd ? p.pszStd : p.pszIrda);
    x += pSet ? pSet->m_nCellWidth : 0;
  }
  if (CDDSprite* pHighlight = pScene->NewFixedChildSprite3(
          pPanel, WrldLookPath("images\\wrld\\dlgCityHallManagement_icon_highlight_curr_building_type.bmp").c_str(),
          kSetHighlight, WRLD_SPRITE_BUILDING_HIGHLIGHT, 1, 1, 400, 213, 4, true)) {
    pHighlight->SetTranslucent(true, false);
    pHighlight->SetAlpha(5.0f);
    pHighlight->m_bShowSeparately = true;
    // Stays hidden until other code places it on a building type.
    pHighlight->SetVisible(false);
  }
  // Building buttons: slots one image width plus a pixel wide, alternatives share a slot.
  int nSlotX = 33, nSlot = 1, nSlotWidth = 0;
  for (const BuildingButton& b : kBuildingButtons) {
    CDDImageSet* pSet = pScene->NewImageSet(WrldLookPath(b.pszFile).c_str(), b.nSet, 1, 3, nullptr, true);
    // The position moves only when a new slot begins, by the width of the last row read in the
    // slot before. With images 50 pixels wide, slot 1 stands at 33, slot 2 at 33 + 51 = 84, and
    // all three rows of slot 6 at 33 + 5 * 51 = 288.
    if (b.nSlot != nSlot) {
      nSlotX += nSlotWidth;
      nSlot = b.nSlot;
    }
    // Computed before the null check on the button, so a slot keeps its space even when its sprite
    // could not be made.
    nSlotWidth = (pSet ? pSet->m_nCellWidth : 0) + 1;
    CDDSprite* pButton =
        pScene->NewFixedSlaveRolloverCmb(pPanel, pSet, b.nSprite, nSlotX, kBuildingRowY, 1, false, CPoint2i(0, 0));
    if (!pButton) continue;
    pButton->SetTranslucent(true, false);
    pButton->SetAlpha(0.5f);
    Tooltip(*pScene, pButton, (std::string("LOCALTEXT_STD_TOOLTIP_WRLD_BTN_CASTLE_DEVELOP_") + b.pszSuffix).c_str());
  }
  // Has to follow the loop, because it finds the buttons by sprite ID. The alternatives overlap in
  // their slots until this call hides those the castle does not allow.
  UpdateBuildingButtons(m_pSelectedCastle);
  Tooltip(*pScene,
          pScene->NewFixedChildSprite3(pPanel, WrldLookPath("images\\wrld\\wrld_icon_develop_castle.BMP").c_str(),
                                       kSetCastleBlock, WRLD_SPRITE_CASTLE_BLOCK, 1, 1, 171, 225, 1, true),
          "LOCALTEXT_STD_TOOLTIP_WRLD_ICON_CASTLE_DEVELOP_CASTLE_BLOCK");
  // The panel buttons below the status area.
  const CDDSprite* pFrame = pScene->GetSprite(WRLD_SPRITE_STATUS_AREA);
  // The castle arrows lie over the status frame and must be drawn one step above it. Without a
  // frame the z of the ordinary buttons is the base.
  const int32_t zShift = (pFrame ? pFrame->m_nZ : WRLD_Z_BUTTONS) + 1;
  // The raise and lower buttons of a panel share position and picture; visibility decides which of
  // the two the player meets. These sprites have no parent, so they stay in place while the panel
  // and the status frame move. A null pszIrda means the STD tooltip is used in every variant.
  const struct {
    int32_t nSprite, nSet;
    const char* pszFile;
    CPoint2i pt;
    int32_t z;
    const char* pszStd;
    const char* pszIrda;
  } buttons[] = {
      {WRLD_SPRITE_BTN_RAISE_CITY, 3076, "images\\wrld\\wrld_btn_City_Management.bmp", {922, 727}, WRLD_Z_BUTTONS,
       "LOCALTEXT_STD_TOOLTIP_WRLD_BTN_CITY_MANAGEMENT_FLIP_UP", "LOCALTEXT_Irda_TOOLTIP_WRLD_RAISE_CITY_MANAGEMENT_PANEL"},
      {WRLD_SPRITE_BTN_LOWER_CITY, 3077, "images\\wrld\\wrld_btn_City_Management.bmp", {922, 727}, WRLD_Z_BUTTONS,
       "LOCALTEXT_STD_TOOLTIP_WRLD_BTN_CITY_MANAGEMENT_FLIP_DN", "LOCALTEXT_Irda_TOOLTIP_WRLD_LOWER_CITY_MANAGEMENT_PANEL"},
      {WRLD_SPRITE_BTN_RAISE_ARMY, 3078, "images\\wrld\\wrld_btn_Army_Management.bmp", {840, 727}, WRLD_Z_BUTTONS,
       "LOCALTEXT_STD_TOOLTIP_WRLD_BTN_ARMY_MANAGEMENT_FLIP_UP", "LOCALTEXT_Irda_TOOLTIP_WRLD_RAISE_ARMY_MANAGEMENT_PANEL"},
      {WRLD_SPRITE_BTN_LOWER_ARMY, 3079, "images\\wrld\\wrld_btn_Army_Management.bmp", {840, 727}, WRLD_Z_BUTTONS,
       "LOCALTEXT_STD_TOOLTIP_WRLD_BTN_ARMY_MANAGEMENT_FLIP_DN", "LOCALTEXT_Irda_TOOLTIP_WRLD_LOWER_ARMY_MANAGEMENT_PANEL"},
      {WRLD_SPRITE_BTN_AUTO_ARMY, 3080, "images\\wrld\\wrld_btn_Auto_Army_Create.BMP", {758, 727}, WRLD_Z_BUTTONS,
       "LOCALTEXT_STD_TOOLTIP_WRLD_BTN_AUTO_CREATE_ARMY", nullptr},
      {WRLD_SPRITE_PREV_CASTLE, 3081, "images\\wrld\\wrld_castleshifting_previous.BMP", {610, 603}, zShift,
       "LOCALTEXT_STD_TOOLTIP_WRLD_BTN_AUTO_SCROLL_CASTLE_PREV", nullptr},
      {WRLD_SPRITE_NEXT_CASTLE, 3082, "images\\wrld\\wrld_castleshifting_next.BMP", {797, 603}, zShift,
       "LOCALTEXT_STD_TOOLTIP_WRLD_BTN_AUTO_SCROLL_CASTLE_NEXT", nullptr},
  };
  for (const auto& b : buttons) {
    // A button that already exists is left alone, which keeps its current visibility when the
    // panel is built again.
    if (pScene->GetSprite(b.nSprite)) continue;
    CDDImageSet* pSet = pScene->NewImageSet(WrldLookPath(b.pszFile).c_str(), b.nSet, 1, 3, nullptr, true);
    CDDSprite* pButton = pScene->NewFixedRolloverCmb1(pSet, b.nSprite, b.pt.m_nX, b.pt.m_nY, b.z, false, CPoint2i(0, 0));
    if (!pButton) continue;
    // New buttons start hidden. UpdateCityPanelSlide and ShowCastleShiftButtons bring them out
    // when the panel's state allows it.
    pButton->SetVisible(false);
    Tooltip(*pScene, pButton, bStd || !b.pszIrda ? b.pszStd : b.pszIrda);
  }
}

// Needs the frame made by InitCityStatusArea and does nothing without it. Captions and values are
// children of that frame, laid out in two columns of five rows.
void CDDModeWrld::InitCityInfoPanel() {
  CDDScrollScene* pScene = GetScrollScene();
  CDDSprite* pFrame = pScene ? pScene->GetSprite(WRLD_SPRITE_STATUS_AREA) : nullptr;
  if (!pFrame) return;
  CDDImageSet* pLabel = pScene->NewImageSet(WrldLookPath("images\\options\\options_btn_MenuItem.bmp").c_str(),
                                            kSetInfoLabel, 1, 3, nullptr, true);
  if (!pLabel) return;
  const bool bBrask = IsBrask();
  // A label sprite carrying its own text block, taken out of the scene's map.
  auto labelled = [&](int32_t nSprite, const CPoint2i& at, int32_t nTextID, const CTextBlock* pTemplate,
                      int32_t nFont, int nWidth, int nAlign) {
    CDDSprite* p = pScene->NewFixedChildSprite1(pFrame, kSetInfoLabel, nSprite, at.m_nX, at.m_nY, 1);
    if (!p) return;
    // With a template the new block takes after the localised text. Without one it starts empty in
    // the given font, to be filled later; a key without a text block therefore yields an empty
    // caption in font 0.
    CTextBlock* pText = pTemplate ? pScene->NewTextBlockLike(nTextID, pTemplate, CPoint2i(0, 0))
                                  : pScene->NewTextBlock(nTextID, nFont, u"", CPoint2i(0, 0));
    if (!pText) return;
    // The block must survive this call, as the lines below still write to it and hand it to the
    // sprite. The false argument asks for removal from the map without destruction.
    pScene->DeleteTextBlock(nTextID, false);
    // A width of 0 or less and a negative alignment leave the block's own settings untouched; the
    // captions pass -1 for both.
    if (nWidth > 0) pText->m_nWidth = nWidth;
    if (nAlign >= 0) pText->m_nAlignment = nAlign;
    p->SetCaption(pText);
  };
  labelled(WRLD_SPRITE_INFO_TITLE, CPoint2i(0, bBrask ? 42 : 25), WRLD_TEXT_INFO_TITLE, nullptr, 0,
           pFrame->m_nWidth, 1);
  // Top of the first row; the rows follow at 19 pixels. The fifth row, number 4, thus lies at 67 +
  // 76 = 143 in Brask and at 50 + 76 = 126 elsewhere.
  const int32_t y0 = bBrask ? 67 : 50;
  // The place comes from bRight and nRow, not from the order of IDs: cavalry (104150) stands in
  // row 3, above riflemen (104149) in row 4. The values table below mirrors this, so a row moved
  // here must be moved there as well.
  const struct {
    int32_t nSprite;
    const char* pszKey;
    bool bRight;
    int nRow;
    int32_t nText;
  } labels[] = {
      {104138, "LOCALTEXT_CITY_INFO_NATION_LABEL", false, 0, 27},
      {104139, "LOCALTEXT_CITY_INFO_GOVERNOR_LABEL", false, 1, 28},
      {104141, "LOCALTEXT_CITY_INFO_GENERALS_LABEL", false, 2, 30},
      {104142, "LOCALTEXT_CITY_INFO_ARMIES_LABEL", false, 3, 31},
      {104145, "LOCALTEXT_CITY_INFO_SUPPLIES_LABEL", false, 4, 32},
      {104146, "LOCALTEXT_CITY_INFO_LIGHT_INFANTRY_LABEL", true, 0, 33},
      {104147, "LOCALTEXT_CITY_INFO_HEAVY_INFANTRY_LABEL", true, 1, 34},
      {104148, "LOCALTEXT_CITY_INFO_ARCHER_LABEL", true, 2, 35},
      {104150, "LOCALTEXT_CITY_INFO_CAVALRY_LABEL", true, 3, 37},
      {104149, "LOCALTEXT_CITY_INFO_RIFLEMAN_LABEL", true, 4, 36},
  };
  for (const auto& l : labels)
    labelled(l.nSprite, CPoint2i(l.bRight ? 312 : 27, y0 + 19 * l.nRow), l.nText, DLG_GetTextBlockByTag(l.pszKey), 0,
             -1, -1);
  // Pairs with the captions by column and row. Nation and governor use font 0, the remaining
  // values font 28.
  const struct {
    int32_t nSprite;
    bool bRight;
    int nRow;
    int32_t nText, nFont;
  } values[] = {
      {104151, false, 0, 40, 0},  {104152, false, 1, 41, 0},  {104154, false, 2, 44, 28},
      {104155, false, 3, 45, 28}, {104158, false, 4, 42, 28}, {104159, true, 0, 49, 28},
      {104160, true, 1, 50, 28},  {104161, true, 2, 51, 28},  {104163, true, 3, 53, 28},
      {104162, true, 4, 52, 28},
  };
  for (const auto& v : values)
    labelled(v.nSprite, CPoint2i(v.bRight ? 452 : 162, y0 + 19 * v.nRow), v.nText, nullptr, v.nFont,
             kInfoValueWidth, v.bRight ? 1 : 0);
}

void CDDModeWrld::ShowCastleShiftButtons(bool bShow) {
  CDDScrollScene* pScene = GetScrollScene();
  if (!pScene) return;
  for (int32_t nID : {WRLD_SPRITE_PREV_CASTLE, WRLD_SPRITE_NEXT_CASTLE})
    if (CDDSprite* p = pScene->GetSprite(nID)) p->SetVisible(bShow);
}

// Advances the slide by one step per call and handles both resting places, so it has to be called
// every frame. The open flag gives the direction; the position tells whether the panel has
// arrived. m_bPanelTransition is true just while a step is being made.
void CDDModeWrld::UpdateCityPanelSlide() {
  CDDScrollScene* pScene = GetScrollScene();
  CDDSprite* pPanel = pScene ? pScene->GetSprite(WRLD_SPRITE_CITY_PANEL) : nullptr;
  if (!pPanel) return;
  auto show = [&](int32_t nID, bool bShow) {
    if (CDDSprite* p = pScene->GetSprite(nID)) p->SetVisible(bShow);
  };
  const int32_t h = pPanel->m_nHeight, top = pPanel->m_nY;
  // R is both the panel's top when fully raised and the distance moved per call, so the panel must
  // be lower in height than WRLD_CITY_PANEL_DOWN for it to move. With 768 and a height of 576, for
  // example, R is 192 and the top goes 768, 576, 384, 192.
  const int32_t R = WRLD_CITY_PANEL_DOWN - h;
  // False without a selected castle or campaign, so the raise button is not offered for foreign
  // castles or for none.
  const bool bOwnCastle = m_pSelectedCastle && m_pCampaignData &&
                          m_pSelectedCastle->GetNationID() == m_pCampaignData->m_nPlayerNationID;
  // At rest at the bottom. This branch runs again on every call while the panel stays down, so the
  // requests stored in the flags are picked up here.
  if (!m_bCityPanelOpen && top >= WRLD_CITY_PANEL_DOWN) {
    if (m_bCityButtonsShown && bOwnCastle) {
      show(WRLD_SPRITE_BTN_RAISE_CITY, true);
      if (!m_bArmyPanelOpen) show(WRLD_SPRITE_BTN_AUTO_ARMY, true);
    }
    show(WRLD_SPRITE_BTN_LOWER_CITY, false);
    // The city panel's move is over before the army panel that waited for it rises: a panel
    // does not open while another is moving.
    m_bPanelTransition = false;
    // The army panel waited for the city panel to go down.
    if (m_bRaiseArmyPanel) {
      // Cleared before the call so that one request opens the army panel once.
      m_bRaiseArmyPanel = false;
      OpenArmyPanel();
    }
    // The panel's contents go once it is out of sight, when asked.
    if (m_bClearCityPanelWhenDown) {
      // The deletion comes last in this branch, and pPanel is not touched after it, since the
      // panel may be gone by then.
      m_bClearCityPanelWhenDown = false;
      DeleteCityManagementPanel();
    }
    m_bPanelTransition = false;
    return;
  }
  // At rest at the top. The lower button replaces the raise button at the same spot, unless the
  // army panel is open.
  if (m_bCityPanelOpen && top <= R) {
    if (!m_bArmyPanelOpen) {
      show(WRLD_SPRITE_BTN_LOWER_CITY, true);
      show(WRLD_SPRITE_BTN_RAISE_CITY, false);
    }
    m_bPanelTransition = false;
    return;
  }
  // The arrows do not travel with the status frame, so they are hidden as soon as the panel rises.
  // On the way down they return when exactly one full step is left, provided the nation has more
  // than one castle that is not special.
  if (m_bCityPanelOpen) {
    ShowCastleShiftButtons(false);
  } else if (top == WRLD_CITY_PANEL_DOWN - R) {
    int nCastles = 0;
    if (m_pSelectedCastle && m_pCampaignData)
      for (const CCastle* p : m_pCampaignData->m_castleList.m_lstCastles)
        if (p && !p->IsSpecialCastle() && p->GetNationID() == m_pSelectedCastle->GetNationID()) ++nCastles;
    ShowCastleShiftButtons(nCastles > 1);
  }
  // Set for the whole move, which makes the three panel queries below answer false until the panel
  // has come to rest.
  m_bPanelTransition = true;
  // The panel moves by R pixels a frame.
  const int32_t nTop = m_bCityPanelOpen ? std::max(top - R, R) : std::min(top + R, WRLD_CITY_PANEL_DOWN);
  pPanel->SetPosition(pPanel->m_nX, nTop, false);
  PlaceStatusAreaOnPanel(nTop);
}

// Visibility of the alternatives follows the castle: they appear only in Brask and only for
// facilities the castle has or allows. A null castle hides them all. Fixed buttons, marked with
// -1, are skipped and stay as they are.
void CDDModeWrld::UpdateBuildingButtons(const CCastle* pCastle) {
  CDDScrollScene* pScene = GetScrollScene();
  if (!pScene) return;
  for (const BuildingButton& b : kBuildingButtons) {
    if (b.nFacility < 0) continue;
    CDDSprite* p = pScene->GetSprite(b.nSprite);
    if (!p) continue;
    p->SetVisible(IsBrask() && pCastle && pCastle->IsLocalFacilityHere(b.nFacility));
  }
}

// The city buttons count as well: with both panels lowered and at rest, this is still false while
// m_bCityButtonsShown is set.
bool CDDModeWrld::AreAllPanelsDown() const {
  return !m_bArmyPanelOpen && !m_bCityPanelOpen && !m_bCityButtonsShown && !m_bPanelTransition;
}

bool CDDModeWrld::IsCityPanelUpAndIdle() const {
  return m_bCityPanelOpen && !m_bCityButtonsShown && !m_bPanelTransition;
}

// Does not look at the city panel's open flag, so it can be true together with
// IsCityPanelUpAndIdle.
bool CDDModeWrld::IsArmyPanelUpAndIdle() const {
  return m_bArmyPanelOpen && !m_bCityButtonsShown && !m_bPanelTransition;
}

// ---- Date and menu texts ----

int CDDModeWrld::GetTurnIncome(const CNation& nation) {
  // The nation keeps no income counters: a turn's income is what its castles' trade brings and
  // its capital collects as the nation's tax.
  int64_t n = 0;
  // Summed in 64 bits so that many large incomes cannot overflow on the way. Empty list entries
  // are skipped, and a nation without a capital simply adds no tax.
  for (const CCastle* c : nation.m_castleList.m_lstCastles)
    if (c) n += c->GetTradeIncome();
  if (const CCastle* pCapital = nation.GetCapital()) n += pCapital->GetExpectedIncome(false, 1.0);
  // Limits the sum to the int range instead of letting it wrap: 3,000,000,000 becomes
  // 2,147,483,647.
  return static_cast<int>(std::clamp<int64_t>(n, INT32_MIN, INT32_MAX));
}

// Refreshes the whole game menu from the campaign's date, the player's nation and the turn state.
// Missing sprites and text blocks are skipped one by one, so a variant that lacks some of them
// still gets the others.
void CDDModeWrld::UpdateGameMenuTexts() {
  CDDScrollScene* pScene = GetScrollScene();
  if (!pScene || !m_pCampaignData) return;
  const CDate& d = m_pCampaignData->m_date;
  const int32_t m = d.m_nMonth;
  // Months 0 to 2 are winter, 3 to 5 spring and 6 to 8 summer; any other value falls through to
  // fall. Month 4, for instance, selects the spring sprite.
  const int32_t nSeason = m >= 0 && m <= 2   ? WRLD_SPRITE_SEASON_WINTER
                          : m >= 3 && m <= 5 ? WRLD_SPRITE_SEASON_SPRING
                          : m >= 6 && m <= 8 ? WRLD_SPRITE_SEASON_SUMMER
                                             : WRLD_SPRITE_SEASON_FALL;
  // Goes through all four sprites, so the season shown before is hidden in the same pass.
  for (int32_t nID : {WRLD_SPRITE_SEASON_WINTER, WRLD_SPRITE_SEASON_SPRING, WRLD_SPRITE_SEASON_SUMMER,
                      WRLD_SPRITE_SEASON_FALL})
    if (CDDSprite* p = pScene->GetSprite(nID)) p->SetVisible(nID == nSeason);
  // The terrain of the first half year is read again (the winter or the summer picture).
  if (m >= 0 && m <= 5 && m_pMapLoader) (void)m_pMapLoader->InitTerrainMapData();
  CNation* pPlayer = FindNation(m_pCampaignData->m_nPlayerNationID);
  if (GAME_GetVariant() == EGameVariant::Pemra && pPlayer) {
    const int L = pPlayer->GetCastleGoldLevel(true);
    const int E = pPlayer->GetCastleGoldLevel(false);
    const int S = pPlayer->GetVariantScore();
    // Row 0 is kept for level 0. Positive levels run through rows 1 to 90 and start over: level 1
    // gives row 2, level 89 row 90, level 90 row 1.
    const int32_t nRow = L == 0 ? 0 : L % 90 + 1;
    // The number shown is the second level minus the score, not below 0: 5 and 3 give column 2,
    // while 3 and 5 give column 0.
    const int32_t nCol = L == 0 ? 0 : std::max(0, E - S);
    if (CDDSprite* p = pScene->GetSprite(WRLD_SPRITE_TECH_GAUGE)) p->SetRow(nRow);
    if (CDDSprite* p = pScene->GetSprite(WRLD_SPRITE_TECH_NUMBER)) p->SetColumn(nCol);
  }
  if (IsBrask() && pPlayer) {
    char sz[32];
    if (CTextBlock* p = pScene->GetTextBlock(WRLD_TEXT_TREASURY)) {
      // A negative treasury is displayed as 0; the nation's own value is not changed. The income
      // below is treated alike.
      std::snprintf(sz, sizeof sz, "%d", std::max(0, pPlayer->m_nTreasury));
      p->SetTextFromNarrow(sz);
    }
    if (CTextBlock* p = pScene->GetTextBlock(WRLD_TEXT_INCOME)) {
      std::snprintf(sz, sizeof sz, "%d", std::max(0, GetTurnIncome(*pPlayer)));
      p->SetTextFromNarrow(sz);
    }
  }
  // Decided by the game flags and not by GAME_GetVariant: the Irda keys apply when none of the
  // three variant flags is set.
  const bool bIrdaKeys = (g_dwGameFlags & (GAMEFLAG_PEMRA | GAMEFLAG_BRASK | GAMEFLAG_OZUL)) == 0;
  const char* pszPrefix = bIrdaKeys ? (d.m_nYear < 0 ? "LOCALTEXT_Irda_WRLD_GAMEMENU_BCE_PREFIX"
                                                     : "LOCALTEXT_Irda_WRLD_GAMEMENU_AD_PREFIX")
                                    : (d.m_nYear < 0 ? "LOCALTEXT_STD_WRLD_GAMEMENU_BCE_PREFIX"
                                                     : "LOCALTEXT_STD_WRLD_GAMEMENU_AD_PREFIX");
  const char* pszTurn = bIrdaKeys ? (m_turn.m_bComputerTurn ? "LOCALTEXT_Irda_WRLD_GAMEMENU_WRLD_GAMEMENU_COMPUTER_TURN"
                                                     : "LOCALTEXT_Irda_WRLD_GAMEMENU_PLAYERS_TURN")
                                  : (m_turn.m_bComputerTurn ? "LOCALTEXT_STD_WRLD_GAMEMENU_COMPUTER_TURN"
                                                     : "LOCALTEXT_STD_WRLD_GAMEMENU_PLAYERS_TURN");
  // The block named for the season receives the era prefix, and WRLD_TEXT_DATE_LONG further down
  // receives the text for whose turn it is. The season itself is shown by the sprites above.
  if (CTextBlock* p = pScene->GetTextBlock(WRLD_TEXT_SEASON)) p->SetText(Bounded(LocalText(pszPrefix)).c_str());
  if (CTextBlock* p = pScene->GetTextBlock(WRLD_TEXT_DATE)) {
    char sz[32];
    // The sign is carried by the era prefix, so only the magnitude is printed: year -221 becomes
    // "221" beside the BCE text. Widening first keeps the lowest 32-bit value from overflowing
    // when negated.
    std::snprintf(sz, sizeof sz, "%lld", std::llabs(static_cast<long long>(d.m_nYear)));
    p->m_nFontID = 28;
    p->SetTextFromNarrow(sz);
  }
  if (CTextBlock* p = pScene->GetTextBlock(WRLD_TEXT_DATE_LONG)) p->SetText(Bounded(LocalText(pszTurn)).c_str());
}

// Fills the rows from WRLD_SPRITE_ARMY_MENU_ROW up to + 4 and then the flag. The nation's name is
// shown for any army, but troops, morale, supplies and base castle appear as question marks unless
// the army belongs to the player.
void CDDModeWrld::UpdateArmyMenuTexts(const CWorldArmy* pArmy) {
  CDDScrollScene* pScene = GetScrollScene();
  if (!pScene || !pArmy || !m_pCampaignData) return;
  CNation* pNation = pArmy->GetNation();
  const bool bOwn = pArmy->GetNationID() == m_pCampaignData->m_nPlayerNationID;
  const std::u16string strMonth = LocalText("LOCALTEXT_Irda_WRLD_ARMYMENU_MONTHTAG");
  if (pNation && pScene->GetSprite(WRLD_SPRITE_ARMY_MENU_ROW)) {
    const int32_t nText = GAME_GetNameTextId(pNation->m_strName.GetString());
    std::u16string strName;
    // A positive ID means the nation's name has a localised text. Only without such an ID does the
    // ruler's display name take its place; with neither, the row is emptied.
    if (nText >= 1) {
      if (const CTextBlock* p = DLG_GetTextBlock(nText); p && p->HasText()) strName = p->GetText();
    } else if (CPerson* pRuler = pNation->GetRuler(false)) {
      strName = pRuler->GetDisplayName();
    }
    SetSpriteText(*pScene, WRLD_SPRITE_ARMY_MENU_ROW, strName);
  }
  char sz[64];
  std::snprintf(sz, sizeof sz, "%d", pArmy->GetTroops(-1));
  SetSpriteText(*pScene, WRLD_SPRITE_ARMY_MENU_ROW + 1, bOwn ? Narrow(sz) : u"?");
  std::snprintf(sz, sizeof sz, "%d / 100", pArmy->GetMorale());
  SetSpriteText(*pScene, WRLD_SPRITE_ARMY_MENU_ROW + 2, bOwn ? Narrow(sz) : u"? /100");
  std::snprintf(sz, sizeof sz, "%d ", pArmy->m_nSupplies);
  // The number carries a trailing space because the month tag follows directly: 12 supplies give
  // "12 " plus the tag.
  SetSpriteText(*pScene, WRLD_SPRITE_ARMY_MENU_ROW + 3, (bOwn ? Narrow(sz) : u"? ") + strMonth);
  if (pArmy->m_pBaseCastle && pScene->GetSprite(WRLD_SPRITE_ARMY_MENU_ROW + 4)) {
    std::u16string strCastle = u"???";
    if (bOwn) {
      const CTextBlock* p = DLG_GetTextBlock(GAME_GetCityDisplayName(pArmy->m_pBaseCastle->m_strName));
      // Prefers the localised city name and falls back to the castle's stored name, widened byte
      // by byte.
      strCastle = p && p->HasText() ? std::u16string(p->GetText()) : Narrow(pArmy->m_pBaseCastle->m_strName.GetString());
    }
    SetSpriteText(*pScene, WRLD_SPRITE_ARMY_MENU_ROW + 4, strCastle);
  }
  SetArmyPanelNation(pArmy);
}

// Picks the two picture sets by offset: colour index 3 gives set 2789, nation 4 gives set 2809.
// The sets are only looked up here, so they must have been loaded before. Colour offsets have to
// stay below 19, or they would run into the clan sets that start at 2805.
void CDDModeWrld::SetArmyPanelNation(const CWorldArmy* pArmy) {
  CDDScrollScene* pScene = GetScrollScene();
  CDDSprite* pPanel = pScene ? pScene->GetSprite(WRLD_SPRITE_ARMY_INFO_PANEL) : nullptr;
  if (!pPanel || !pArmy) return;
  const int32_t nNation = pArmy->GetNationID();
  const int32_t nColour = GetClanColorIndex(nNation);
  CDDImageSet* pColourSet = pScene->GetImageSet(kSetArmyPanelColour + (nColour < 0 ? kArmyPanelNoNation : nColour));
  CDDImageSet* pClanSet = pScene->GetImageSet(kSetArmyPanelClan + nNation);
  // The flag stands left of the panel's first row, where the lettered variants' nation label
  // begins and the others show no nation text.
  const int32_t y = GAME_GetVariant() == EGameVariant::Pemra ? 26 : IsBrask() ? 42 : 22;
  // The z values put the nation's flag above the coloured background.
  const struct {
    int32_t nSprite;
    CDDImageSet* pSet;
    int32_t z;
  } layers[] = {{kSpriteArmyPanelColour, pColourSet, 1}, {kSpriteArmyPanelClan, pClanSet, 2}};
  for (const auto& l : layers) {
    CDDSprite* p = pScene->GetSprite(l.nSprite);
    if (!l.pSet) {
      // A nation without its pictures shows no other nation's flag.
      if (p) p->SetVisible(false);
      continue;
    }
    // The sprite is made the first time it is needed and then reused for later armies, with its
    // picture exchanged below.
    if (!p) p = pScene->NewFixedChildSprite1(pPanel, l.pSet->m_nID, l.nSprite, 40, y, l.z);
    if (!p) continue;
    p->m_pImageSet = l.pSet;
    // The set is assigned directly, so the size has to be copied too; otherwise the sprite would
    // keep the dimensions of the previous nation's picture.
    p->m_nWidth = l.pSet->m_nCellWidth;
    p->m_nHeight = l.pSet->m_nCellHeight;
    // Follows the panel, so that a flag hidden earlier for want of pictures comes back, yet does
    // not appear while the panel itself is hidden.
    p->SetVisible(pPanel->IsVisible());
  }
  m_nArmyPanelNationID = nNation;
}

void CDDModeWrld::CollectCastlePersons(const CCastle* pCastle, CPersonList& list) {
  // A null castle leaves the list as it was; the list is not cleared here.
  if (pCastle) pCastle->CollectPersons(list, false, false, -1, true, true, true, false);
}

// Stops at the first chosen general who is a ruler or a confirmed governor. IDs that no longer
// match a person are passed over, and an empty choice or a missing campaign gives false.
bool CDDModeWrld::HasRulerOrGovernorAmongChosen() {
  if (!m_pCampaignData) return false;
  for (int32_t nID : m_listArmyGeneralIDs.m_lstValues) {
    CPerson* p = m_pCampaignData->m_personList.FindById(nID);
    if (p && (p->IsRuler() || p->ConfirmGovernorJob())) return true;
  }
  return false;
}
