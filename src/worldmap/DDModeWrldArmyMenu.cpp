// The army information panel at the bottom of the map and its menu: the panel with the army's
// values, the commander's name plate and the strip of its generals' portraits; the order buttons
// (move, return home, disband, stop or fortify, the stone) and the view buttons (movement and
// attack radius, path, supply, computer control); choosing an army on the map.
#include <algorithm>
#include <iterator>
#include <list>
#include <cstdlib>

#include "campaign/CampaignData.h"
#include "campaign/Castle.h"
#include "dialogs/DDDlgClickableImage.h"
#include "dialogs/DDDlgConfirm.h"
#include "dialogs/DialogParts.h"
#include "engine2d/scene/DDImageSet.h"
#include "engine2d/scene/DDScrollScene.h"
#include "engine2d/scene/DDSprite.h"
#include "engine2d/scene/RenderObj.h"
#include "engine2d/scene/TextBlock.h"
#include "engine2d/text/FontManager.h"
#include "engine2d/text/GameFont.h"
#include "engine2d/text/LocalTextManager.h"
#include "foundation/path/PathMapInformation.h"
#include "nations/Nation.h"
#include "nations/WorldArmy.h"
#include "persons/Person.h"
#include "platform/Clock.h"
#include "shell/FileDefs.h"
#include "shell/GameFlags.h"
#include "worldmap/DDModeWrld.h"
#include "worldmap/DDModeWrldLookIds.h"
#include "worldmap/DDModeWrldPanelIds.h"

namespace {

// A toggle's state lives in the column its sprite shows: ArmyMenuIsPressed reads it back, and no
// separate flag is kept for the radius, path and supply buttons. Code that changes a button's
// column for looks alone would therefore also switch that view on or off.
constexpr int32_t kMenuColumnNormal = 0;
constexpr int32_t kMenuColumnPressed = 2;
constexpr float kMenuDimmed = 0.25f;

constexpr int32_t kMenuSetPanel = 3019;
constexpr int32_t kMenuSetLabel = 3083;
// Labels take 104256 to 104260 and values 104261 to 104265, back to back. A sixth label would get
// the ID of the first value, and the field helper in CreateArmyInfoPanel would then reuse that
// sprite instead of making a new one.
constexpr int32_t kMenuLabelFirst = 104256;
constexpr int32_t kMenuValueFirst = 104261;
constexpr int32_t kMenuValueWidth = 126;
// The label column of Pemra and Brask: clear of the commander's portrait, which stands at the
// panel's left from x 29 (31 in Brask) and is 100 pixels wide, and left of the values at 251.
constexpr int32_t kMenuLabelX = 137;

constexpr int32_t kMenuBtnMove = 60236;
constexpr int32_t kMenuBtnDisband = 60238;
constexpr int32_t kMenuBtnReturn = 60239;
constexpr int32_t kMenuBtnStop = 60240;
constexpr int32_t kMenuBtnMoveRadius = 60241;
constexpr int32_t kMenuBtnAttackRadius = 60242;
constexpr int32_t kMenuBtnSupply = 60243;
constexpr int32_t kMenuBtnPath = 60244;
constexpr int32_t kMenuBtnControl = 60245;
constexpr int32_t kMenuBtnEdit = 60246;
constexpr int32_t kMenuBtnStone = 60247;
constexpr int32_t kMenuBtnCycleForward = 80272;
constexpr int32_t kMenuBtnCycleBack = 80273;
constexpr int32_t kMenuBtnNextGeneral = 1794586;
constexpr int32_t kMenuBtnPrevGeneral = 1794587;

constexpr int32_t kMenuNamePlate = WRLD_SPRITE_ARMY_INFO_COMMANDER;
constexpr int32_t kMenuNamePlatePortrait = WRLD_SPRITE_ARMY_INFO_COMMANDER_COVER;
constexpr int32_t kMenuSetNamePlate = 203368;
// A strip portrait's sprite ID is this base plus the person's ID, as with the name plates, so a
// portrait made once is found again whichever army the person is in later.
constexpr int32_t kMenuStripPortrait = WRLD_SPRITE_ARMY_INFO_GENERAL;
// Number of person IDs swept when plates or strip portraits are hidden. IDs 0 to 49999 are
// covered; the sprite of a person with a higher ID would stay on the screen.
constexpr int32_t kMenuPersonSpan = 50000;
constexpr int32_t kMenuArmyMarker = 1774499;
constexpr int32_t kMenuSetArmyMarker = 203184;
constexpr int32_t kMenuCommanderMarker = 1554373;
// Portraits on one page of the strip, and also the step of the two arrows. With 24 slots that
// makes two pages, starting at slots 0 and 12.
constexpr int kMenuStripPage = 12;

// The buttons shown with an own army, in the order they are listed.
constexpr int32_t kMenuOwnArmyButtons[] = {kMenuBtnMove, kMenuBtnReturn, kMenuBtnStop, kMenuBtnMoveRadius, kMenuBtnAttackRadius,
                                       kMenuBtnSupply, kMenuBtnPath, kMenuBtnDisband, kMenuBtnControl};

// One row of a menu table. The order of the rows carries meaning: CreateArmyMenu lays them out in
// the grid by index, files the first four as order buttons and the other five as view buttons. The
// two tables end in different orders, so the same view index can stand for different buttons:
// index 2 is the path in the lettered menu and the supply in the other.
struct SArmyMenuButton {
  int32_t nID;
  int32_t nSet;
  int32_t nFileID;  // 0: the path below
  const char* pszTooltip;
};
constexpr const char* kMenuControlButtonFile = "images\\wrld\\wrld_btn_ArmyMenuArmyCtrlType.bmp";

// Brask and Ozul.
constexpr SArmyMenuButton kMenuLetteredMenu[9] = {
    {kMenuBtnMove, 2501, 2856, "LOCALTEXT_STD_TOOLTIP_WRLD_ARMY_MENU_MOVE"},
    {kMenuBtnReturn, 2504, 2861, "LOCALTEXT_STD_TOOLTIP_WRLD_ARMY_MENU_RETURN_HOME"},
    {kMenuBtnDisband, 2503, 2864, "LOCALTEXT_STD_TOOLTIP_WRLD_ARMY_MENU_DISBAND"},
    {kMenuBtnStop, 2505, 2857, "LOCALTEXT_STD_TOOLTIP_WRLD_ARMY_MENU_STOP"},
    {kMenuBtnMoveRadius, 2506, 2859, "LOCALTEXT_Irda_TOOLTIP_WRLD_MOVEMENT_RADIUS"},
    {kMenuBtnAttackRadius, 2507, 2858, "LOCALTEXT_STD_TOOLTIP_WRLD_ARMY_MENU_SHOW_ATTACKRADIUS"},
    {kMenuBtnPath, 2509, 2863, "LOCALTEXT_STD_TOOLTIP_WRLD_ARMY_MENU_SHOW_PATH"},
    {kMenuBtnControl, 2510, 0, "LOCALTEXT_STD_TOOLTIP_WRLD_ARMY_MENU_CTRL_TYPE"},
    {kMenuBtnSupply, 2508, 2862, "LOCALTEXT_STD_TOOLTIP_WRLD_ARMY_MENU_SHOW_SUPPLY"},
};
// Ulvo, Pemra and Irda.
constexpr SArmyMenuButton kMenuOtherMenu[9] = {
    {kMenuBtnMove, 2501, 2856, "LOCALTEXT_Irda_TOOLTIP_WRLD_MOVE"},
    {kMenuBtnReturn, 2504, 2861, "LOCALTEXT_Irda_TOOLTIP_WRLD_GO_HOME"},
    {kMenuBtnDisband, 2503, 2864, "LOCALTEXT_Irda_TOOLTIP_WRLD_DISBAND"},
    {kMenuBtnStop, 2505, 2857, "LOCALTEXT_Irda_TOOLTIP_WRLD_FORTIFY"},
    {kMenuBtnMoveRadius, 2506, 2859, "LOCALTEXT_Irda_TOOLTIP_WRLD_MOVEMENT_RADIUS"},
    {kMenuBtnAttackRadius, 2507, 2858, "LOCALTEXT_Irda_TOOLTIP_WRLD_DEFENSE_RADIUS"},
    {kMenuBtnSupply, 2508, 2862, "LOCALTEXT_Irda_TOOLTIP_WRLD_SUPPLY_LINE"},
    {kMenuBtnPath, 2509, 2863, "LOCALTEXT_Irda_TOOLTIP_WRLD_CURR_PATH"},
    {kMenuBtnControl, 2510, 0, "LOCALTEXT_Irda_TOOLTIP_WRLD_ARMY_CTRL"},
};

EGameVariant ArmyMenuVariant() { return GAME_GetVariant(); }
bool ArmyMenuIsBrask() { return ArmyMenuVariant() == EGameVariant::Brask; }
bool ArmyMenuIsPemra() { return ArmyMenuVariant() == EGameVariant::Pemra; }
bool ArmyMenuIsUlvoOrIrda() { return ArmyMenuVariant() == EGameVariant::Ulvo || ArmyMenuVariant() == EGameVariant::Irda; }

// A null sprite counts as not pressed, so the result of GetSprite can be passed straight in.
bool ArmyMenuIsPressed(const CDDSprite* p) { return p && p->GetColumn() == kMenuColumnPressed; }
// Enabled or disabled is read from the sprite's look, matching what ArmyMenuEnable sets: a button
// that is translucent with an alpha below 1 counts as disabled. Fading a menu button for any other
// reason would also make it ignore presses.
bool ArmyMenuIsUsable(const CDDSprite* p) {
  return p && p->IsVisible() && !((p->m_dwFlags & RF_TRANSLUCENT) != 0 && p->m_fAlpha < 1.0f);
}
void ArmyMenuSetPressed(CDDSprite* p, bool bPressed) {
  if (p) p->SetColumn(bPressed ? kMenuColumnPressed : kMenuColumnNormal);
}
// Disabling also puts the button back to the normal column, so a toggle that was on is off
// afterwards. Enabling leaves the column alone and does not bring the earlier state back; the
// caller has to set it again.
void ArmyMenuEnable(CDDSprite* p, bool bEnable) {
  if (!p) return;
  if (bEnable) {
    p->SetTranslucent(false, false);
    p->SetAlpha(1.0f);
  } else {
    p->SetColumn(kMenuColumnNormal);
    p->SetTranslucent(true, false);
    p->SetAlpha(kMenuDimmed);
  }
}

// The eight-way heading (0 north, clockwise) from one cell to another; -1 when they are the same.
int ArmyMenuHeadingBetween(const CPoint2i& from, const CPoint2i& to) {
  // Only the signs of the differences count, not their size. From (5,5) to (8,3), dx is 1 and dy
  // is -1, which reads row 0, column 2 of the table and gives 1, north-east; a target at (6,1)
  // gives the same heading.
  const int dx = (to.m_nX > from.m_nX) - (to.m_nX < from.m_nX);
  const int dy = (to.m_nY > from.m_nY) - (to.m_nY < from.m_nY);
  // Rows run from dy -1 to 1 and columns from dx -1 to 1. Y grows downwards, so the first row
  // holds the northern headings. The middle entry, -1, is the value UpdateArmySprite is also given
  // where no heading is wanted.
  static constexpr int kMenuHeadings[3][3] = {{7, 0, 1}, {6, -1, 2}, {5, 4, 3}};
  return kMenuHeadings[dy + 1][dx + 1];
}

// The castle of the army's nation nearest to it, by the straight distance between their points.
const CCastle* ArmyMenuNearestOwnCastle(const CCampaignData& c, const CWorldArmy& army) {
  // The search goes by the army's nation, not the player's, and passes over special castles. The
  // result is null when the nation has no ordinary castle, so callers must check it.
  const CCastle* pNearest = nullptr;
  int nBest = 0;
  for (const CCastle* pCastle : c.m_castleList.m_lstCastles) {
    if (!pCastle || pCastle->IsSpecialCastle() || pCastle->GetNationID() != army.GetNationID()) continue;
    const int nDistance = GetPointDistance(pCastle->m_ptPosition, army.m_ptLocation);
    // The first match is taken whatever its distance, which is why nBest can start at 0. The
    // strict comparison keeps the earlier castle of the list when two are equally far.
    if (!pNearest || nDistance < nBest) {
      pNearest = pCastle;
      nBest = nDistance;
    }
  }
  return pNearest;
}

}  // namespace

void CDDModeWrld::CreateArmyInfoPanel() {
  CDDScrollScene* pScene = GetScrollScene();
  // An existing panel ends the call here, so calling again neither doubles the sprites nor
  // replaces their captions.
  if (!pScene || pScene->GetSprite(WRLD_SPRITE_ARMY_INFO_PANEL)) return;
  CDDImageSet* pSet = pScene->NewImageSet(WrldLookPath("images\\wrld\\wrld_icon_armyinterface1.bmp").c_str(),
                                          kMenuSetPanel, 1, 1, nullptr, true);
  const int32_t x = (ArmyMenuIsPemra() || ArmyMenuIsBrask()) ? 412 : 410;
  // The panel is made at y 769, the same resting place SlideArmyInfoPanel lowers it to, so it
  // starts closed and comes up once m_bArmyInfoPanelUp is set.
  CDDSprite* pPanel = pScene->NewFixedSprite2(pSet, WRLD_SPRITE_ARMY_INFO_PANEL, x, 769, WRLD_Z_BUTTONS - 2);
  if (!pPanel) return;
  CDDImageSet* pLabelSet = pScene->NewImageSet(WrldLookPath("images\\options\\options_btn_MenuItem.bmp").c_str(),
                                               kMenuSetLabel, 1, 3, nullptr, true);
  // Makes one text field on the panel, or gives an existing sprite a new caption. Values pass a
  // null key and start without text; a label whose key has no text gets an empty one.
  auto field = [&](int32_t nID, int32_t fx, int32_t fy, const char* pszKey, int32_t nWidth = kMenuValueWidth) {
    CDDSprite* p = pScene->GetSprite(nID);
    if (!p && pLabelSet) p = pScene->NewFixedChildSprite1(pPanel, kMenuSetLabel, nID, fx, fy, 1);
    if (!p) return;
    auto* pCaption = new CTextBlock;
    pCaption->m_nFontID = 28;
    pCaption->m_nWidth = nWidth;
    if (pszKey) pCaption->SetText(DLG_GetTextBlockByTag(pszKey) ? DLG_GetTextBlockByTag(pszKey)->GetText() : u"");
    p->SetCaption(pCaption);
  };
  if (ArmyMenuIsPemra() || ArmyMenuIsBrask()) {
    static constexpr const char* kLabels[5] = {
        "LOCALTEXT_ARMY_INFO_NATION_LABEL", "LOCALTEXT_ARMY_INFO_SOLDIERS_LABEL", "LOCALTEXT_ARMY_INFO_MORALE_LABEL",
        "LOCALTEXT_ARMY_INFO_SUPPLY_LABEL", "LOCALTEXT_ARMY_INFO_CITY_LABEL"};
    // Five rows, 19 pixels apart. In Pemra they stand at y 26, 45, 64, 83 and 102; Brask starts 16
    // pixels lower and ends at 118.
    const int32_t y0 = ArmyMenuIsPemra() ? 26 : 42;
    for (int i = 0; i < 5; ++i) {
      field(kMenuLabelFirst + i, kMenuLabelX, y0 + 19 * i, kLabels[i]);
      field(kMenuValueFirst + i, 251, y0 + 19 * i, nullptr);
    }
  } else {
    // The row of three values ends at the menu's buttons (x 387): each value keeps to its room up
    // to the next one and wraps there rather than run under its neighbour.
    field(kMenuValueFirst + 1, 160, 79, nullptr, 237 - 160 - 2);
    // Each width is the next field's x less this one's, less a gap of 2: here 318 - 237 - 2 = 79.
    // Moving a field means changing its own width and that of its left neighbour. The first value
    // ID gets no field in this layout.
    field(kMenuValueFirst + 2, 237, 79, nullptr, 318 - 237 - 2);
    field(kMenuValueFirst + 3, 318, 79, nullptr, 387 - 318 - 2);
    field(kMenuValueFirst + 4, 160, 22, nullptr, 387 - 160 - 2);
  }
  // The menu's buttons are children of the panel and are looked up from it by ID, so this can only
  // run once the panel exists.
  CreateArmyMenu();
}

void CDDModeWrld::CreateArmyMenu() {
  CDDScrollScene* pScene = GetScrollScene();
  CDDSprite* pPanel = pScene ? pScene->GetSprite(WRLD_SPRITE_ARMY_INFO_PANEL) : nullptr;
  if (!pPanel) return;
  const bool bLettered = ArmyMenuIsBrask() || ArmyMenuVariant() == EGameVariant::Ozul;
  const SArmyMenuButton* table = bLettered ? kMenuLetteredMenu : kMenuOtherMenu;
  // The grid's origin, measured from the panel's top left corner. Brask shares its button table
  // with Ozul but starts 18 pixels lower.
  const CPoint2i base = ArmyMenuIsBrask() ? CPoint2i(387, 44) : ArmyMenuVariant() == EGameVariant::Ozul ? CPoint2i(387, 26)
                                                                                          : CPoint2i(397, 19);
  // Size of a grid cell, unknown until the first button's image is loaded. The cell helper
  // captures both by reference, so its results change once they are filled in; cell 0 is the
  // origin either way.
  int32_t w = 0, h = 0;
  auto tooltip = [&](CDDSprite* p, const char* pszKey) {
    pScene->SetSpriteTooltip(p, DLG_GetTextBlockByTag(pszKey), WRLD_TOOLTIP_X, WRLD_TOOLTIP_Y);
  };
  // Returns the sprite if it is already there, so creating the menu twice keeps the first buttons.
  // The result is null when the image set can't be loaded, and the callers then leave that button
  // out.
  auto button = [&](int32_t nID, int32_t nSet, const std::string& strFile, int32_t bx, int32_t by) -> CDDSprite* {
    if (CDDSprite* p = pScene->GetSprite(nID)) return p;
    if (!pScene->NewImageSet(strFile.c_str(), nSet, 1, 3, nullptr, true)) return nullptr;
    return pScene->NewFixedChildSprite1(pPanel, nSet, nID, bx, by, 2);
  };
  // Four cells to a row with a gap of one pixel. With buttons of 40 by 30 and the origin at (387,
  // 26), cell 5 is column 1 of row 1 and lies at (428, 57).
  auto cell = [&](int i) { return CPoint2i(base.m_nX + (i % 4) * (w + 1), base.m_nY + (i / 4) * (h + 1)); };
  for (int i = 0; i < 9; ++i) {
    const SArmyMenuButton& b = table[i];
    const std::string strFile = b.nFileID ? std::string(FILE_GetFileName(b.nFileID)) : WrldLookPath(kMenuControlButtonFile);
    const CPoint2i pt = cell(i);
    CDDSprite* p = button(b.nID, b.nSet, strFile, pt.m_nX - pPanel->m_nX, pt.m_nY - pPanel->m_nY);
    if (!p) continue;
    if (i == 0) {
      // The grid steps by the first button's size; the others are moved onto it.
      w = p->m_nWidth;
      h = p->m_nHeight;
    }
    // SetPosition takes screen coordinates while the cell is relative to the panel, hence the
    // panel's own position is added.
    p->SetPosition(pPanel->m_nX + cell(i).m_nX, pPanel->m_nY + cell(i).m_nY, false);
    tooltip(p, b.pszTooltip);
    // Table rows 0 to 3 become order buttons 0 to 3 and rows 4 to 8 become view buttons 0 to 4.
    // Inserting a row before the fifth would push a button into the wrong group.
    if (i < 4) m_apArmyOrderButtons[i] = p;
    else m_apArmyViewButtons[i - 4] = p;
  }
  // The fifth order button is the stone, which only Pemra has. The slot is cleared first so that
  // it holds null in the other variants.
  m_apArmyOrderButtons[4] = nullptr;
  if (ArmyMenuIsUlvoOrIrda()) {
    // Ulvo and Irda edit an army standing at its castle in the army management panel.
    const CPoint2i pt = cell(9);
    // The nine table buttons fill cells 0 to 8. This one takes cell 9, which the stone uses in
    // Pemra; the variants differ, so the two never meet. It stays hidden until SelectArmy finds
    // the army in a place where it may be edited.
    if (CDDSprite* p = button(kMenuBtnEdit, 2512, WrldLookPath("images\\wrld\\wrld_btn_ArmyMenuEditArmy.bmp"), pt.m_nX,
                              pt.m_nY))
      p->SetVisible(false);
  }
  if (ArmyMenuIsPemra()) {
    const CPoint2i pt = cell(9);
    if (CDDSprite* p = button(kMenuBtnStone, 2513, WrldLookPath("images\\wrld\\wrld_btn_ArmyMenuSetStone.BMP"), pt.m_nX,
                              pt.m_nY)) {
      tooltip(p, "LOCALTEXT_STD_TOOLTIP_WRLD_ARMY_MENU_BUILD_DELAY_TERRAIN");
      p->SetVisible(false);
      m_apArmyOrderButtons[4] = p;
    }
  }
  const CPoint2i ptCycle = cell(10);
  // The back button takes cell 10 and the forward button stands one pixel to its right, using the
  // back button's real width. That is why the forward button is only made when the back button
  // exists.
  CDDSprite* pBack = button(kMenuBtnCycleBack, 2500, WrldLookPath("images\\wrld\\wrld_btn_MultipleArmiesCycleBack.bmp"),
                            ptCycle.m_nX, ptCycle.m_nY);
  if (pBack) {
    tooltip(pBack, ArmyMenuIsUlvoOrIrda() ? "LOCALTEXT_Irda_TOOLTIP_WRLD_ARMY_CYCLE_BACK"
                                  : "LOCALTEXT_STD_TOOLTIP_WRLD_ARMY_MENU_CYCLE_BACK");
    pBack->SetVisible(false);
    if (CDDSprite* pForward = button(kMenuBtnCycleForward, 2499, WrldLookPath("images\\wrld\\wrld_btn_MultipleArmiesCycle.bmp"),
                                     ptCycle.m_nX + pBack->m_nWidth + 1, ptCycle.m_nY)) {
      tooltip(pForward, GAME_IsIrda() ? "LOCALTEXT_Irda_TOOLTIP_WRLD_ARMY_CYCLE"
                                      : "LOCALTEXT_STD_TOOLTIP_WRLD_ARMY_MENU_CYCLE_FORWARD");
      pForward->SetVisible(false);
    }
  }
  const int32_t yArrows = ArmyMenuIsBrask() ? 145 : 127;
  if (CDDSprite* p = button(kMenuBtnPrevGeneral, 203295, WrldLookPath("images\\wrld\\wrld_btn_ArmyMenu_prev.bmp"), 123, yArrows))
    tooltip(p, "LOCALTEXT_STD_TOOLTIP_WRLD_BTN_PREV_GENERAL_ARROW");
  if (CDDSprite* p = button(kMenuBtnNextGeneral, 203294, WrldLookPath("images\\wrld\\wrld_btn_ArmyMenu_next.bmp"), 564, yArrows))
    tooltip(p, "LOCALTEXT_STD_TOOLTIP_WRLD_BTN_NEXT_GENERAL_ARROW");
}

// Moves the panel one step towards its open or closed place and stops exactly there. It only reads
// the panel flags, so other methods raise or lower the panel by setting those and leave the
// position to this one.
void CDDModeWrld::SlideArmyInfoPanel() {
  CDDScrollScene* pScene = GetScrollScene();
  CDDSprite* pPanel = pScene ? pScene->GetSprite(WRLD_SPRITE_ARMY_INFO_PANEL) : nullptr;
  if (!pPanel) return;
  const int32_t nOpenTop = WRLD_CITY_PANEL_DOWN - pPanel->m_nHeight;
  // The step is nearly the whole way. With an open top of 600 it is 579: from 769 one call reaches
  // max(600, 190) = 600, and back down min(769, 1179) = 769. The lower bound of 1 keeps the panel
  // moving if the open top is 22 or less.
  const int32_t nStep = std::max(1, nOpenTop - 21);
  // The city panel and the army management panel share the bottom of the screen and go first:
  // while either is open this panel stays down, even with its own flag set.
  const bool bUp = m_bArmyInfoPanelUp && !m_bCityPanelOpen && !m_bArmyPanelOpen;
  const int32_t y = bUp ? std::max(nOpenTop, pPanel->m_nY - nStep) : std::min(769, pPanel->m_nY + nStep);
  if (y != pPanel->m_nY) pPanel->SetPosition(pPanel->m_nX, y, false);
}

// Shows the portrait plate of the army's commander and hides those of the others. Plates are made
// once per person and kept, so the caption is set only on the first showing. The result is null
// when there is no panel or commander, and by then the old plates are already hidden.
CDDSprite* CDDModeWrld::ShowArmyNamePlate(CWorldArmy* pArmy) {
  CDDScrollScene* pScene = GetScrollScene();
  if (!pScene) return nullptr;
  for (int32_t n = 0; n < kMenuPersonSpan; ++n)
    if (CDDSprite* p = pScene->GetSprite(kMenuNamePlate + n)) p->SetVisible(false);
  CDDSprite* pPanel = pScene->GetSprite(WRLD_SPRITE_ARMY_INFO_PANEL);
  // The commander is looked up among the army's own members, so a commander ID that matches none
  // of them gives no plate.
  CPerson* pCommander = pArmy ? pArmy->m_listPersons.FindById(pArmy->m_nCommanderID) : nullptr;
  if (!pPanel || !pCommander) return nullptr;
  CDDSprite* pPlate = pScene->GetSprite(kMenuNamePlate + pCommander->m_nID);
  if (!pPlate) {
    const CPoint2i at = ArmyMenuIsBrask() ? CPoint2i(31, 46) : CPoint2i(29, 28);
    pPlate = pScene->NewFixedChildSprite1(pPanel, LoadPortraitImageSet(pCommander), kMenuNamePlate + pCommander->m_nID,
                                          at.m_nX, at.m_nY, 1);
    if (!pPlate) return nullptr;
    if (pScene->NewImageSet(WrldLookPath("images\\cmn\\cmn_portraits_cover.bmp").c_str(), kMenuSetNamePlate, 1, 1,
                            nullptr, true))
      pScene->NewFixedChildSprite1(pPlate, kMenuSetNamePlate, kMenuNamePlatePortrait + pCommander->m_nID, 0, 0, 1);
    auto* pCaption = new CTextBlock;
    pCaption->m_nFontID = 30;
    pCaption->SetText(pCommander->GetShortDisplayName());
    // The portrait and its cover fill the plate: the name stands on the panel above them, where
    // nothing is drawn over it.
    if (CGameFont* pFont = FindOrLoadFont(g_FontManager, pCaption->m_nFontID))
      pCaption->m_nY = -pFont->GetLineHeight() - 2;
    pPlate->SetCaption(pCaption);
  }
  pPlate->SetVisible(true);
  return pPlate;
}

// Hides the portraits in all slots before showing the current page. The pages lie on the same
// spot, so a page left visible would show through or cover the next one. With the first slot at 12
// it shows slots 12 to 23, skipping empty ones.
void CDDModeWrld::ShowPortraitStripPage(bool bShow) {
  for (SPortraitSlot& slot : m_aPortraitSlots)
    if (slot.pSprite) slot.pSprite->SetVisible(false);
  if (!bShow) return;
  for (int i = m_nFirstPortraitSlot; i < std::min(m_nFirstPortraitSlot + kMenuStripPage, kMaxArmyGenerals); ++i)
    if (m_aPortraitSlots[i].pSprite) m_aPortraitSlots[i].pSprite->SetVisible(true);
}

// Fills the strip with the army's generals, first those with the army and then those still
// assigned to it from its base castle, and shows the first page. A null army only hides the strip,
// whatever bShow says, and leaves the slots as they are.
void CDDModeWrld::ShowArmyGeneralPortraits(CWorldArmy* pArmy, bool bShow) {
  CDDScrollScene* pScene = GetScrollScene();
  if (!pScene) return;
  if (!pArmy) {
    for (int32_t n = 0; n < kMenuPersonSpan; ++n)
      if (CDDSprite* p = pScene->GetSprite(kMenuStripPortrait + n)) p->SetVisible(false);
    return;
  }
  m_nFirstPortraitSlot = 0;
  // The portraits of the army shown before go first, found by ID rather than by slot, since the
  // slots are emptied on the next line and their sprites could not be reached through them any
  // more.
  ShowArmyGeneralPortraits(nullptr, false);
  for (SPortraitSlot& slot : m_aPortraitSlots) slot = SPortraitSlot{};
  CDDSprite* pPanel = pScene->GetSprite(WRLD_SPRITE_ARMY_INFO_PANEL);
  if (!pPanel) return;
  const CPoint2i start = ArmyMenuIsBrask() ? CPoint2i(154, 148) : CPoint2i(152, 128);
  int nSlot = 0;
  int32_t x = start.m_nX;
  auto place = [&](CPerson* pPerson, bool bTranslucent) {
    // Only 24 slots exist: an army of more generals shows its first 24.
    if (nSlot >= kMaxArmyGenerals) return;
    CDDSprite* p = pScene->GetSprite(kMenuStripPortrait + pPerson->m_nID);
    // The strip runs along the panel's foot below the arrows, a row of the tiny portraits: a
    // large one would hang far below the panel and the screen.
    if (!p) p = pScene->NewFixedChildSprite1(pPanel, LoadTinyPortraitImageSet(pPerson), kMenuStripPortrait + pPerson->m_nID,
                                             x, start.m_nY, 1);
    if (!p) return;
    // A sprite kept from an earlier showing may stand at another slot's place or still be half
    // transparent, so position and alpha are set again each time.
    p->SetPosition(pPanel->m_nX + x, pPanel->m_nY + start.m_nY, false);
    p->SetTranslucent(bTranslucent, false);
    p->SetAlpha(bTranslucent ? 0.5f : 1.0f);
    // The slot records its page and its place: the 13th general is slot 12, page 1, at the start
    // of the row again. Slots are filled without gaps, which lets the next arrow test a single
    // slot to know whether another page exists.
    m_aPortraitSlots[nSlot] = SPortraitSlot{p, pPerson, nSlot / kMenuStripPage, x, start.m_nY};
    ++nSlot;
    x += p->m_nWidth + 1;
    // The pages of twelve lie on top of each other.
    if (nSlot % kMenuStripPage == 0) x = start.m_nX;
  };
  for (CPerson* pPerson : pArmy->m_listPersons.m_lstPersons)
    if (pPerson) place(pPerson, false);
  // ConfirmArmyEdit gives a general who must travel the army's ID at once, while he is not yet in
  // its list of persons. Such generals are found through the base castle and drawn half
  // transparent behind the members.
  if (CCastle* pBase = pArmy->m_pBaseCastle) {
    CPersonList persons;
    pBase->CollectPersons(persons, false, true, 0, true, true, true, false);
    for (CPerson* pPerson : persons.m_lstPersons) {
      // Members already have their opaque portrait, and placing one again would use a second slot
      // for the same sprite.
      if (!pPerson || pArmy->m_listPersons.FindById(pPerson->m_nID)) continue;
      if (pPerson->m_nWorldArmyID == pArmy->m_nID) place(pPerson, true);
      else if (CDDSprite* p = pScene->GetSprite(kMenuStripPortrait + pPerson->m_nID)) p->SetVisible(false);
    }
  }
  // New portraits were placed without regard to their page, so this call leaves just the first
  // twelve visible, or none if bShow is false.
  ShowPortraitStripPage(bShow);
}

// Tells whether the army stands in or next to the cell of its nation's nearest castle. SelectArmy
// uses the answer for both the disband and the edit button, and the release of the disband button
// asks again. An army under computer control is refused, as is any army while the map has no grid.
bool CDDModeWrld::CanDisbandArmyHere(const CWorldArmy* pArmy) const {
  if (!pArmy || pArmy->m_bComputerControlled || !m_pCampaignData) return false;
  const CPathMapInformation& map = m_pCampaignData->m_landPathMap;
  const CCastle* pNearest = ArmyMenuNearestOwnCastle(*m_pCampaignData, *pArmy);
  if (!map.HasGrid() || !pNearest) return false;
  const CPoint2i a = map.PointToCell(pArmy->m_ptLocation);
  const CPoint2i c = map.PointToCell(pNearest->m_ptPosition);
  // Diagonal neighbours count. An army in cell (10,7) may disband beside a castle in (11,8), but
  // not beside one in (12,7), where the difference in x is 2.
  return std::abs(a.m_nX - c.m_nX) <= 1 && std::abs(a.m_nY - c.m_nY) <= 1;
}

// Both marker kinds are hidden before anything is drawn, so passing false for a radius removes its
// markers. Route markers are not hidden here; they have their own calls. A null army only clears.
void CDDModeWrld::RefreshArmyViews(CWorldArmy* pArmy, bool bPath, bool bMoveRadius, bool bAttackRadius) {
  HideReachMarkers();
  HideAttackRangeMarkers();
  if (!pArmy) return;
  if (bMoveRadius) ShowReachableCells(pArmy);
  if (bAttackRadius) ShowAttackRange(pArmy);
  if (bPath) ShowArmyRoute();
}

// Makes an army the one shown in the panel: it takes the old army's plate and strip away, sets the
// buttons from the new army's state, and raises the panel. Armies of other nations get the plate
// and the values, but no strip and no order or view buttons. An unknown ID changes nothing.
void CDDModeWrld::SelectArmy(int32_t nArmyID) {
  if (!m_pCampaignData || nArmyID < 0) return;
  CWorldArmy* pArmy = m_pCampaignData->m_worldArmyList.FindByID(nArmyID);
  if (!pArmy) return;
  CDDScrollScene* pScene = GetScrollScene();
  // At this point m_nEditedArmyID still names the army chosen before. It is replaced at the very
  // end of the method, and setting it earlier would make this block look for the wrong plate.
  if (pScene && m_nEditedArmyID >= 0)
    if (CWorldArmy* pOld = m_pCampaignData->m_worldArmyList.FindByID(m_nEditedArmyID)) {
      if (CDDSprite* p = pScene->GetSprite(kMenuNamePlate + pOld->m_nCommanderID)) p->SetVisible(false);
      ShowArmyGeneralPortraits(nullptr, false);
    }
  const bool bOwn = pArmy->GetNationID() == m_pCampaignData->m_nPlayerNationID;
  CDDSprite* pMove = pScene ? pScene->GetSprite(kMenuBtnMove) : nullptr;
  CDDSprite* pStop = pScene ? pScene->GetSprite(kMenuBtnStop) : nullptr;
  CDDSprite* pControl = pScene ? pScene->GetSprite(kMenuBtnControl) : nullptr;
  // The views the menu's toggles ask for, of the player's own armies under his command only.
  const bool bViews = bOwn && !pArmy->m_bComputerControlled;
  RefreshSelection(pArmy, false, bViews ? GetSelectionToggles() : 0);
  if (pArmy->m_bComputerControlled) {
    // The control button is pressed after the call that disables the menu, so that its column
    // agrees with the army's flag whatever that call did to it.
    EnableArmyMenuButtons(false, false);
    ArmyMenuSetPressed(pControl, true);
  } else {
    EnableArmyMenuButtons(true, false);
    ArmyMenuSetPressed(pMove, true);
    ArmyMenuSetPressed(pControl, false);
    ArmyMenuSetPressed(pMove, !pArmy->m_bFortified);
    ArmyMenuSetPressed(pStop, pArmy->m_bFortified);
  }
  // An army that is not fortified is ready to be sent off as soon as it is chosen, without a press
  // on the move button. One the player does not command never enters move mode here.
  m_bMoveMode = IsPlayerCommandedArmy(pArmy) && !pArmy->m_bFortified;
  m_nSelectTime = plat::GetTime();
  m_bArmyInfoPanelUp = true;
  ShowArmyNamePlate(pArmy);
  if (pScene) {
    if (bOwn) {
      if (CDDSprite* pMarker = pScene->GetSprite(kMenuArmyMarker + pArmy->m_nID)) pMarker->SetVisible(true);
      ShowArmyGeneralPortraits(pArmy, true);
      for (int32_t nID : kMenuOwnArmyButtons)
        if (CDDSprite* p = pScene->GetSprite(nID)) p->SetVisible(true);
      // This has to follow EnableArmyMenuButtons, so that the army's place has the last word on
      // the disband button. The button is dimmed, whereas the edit button is hidden altogether
      // when the same test fails.
      ArmyMenuEnable(pScene->GetSprite(kMenuBtnDisband), CanDisbandArmyHere(pArmy));
      if (CDDSprite* p = pScene->GetSprite(kMenuBtnEdit)) p->SetVisible(CanDisbandArmyHere(pArmy));
      // A nation lays its stones once.
      if (CDDSprite* p = pScene->GetSprite(kMenuBtnStone)) {
        const CNation* pNation = FindNation(pArmy->GetNationID());
        p->SetVisible(pNation && !(pNation->m_dwVariantWord2 & WRLD_NATION_BUILT_DELAY_TERRAIN));
      }
      for (int32_t nID : {kMenuBtnPrevGeneral, kMenuBtnNextGeneral})
        if (CDDSprite* p = pScene->GetSprite(nID)) p->SetVisible(true);
    } else {
      for (int32_t nID : {kMenuBtnEdit, kMenuBtnStone})
        if (CDDSprite* p = pScene->GetSprite(nID)) p->SetVisible(false);
      for (int32_t nID : kMenuOwnArmyButtons)
        if (CDDSprite* p = pScene->GetSprite(nID)) p->SetVisible(false);
      for (int32_t nID : {kMenuBtnPrevGeneral, kMenuBtnNextGeneral})
        if (CDDSprite* p = pScene->GetSprite(nID)) p->SetVisible(false);
    }
  }
  UpdateArmyMenuTexts(pArmy);
  // The marker's ID comes from the commander, and it is made only if it isn't there yet. Plates
  // are kept between selections, so without that test every choice of the army would stack one
  // more marker on the plate.
  if (pScene && ArmyMenuIsUlvoOrIrda())
    if (CDDSprite* pPlate = pScene->GetSprite(kMenuNamePlate + pArmy->m_nCommanderID);
        pPlate && !pScene->GetSprite(kMenuCommanderMarker + pArmy->m_nCommanderID))
      if (pScene->NewImageSet(WrldLookPath("images\\wrld\\wrld_icon_marshall.bmp").c_str(), kMenuSetArmyMarker, 1, 1,
                              nullptr, true))
        pScene->NewFixedChildSprite1(pPlate, kMenuSetArmyMarker, kMenuCommanderMarker + pArmy->m_nCommanderID, 0, 0, 2);
  // SlideArmyInfoPanel keeps the army's panel down while the city panel's flag is set, so raising
  // m_bArmyInfoPanelUp above would have no effect if the flag stayed.
  if (m_bCityPanelOpen) {
    // The army's panel takes the bottom of the screen from the city panel at once.
    m_bCityPanelOpen = false;
    if (pScene) {
      if (CDDSprite* p = pScene->GetSprite(WRLD_SPRITE_BTN_RAISE_CITY)) p->SetVisible(false);
      ShowCastleShiftButtons(false);
    }
  }
  m_nEditedArmyID = pArmy->m_nID;
}

// Switches the selected army between fortified and free and brings the buttons, the sprite and
// move mode in line. The result is false when nothing changed, which is the case without an army
// or when the request is refused.
bool CDDModeWrld::ToggleArmyFortified() {
  CWorldArmy* pArmy = m_pSelectedArmy;
  if (!pArmy) return false;
  // Fortifying costs the whole turn's movement, so an army that has moved may not; leaving the
  // fortified state is allowed at any time.
  if (!pArmy->m_bFortified && pArmy->m_dMovePointsLeft < pArmy->m_dMovePointsPerTurn) {
    const bool bIrda = GAME_IsIrda();
    m_pendingDialogs.AddTail(new CDDDlgClickableImage(
        CPoint2i(213, 171),
        bIrda ? "LOCALTEXT_Irda_WRLD_FORTIFIED_AFTER_HAVING_MOVED_ALREADY"
              : "LOCALTEXT_STD_WRLD_FORTIFIED_AFTER_HAVING_MOVED_ALREADY",
        FILE_GetFileName(3724).c_str(), bIrda ? CPoint2i(50, 50) : CPoint2i(65, 27), false));
    return false;
  }
  // The points are lost in both directions, so fortifying and leaving again in the same turn does
  // not give the movement back.
  pArmy->m_dMovePointsLeft = 0.0;
  pArmy->m_bFortified = !pArmy->m_bFortified;
  CDDScrollScene* pScene = GetScrollScene();
  if (pScene) ArmyMenuSetPressed(pScene->GetSprite(kMenuBtnStop), pArmy->m_bFortified);
  // An army that leaves the fortified state with a path still set is turned towards the path's
  // last point. Without a path, or without a path map to turn points into cells, no heading is
  // passed.
  if (pArmy->m_bFortified || pArmy->m_listPath.IsEmpty() || !pArmy->m_pPathMap) {
    UpdateArmySprite(pArmy, -1);
  } else {
    const CPathMapInformation& map = *pArmy->m_pPathMap;
    UpdateArmySprite(pArmy, ArmyMenuHeadingBetween(map.PointToCell(pArmy->m_ptLocation),
                                           map.PointToCell(pArmy->m_listPath.m_lstPoints.back())));
  }
  if (pScene) ArmyMenuSetPressed(pScene->GetSprite(kMenuBtnMove), false);
  m_bMoveMode = false;
  // Drawn again only now, after the flag has changed, so the markers belong to the new state.
  if (pScene && ArmyMenuIsPressed(pScene->GetSprite(kMenuBtnAttackRadius))) ShowAttackRange(pArmy);
  return true;
}

// Handles the press on an order or view button; true means the press is used up. Moving, stopping
// and the views act at once, while the other orders only note their ID for OnArmyMenuRelease. The
// strip arrows and the cycle buttons give false here, though the release handles them.
bool CDDModeWrld::OnArmyMenuPress(CDDSprite* pSprite) {
  CDDScrollScene* pScene = GetScrollScene();
  CWorldArmy* pArmy = m_pSelectedArmy;
  if (!pScene || !pSprite) return false;
  const int32_t nID = pSprite->m_nID;
  const bool bOrder = nID == kMenuBtnMove || nID == kMenuBtnReturn || nID == kMenuBtnDisband || nID == kMenuBtnStop ||
                      nID == kMenuBtnStone || nID == kMenuBtnEdit;
  const bool bView = nID == kMenuBtnMoveRadius || nID == kMenuBtnAttackRadius || nID == kMenuBtnSupply || nID == kMenuBtnPath ||
                     nID == kMenuBtnControl;
  if (!bOrder && !bView) return false;
  // A disabled or hidden button, or no army: the press is swallowed.
  if (!pArmy || !ArmyMenuIsUsable(pSprite)) return true;
  if (bOrder) {
    switch (nID) {
      case kMenuBtnMove:
        if (ArmyMenuIsPressed(pSprite)) {
          m_bMoveMode = false;
          ArmyMenuSetPressed(pSprite, false);
        } else if (!pArmy->m_bFortified) {
          m_bMoveMode = true;
          pArmy->m_nMoveOrder = 1;
          ArmyMenuSetPressed(pSprite, true);
        }
        break;
      case kMenuBtnStop:
        // The button's column is left to ToggleArmyFortified, since a refused request must not
        // show the button pressed.
        ToggleArmyFortified();
        break;
      default:
        // Return home, disband, edit and the stone act on the release.
        ArmyMenuSetPressed(pSprite, true);
        m_nPressedButtonID = nID;
        break;
    }
    return true;
  }
  // Taken from the column before it is changed; every view case but the control button then sets
  // and acts on this value.
  const bool bOn = !ArmyMenuIsPressed(pSprite);
  switch (nID) {
    case kMenuBtnMoveRadius:
      ArmyMenuSetPressed(pSprite, bOn);
      if (bOn) ShowReachableCells(pArmy);
      else HideReachMarkers();
      break;
    case kMenuBtnAttackRadius:
      ArmyMenuSetPressed(pSprite, bOn);
      if (bOn) ShowAttackRange(pArmy);
      else HideAttackRangeMarkers();
      break;
    case kMenuBtnSupply:
      // The supply markers along the route follow the button.
      ArmyMenuSetPressed(pSprite, bOn);
      if (!bOn) HideRouteSupplyMarkers();
      // The route is drawn again in both cases: with the button released, the supply markers have
      // been hidden just before while the route itself may still be wanted.
      ShowArmyRoute();
      break;
    case kMenuBtnPath:
      ArmyMenuSetPressed(pSprite, bOn);
      if (!bOn) HideRouteMarkers();
      ShowArmyRoute();
      break;
    case kMenuBtnControl:
      // The press is still used up for another nation's army, but its control does not change.
      if (!m_pCampaignData || pArmy->GetNationID() != m_pCampaignData->m_nPlayerNationID) break;
      pArmy->m_bComputerControlled = !pArmy->m_bComputerControlled;
      if (pArmy->m_bComputerControlled) {
        EnableArmyMenuButtons(false, false);
        RefreshArmyViews(pArmy, false, false, false);
        m_bMoveMode = false;
      } else {
        EnableArmyMenuButtons(true, false);
        // Back under the player's command, the views are rebuilt from whatever the three toggles
        // show at this moment.
        RefreshArmyViews(pArmy, ArmyMenuIsPressed(pScene->GetSprite(kMenuBtnPath)), ArmyMenuIsPressed(pScene->GetSprite(kMenuBtnMoveRadius)),
                         ArmyMenuIsPressed(pScene->GetSprite(kMenuBtnAttackRadius)));
      }
      ArmyMenuSetPressed(pSprite, pArmy->m_bComputerControlled);
      UpdateArmySprite(pArmy, -1);
      break;
    default:
      break;
  }
  return true;
}

// Takes the army off the map and out of the panel, then disbands it. bNearestCastle is passed on
// to Disband; ConfirmArmyEdit passes false when an edit leaves the army empty. The order matters:
// all that needs the army's ID, cell or marker happens before Disband, and the army is not touched
// after it.
void CDDModeWrld::DisbandArmyAndRefresh(CWorldArmy* pArmy, bool bNearestCastle) {
  if (!pArmy || !m_pCampaignData) return;
  CCampaignData& c = *m_pCampaignData;
  // The cell is read while the army is still on it and kept as a number, because it is needed
  // again at the end to find an army left there.
  const int32_t nCell = c.GetArmyCellIndex(pArmy);
  RemoveRouteLines();
  HideRouteMarkers();
  RefreshSelection(nullptr, false);
  m_bArmyInfoPanelUp = false;
  c.RemoveArmyFromCell(pArmy, nCell);
  if (CDDScrollScene* pScene = GetScrollScene()) {
    if (CDDSprite* p = pScene->GetSprite(kMenuArmyMarker + pArmy->m_nID)) p->SetVisible(false);
    ShowArmyGeneralPortraits(nullptr, false);
  }
  // The turn and the panel must not keep hold of an army that is about to go. With the edited ID
  // cleared, SelectArmy further down also skips its search for the army shown before.
  if (m_turn.m_pMovingArmy == pArmy) m_turn.m_pMovingArmy = nullptr;
  if (m_nEditedArmyID == pArmy->m_nID) m_nEditedArmyID = -1;
  pArmy->Disband(0.0, false, 0, bNearestCastle);
  // Another army on the cell takes the panel; else its values are emptied.
  const auto it = c.m_mapArmiesByCell.find(nCell);
  // RemoveArmyFromCell has already taken this army off the list, so the front entry is a different
  // one. Either the entry for the cell or its list may be missing armies altogether, hence both
  // tests.
  if (it != c.m_mapArmiesByCell.end() && !it->second.empty()) {
    SelectArmy(it->second.front()->m_nID);
  } else if (CDDScrollScene* pScene = GetScrollScene()) {
    for (int32_t nID = kMenuValueFirst + 1; nID < kMenuValueFirst + 5; ++nID)
      if (CDDSprite* p = pScene->GetSprite(nID))
        if (CTextBlock* pCaption = p->GetCaption()) pCaption->SetText(u"");
  }
}

void CDDModeWrld::ReturnArmyHome(CWorldArmy* pArmy) {
  if (!pArmy) return;
  // Back along the way it came.
  CPt2iList back;
  // The waypoints are copied in reverse into a list of their own before the path is emptied.
  // Waypoints A, B, C become the path C, B, A with A as the target. An army without waypoints ends
  // up with an empty path and keeps its old target.
  for (auto it = pArmy->m_listWaypoints.m_lstPoints.rbegin(); it != pArmy->m_listWaypoints.m_lstPoints.rend(); ++it)
    back.m_lstPoints.push_back(*it);
  pArmy->m_listPath.RemoveAll();
  pArmy->m_listScratchPoints.RemoveAll();
  pArmy->m_listPath.Append(back);
  if (!pArmy->m_listPath.IsEmpty()) pArmy->m_ptTarget = pArmy->m_listPath.m_lstPoints.back();
  CDDScrollScene* pScene = GetScrollScene();
  // Leaving the fortified state costs the movement here as well, so such an army gets its way back
  // now but is not set moving by the test below.
  if (pArmy->m_bFortified) {
    pArmy->m_bFortified = false;
    UpdateArmySprite(pArmy, -1);
    if (pScene && ArmyMenuIsPressed(pScene->GetSprite(kMenuBtnAttackRadius))) ShowAttackRange(pArmy);
    pArmy->m_dMovePointsLeft = 0.0;
  }
  // Only an army with movement left starts at once; otherwise the path simply stays set.
  if (pArmy->m_dMovePointsLeft > 0.0) m_turn.m_pMovingArmy = pArmy;
  if (pScene) ArmyMenuSetPressed(pScene->GetSprite(kMenuBtnStop), false);
  m_bMoveMode = false;
}

// Carries out the button that was pressed, given by its ID; false means the ID is none of this
// menu's. Most cases return true even when they do nothing, so that a release without effect is
// not passed on.
bool CDDModeWrld::OnArmyMenuRelease(int32_t nArmed) {
  CDDScrollScene* pScene = GetScrollScene();
  if (!pScene) return false;
  switch (nArmed) {
    case 154321:
    case 154322:
      // Scrolls the persons list by 12 entries, back for the first ID and forward for the second.
      if (IsArmyListActive()) ScrollPersonListBy(nArmed == 154321 ? -12 : 12);
      return true;
    case kMenuBtnNextGeneral:
      // Goes on only if the next page has a first portrait. With 12 generals slot 12 is empty and
      // the strip stays; with 13 it moves to slot 12. From there 12 + 12 is no longer below 24,
      // and this test must come first because it keeps the index inside the array.
      if (m_nFirstPortraitSlot + kMenuStripPage < kMaxArmyGenerals &&
          m_aPortraitSlots[m_nFirstPortraitSlot + kMenuStripPage].pSprite) {
        m_nFirstPortraitSlot += kMenuStripPage;
        ShowPortraitStripPage(true);
      }
      return true;
    case kMenuBtnPrevGeneral:
      if (m_nFirstPortraitSlot != 0) {
        m_nFirstPortraitSlot = std::max(0, m_nFirstPortraitSlot - kMenuStripPage);
        ShowPortraitStripPage(true);
      }
      return true;
    case kMenuBtnReturn:
      ReturnArmyHome(m_pSelectedArmy);
      return true;
    case kMenuBtnCycleForward:
    case kMenuBtnCycleBack:
      CycleArmiesOfCell(nArmed == kMenuBtnCycleBack);
      return true;
    case kMenuBtnStone:
      if (ArmyMenuIsUsable(pScene->GetSprite(kMenuBtnStone))) AskToBuildDelayTerrain();
      return true;
    case kMenuBtnEdit:
      if (m_pSelectedArmy && ArmyMenuIsUsable(pScene->GetSprite(kMenuBtnEdit))) {
        // OpenArmyForEditing takes no army but looks it up by m_nEditedArmyID, so the ID must be
        // set before the call.
        m_nEditedArmyID = m_pSelectedArmy->m_nID;
        OpenArmyForEditing();
      }
      return true;
    case kMenuBtnDisband: {
      CWorldArmy* pArmy = m_pSelectedArmy;
      // Checked again on the release, since the army's place or its control may have changed after
      // the button was last drawn.
      if (!pArmy || !m_pCampaignData || !ArmyMenuIsUsable(pScene->GetSprite(kMenuBtnDisband)) || !CanDisbandArmyHere(pArmy)) return true;
      const bool bIrda = GAME_IsIrda();
      // The question differs when the nearest own castle is not the army's base. Nearest cannot be
      // null here because CanDisbandArmyHere has just required one. Irda has one text for both
      // cases.
      const bool bHome = ArmyMenuNearestOwnCastle(*m_pCampaignData, *pArmy) == pArmy->m_pBaseCastle;
      const char* pszKey = bIrda ? "LOCALTEXT_Irda_WRLD_CONFIRM_DISBAND_ARMY"
                           : bHome ? "LOCALTEXT_STD_WRLD_CONFIRM_DISBAND_ARMY"
                                   : "LOCALTEXT_STD_WRLD_CONFIRM_DISBAND_ARMY_OTHER_CASTLE";
      const std::string strBackground = FILE_GetFileName(3457);
      const std::string strYes = FILE_GetFileName(215);
      const std::string strNo = FILE_GetFileName(216);
      auto* pConfirm = new CDDDlgConfirm(CPoint2i(213, 171), strBackground.c_str(), strYes.c_str(), strNo.c_str(),
                                         CPoint2i(65, 27), CPoint2i(333, 298), CPoint2i(433, 298), pszKey, false,
                                         1539, !bIrda);
      pConfirm->m_nID = g_pLocalTextManager ? g_pLocalTextManager->FindByTag(pszKey) : -1;
      // Nothing is disbanded here; the dialog only puts the question. It carries the ID of its
      // text, or -1 without a text manager.
      ShowOrQueueDialog(pConfirm);
      return true;
    }
    default:
      return false;
  }
}

void CDDModeWrld::CycleArmiesOfCell(bool bNext) {
  CWorldArmy* pSelected = m_pSelectedArmy;
  if (!pSelected || !m_pCampaignData) return;
  CCampaignData& c = *m_pCampaignData;
  const int32_t nCell = c.GetArmyCellIndex(pSelected);
  // Next: the front army goes to the back; previous: the last army comes to the front.
  c.CycleArmiesInCell(nCell, nullptr, !bNext);
  // The cell is looked up after the order has been changed, so the front of the list is the army
  // to show. A cell with a single army just has that army chosen again.
  const auto it = c.m_mapArmiesByCell.find(nCell);
  if (it == c.m_mapArmiesByCell.end() || it->second.empty()) return;
  // A copy of the cell's list, so the loop and the front army do not depend on what the calls
  // below do to the map.
  const std::list<CWorldArmy*> armies = it->second;
  CWorldArmy* pFront = armies.front();
  CDDScrollScene* pScene = GetScrollScene();
  for (auto pos = std::next(armies.begin()); pos != armies.end(); ++pos) {
    if (pScene && *pos)
      if (CDDSprite* p = pScene->GetSprite(kMenuNamePlate + (*pos)->m_nCommanderID)) p->SetVisible(false);
  }
  ShowArmyGeneralPortraits(nullptr, false);
  // The army now in front is chosen as a press on it would choose it.
  SelectArmy(pFront->m_nID);
}
