#include "sampledata/CampaignDialogFiles.h"

#include <cstdio>

#include "campaigndlg/CampaignDlgTypes.h"
#include "campaigndlg/DlgHelp.h"
#include "dialogs/DialogParts.h"
#include "engine2d/image/MyImage.h"
#include "sampledata/EngagementDialogFiles.h"
#include "sampledata/InterfaceArt.h"
#include "sampledata/JpegWriter.h"
#include "sampledata/Paint.h"
#include "sampledata/PersonnelDialogFiles.h"
#include "sampledata/SampleData.h"
#include "sampledata/SampleImages.h"
#include "sampledata/TreatyDialogFiles.h"
#include "shell/FileDefs.h"
#include "shell/GameFlags.h"

namespace sampledata {

namespace {

std::string V(const char* pszRelative) { return FILE_AddVariantFolder(pszRelative); }

// The key of a keyed picture that a dialog also shows without its key (the help viewer's page
// buttons, the talk bubble): dark, so that it reads as an outline there.
constexpr uint32_t kOutlineKey = MakeColorValue(12, 10, 8);

// Rows of the morale-and-strength bar the variant's pop-up cuts it into.
int MoraleBarRows() {
  switch (GAME_GetVariant()) {
    case EGameVariant::Pemra:
      return 30;
    case EGameVariant::Brask:
      return 29;
    default:
      return 20;
  }
}

const char* const kHelpTitles[HELP_CONTEXT_COUNT] = {
    "The campaign map",   "The palace",           "The city",
    "Deployment",         "The battle",           "After the battle",
    "Palace: transfers",  "Palace: diplomacy",    "Palace: governors",
    "Palace: special items", "Palace: marriages", "Palace: technology",
    "Palace: foreign nations", "Palace: ranking",
};

// What a page tells: the controls of its screen as the game reads them, a line each. The battle's
// order keys differ by variant, so its first page is built per variant.
std::string BattleOrderKeys() {
  const EGameVariant v = GAME_GetVariant();
  std::string s =
      "Click a general's portrait or a division to select it;\n"
      "Ctrl adds to the selection. The keys 1 to 0, minus and\n"
      "equals select the divisions of the portrait row.\n"
      "M move, A attack, C charge, D defend: then click the target.\n"
      "A right click sends the selection there; Ctrl charges.\n"
      "G regroups the selection; J halts and reforms the army.\n";
  if (v == EGameVariant::Irda)
    s += "R retreats; S stands its ground where you click.\n";
  else
    s += "S stops each division where it stands.\n";
  if (v == EGameVariant::Ozul)
    s += "Q holds, W attacks at will.\n";
  else if (v != EGameVariant::Irda)
    s += "Q holds, W attacks at will, E keeps a defensive stance.\n";
  s += "Y gives the waiting order on the spot.";
  return s;
}

std::string HelpBody(int nContext, int nPage) {
  switch (nContext) {
    case HELP_CONTEXT_WORLD_MAP:
      return nPage == 1 ? "Your castles carry your nation's colour. Click a castle\n"
                          "to see its army, its city and its governor.\n"
                          "Left and Right step through your castles.\n"
                          "C opens the chosen castle's city, A its army panel.\n"
                          "T shows or hides the castles' names.\n"
                          "Plus and minus zoom the map. P opens the palace.\n"
                          "Enter ends the turn."
                        : "Choose an army, press its move button and click where\n"
                          "it shall march; a right click calls the march off.\n"
                          "An army that reaches an enemy castle lays siege to it,\n"
                          "and armies that meet fight a battle.\n"
                          "Ctrl+S lets the view follow from army to army.";
    case HELP_CONTEXT_DEPLOYMENT:
      return nPage == 1 ? "Drag a general from the list into a slot of the army\n"
                          "to give him a division; drag him out to dismiss him.\n"
                          "Up and Down step through the formations,\n"
                          "Left and Right through the army's first order.\n"
                          "A right click on a portrait shows the general."
                        : "Deploy sets the army out at its start on the field.\n"
                          "The preview shows the field, your army and the weather.\n"
                          "Enter or OK begins the battle. F1 shows this help.";
    case HELP_CONTEXT_BATTLE:
      return nPage == 1 ? BattleOrderKeys()
                        : "The arrow keys and the screen's edges scroll the view;\n"
                          "with Ctrl they turn and tilt it, as the middle button does.\n"
                          "The wheel, plus and minus zoom; comma and full stop turn.\n"
                          "A click on the mini-map centres the view there;\n"
                          "/ shows or hides the mini-map.\n"
                          "Ctrl+1 to 8 store a view, Shift+1 to 8 bring it back.\n"
                          "Page Up and Page Down change the battle's speed;\n"
                          "Shift+P runs more frames a step, P fewer.\n"
                          "Backslash hides the panels; Pause stops the battle.";
    case HELP_CONTEXT_AFTER_BATTLE:
      return "Each side's page counts its troops, its fallen, its lost\n"
             "and its merit. OK goes on.";
    case HELP_CONTEXT_CITY:
      return "The city's buildings stand on its blocks: point at one\n"
             "to see what it is. C closes the city.";
    case HELP_CONTEXT_PALACE:
      return "The palace is your nation's court. The tabs at the bottom lead\n"
             "to its pages: Nation, Messengers, Governors, Items, Marriage,\n"
             "Titles and Foreign. The map above shows the castles; its buttons\n"
             "choose what it shows. Tab steps through the pages, Esc leaves.";
    case HELP_CONTEXT_PALACE_TRANSFER:
      return "Select persons in the list and a city on the right, then OK\n"
             "sends them there. The tabs over each list choose its columns;\n"
             "a click on a header sorts the list by it.";
    case HELP_CONTEXT_PALACE_DIPLOMACY:
      return "Choose a messenger in the person list and a nation's flag,\n"
             "if you wish one of its castles or armies, then an action.\n"
             "OK sends him on his way.";
    case HELP_CONTEXT_PALACE_GOVERNOR:
      return "Drag a person onto a city, or select a person and a city and\n"
             "press OK, to make him its governor. A move costs gold.";
    case HELP_CONTEXT_PALACE_SPECIAL_ITEM:
      return "Your nation's special items. Give one to a person of the list;\n"
             "point at an item to read what it does.";
    case HELP_CONTEXT_PALACE_MARRIAGE:
      return "Choose a person of your house and a partner from another\n"
             "nation to arrange a marriage: it binds the two houses.";
    case HELP_CONTEXT_PALACE_TECH_TREE:
      return "Each branch's abilities are gained one after another.\n"
             "Point at a button to read what it gives.";
    case HELP_CONTEXT_PALACE_FOREIGN_INFO:
      return "Choose a nation's flag to see its castles on the map,\n"
             "its figures and its persons.";
    case HELP_CONTEXT_PALACE_RANKING:
      return "Court titles raise a person's standing, the divisions he may\n"
             "lead and his skills. The person list's Court tab shows them.";
    default:
      return "F1 or the help button shows this page again.";
  }
}

std::string HelpPagePath(int nContext, int nPage) {
  char rel[128];
  std::snprintf(rel, sizeof rel, "images\\help\\%s%d.jpg", CDlgHelp::GetPagePrefix(nContext),
                nPage);
  return V(rel);
}

// A landscape of the page's own light under a parchment sheet naming the context and the page,
// with room left at the bottom for the page buttons and at the top right for the hot-key line.
bool WriteHelpPage(const std::string& dir, int nContext, int nPage, std::string* error) {
  const std::string rel = HelpPagePath(nContext, nPage);
  CMyImage img;
  if (!MakeCanvas(img, 1024, 768)) {
    if (error) *error = rel;
    return false;
  }
  CPaint paint(img);
  PaintLandscape(paint, paint.Bounds(), SeedOfName(rel), (nContext + nPage) % 3);
  const CRect2i sheet(112, 90, 912, 650);
  paint.Parchment(sheet, SeedOfName(rel) + 1);
  paint.GoldFrame(sheet, 6);
  TextStyle title;
  title.face = Face::SerifBold;
  title.size = 40;
  paint.TextCentred(CRect2i(112, 120, 912, 200), kHelpTitles[nContext], title);
  TextStyle body;
  body.face = Face::Serif;
  body.size = 22;
  paint.Text(150, 215, HelpBody(nContext, nPage), body);
  body.size = 24;
  char line[64];
  std::snprintf(line, sizeof line, "Page %d of %d", nPage, HelpPagesOfContext(nContext));
  paint.TextCentred(CRect2i(112, 560, 912, 620), line, body);
  paint.GoldFrame(paint.Bounds(), 4);
  if (!WriteJpeg(img, PrepareSamplePath(dir, rel))) {
    if (error) *error = rel;
    return false;
  }
  return true;
}

// The persons strip's upper layer: the panel it lies on (drawn as the default background is),
// a gold frame around the strip and the strip's window clear (the key colour). The strip places
// its portraits 95 apart from the window's left edge, five and more of them, past the window's
// right edge: the layer covers what lies outside the window, and the portraits slide in and out
// under its edges.
bool WriteStripUpperLayer(const std::string& dir, std::string* error) {
  const std::string rel = V("Images\\cmn\\dlg_special_items_upper_layer_big.bmp");
  CMyImage img;
  if (!MakeCanvas(img, kDefaultPanelWidth, kDefaultPanelHeight)) {
    if (error) *error = rel;
    return false;
  }
  CPaint paint(img);
  const std::string panel = V("images\\wrld\\dlg_bkgnd_default.bmp");
  const PictureKind kind = KindOfPicture(panel, kDefaultPanelWidth, kDefaultPanelHeight);
  DrawInterfaceCell(paint, panel, kind, paint.Bounds(), 0, 0, 1, SeedOfName("dlg_bkgnd_default"),
                    IndexOfPicture(panel, kind, 1));
  // The window is the strip's: (323, 46)-(765, 167) from the dialog's corner.
  paint.GoldFrame(CRect2i(319, 42, 769, 171), 4);
  paint.Fill(CRect2i(323, 46, 765, 167), palette::kKey);
  DrawFrame(img, paint.Bounds(), 1, palette::kKey);  // the corner names the key colour
  if (FAILED(img.Save(PrepareSamplePath(dir, rel).c_str()))) {
    if (error) *error = rel;
    return false;
  }
  return true;
}

// The general information dialog at (162, 88): its panel (the row list lies 232..605 across and
// 125..312 down), the statistics frames, category, OK and scroll buttons, the unit-type panels
// stacked in the list with their icons, plus and minus, the kills sheet and row, the special
// abilities, the items' row frame, slots and dummy pictures, the level-up rows and the skill bars.
void AddGeneralInfoPictures(std::vector<DialogPicture>& out) {
  out.push_back({V("images\\cmn\\general_info_popup_bkgnd.bmp"), 700, 600, 1, 1, false});
  out.push_back({V("images\\cmn\\general_info_popup_bkgnd2.bmp"), 700, 600, 1, 1, false});
  out.push_back({V("images\\cmn\\general_info_popup_slot.bmp"), 190, 20, 1, 1, true});
  out.push_back({V("images\\cmn\\general_info_btn_scrollDn.bmp"), 30, 30, 3, 1, true});
  out.push_back({V("images\\cmn\\general_info_btn_scrollUp.bmp"), 30, 30, 3, 1, true});
  out.push_back({V("images\\cmn\\general_info_btn_category.bmp"), 60, 28, 3, 1, true});
  out.push_back({V("images\\cmn\\general_info_btn_ok.bmp"), 60, 30, 3, 1, true});
  for (const char* pszType : {"Spear", "Sword", "Archer", "Cavalry", "Rifle"}) {
    out.push_back({V(("images\\cmn\\general_info_popup_unitType" + std::string(pszType) +
                      "_panel.bmp").c_str()),
                   250, 44, 3, 1, true});
  }
  for (const char* pszIcon : {"spear", "sword", "archer", "cavalry", "rifle"})
    out.push_back({V(("images\\cmn\\general_info_popup_icons_" + std::string(pszIcon) + ".bmp").c_str()),
                   30, 30, 1, 1, true});
  for (const char* pszButton : {"plus", "minus", "max_fill"})
    out.push_back({V(("images\\cmn\\cmn_btn_" + std::string(pszButton) + ".bmp").c_str()), 30,
                   30, 3, 1, true});
  out.push_back({V("images\\cmn\\general_info_popup_kills_spreadsheet.BMP"), 380, 240, 1, 1, true});
  out.push_back({V("images\\cmn\\general_info_popup_GeneralKilled.BMP"), 360, 36, 3, 1, true});
  for (const char* pszSkill : {"wind", "fire", "trap", "morale", "fear", "god_of_war",
                               "false_command", "lure", "paralyze"})
    out.push_back({V(("images\\cmn\\general_info_popup_specialskill_" + std::string(pszSkill) +
                      ".bmp").c_str()),
                   40, 40, 3, 1, true});
  out.push_back({V("images\\cmn\\general_info_popup_specialItemsframe.bmp"), 360, 64, 1, 1, true});
  for (const char* pszSlot : {"weapon", "horse", "book"})
    out.push_back({V(("images\\cmn\\general_info_popup_specialItem_slot_" + std::string(pszSlot) +
                      ".bmp").c_str()),
                   50, 50, 1, 1, true});
  out.push_back({V("images\\cmn\\specialitems\\cmn_specialitems_Dummy001Mini.bmp"), 44, 44, 3, 1, true});
  // The palace's empty item slot is drawn without a key: its border reads as the slot's outline.
  out.push_back({V("images\\cmn\\specialitems\\cmn_specialitems_dummy_invisibleMini.bmp"), 44, 44, 3,
                 1, true, MakeColorValue(24, 18, 12)});
  for (const char* pszRow : {"points", "combatskill", "intelligence", "leadership"})
    out.push_back({V(("images\\cmn\\general_info_popUp_levelUp_" + std::string(pszRow) + ".bmp").c_str()),
                   120, 30, 3, 1, true});
  out.push_back({V("images\\cmn\\general_info_popup_bar_yellow.bmp"), 100, 8, 1, 20, true});
  out.push_back({V("images\\cmn\\general_info_popup_bar_red.bmp"), 100, 8, 1, 20, true});
  // The fire, execute and retire questions.
  out.push_back({V("Images\\wrld\\dlgEngageArmy_bkgnd.bmp"), kEngagementPanelWidth, kQuestionPanelHeight, 1, 1, false});
}

// The popularity reward's panel, chart lines, page arrows, reward icon and OK button; the
// successor choice's panel; the coming-of-age notice's panel; the tactic notices' panel as
// stored (without the variant folder).
void AddNoticePictures(std::vector<DialogPicture>& out) {
  out.push_back({V("images\\wrld\\dlgPopularityReward_bkgnd.bmp"), 620, 340, 1, 1, false});
  out.push_back({V("images\\wrld\\dlgPopularityReward_icon_Hline.bmp"), 15, 4, 1, 1, true});
  out.push_back({V("images\\wrld\\dlgPopularityReward_icon_LongHline.bmp"), 130, 4, 1, 1, true});
  out.push_back({V("images\\wrld\\dlgPopularityReward_icon_Vline.bmp"), 4, 120, 1, 1, true});
  out.push_back({V("images\\wrld\\dlgPalace_btn_prevarrow.bmp"), 20, 24, 2, 1, true});
  out.push_back({V("images\\wrld\\dlgPalace_btn_nextarrow.bmp"), 20, 24, 2, 1, true});
  // The reward icons stand in rows of five from (45, 250), each its width and 10 pixels on from the
  // last: 30 pixels wide the fifth ends at 235, short of the grid's castle names from x 280, and
  // the second row at 320, above the panel's lower frame.
  out.push_back({"images\\wrld\\wrld_icon_civilReward.bmp", 30, 30, 2, 1, true});
  out.push_back({V("images\\cmn\\cmn_btn_OkSmall.bmp"), 70, 28, 2, 1, true, MakeColorValue(255, 0, 255), "OK"});
  out.push_back({V("images\\wrld\\wrld_dlg_bkgnd_treatyOffer.bmp"), 650, 350, 1, 1, false});
  out.push_back({V("images\\cmn\\cmn_icon_MiniGoldRewardStar.bmp"), 12, 12, 1, 5, true});
  out.push_back({V("images\\cmn\\cmn_icon_miniChild.bmp"), 14, 14, 1, 1, true});
  out.push_back({V("images\\cmn\\cmn_icon_miniSpouse.bmp"), 14, 14, 1, 1, true});
  out.push_back({V("images\\cmn\\cmn_icon_miniOtherRoyalFamilyMember.bmp"), 14, 14, 1, 1, true});
  out.push_back({V("images\\wrld\\dlgEventWithOptions_bkgndGuestComing.bmp"), 600, 400, 1, 1, false});
  out.push_back({"images\\wrld\\dlg_bkgnd_default.bmp", kDefaultPanelWidth, kDefaultPanelHeight, 1, 1, false});
  // The marriage offer: its panel (buttons at 298 down) and the information box below the
  // banners; the flag of a nation without one.
  out.push_back({V("images\\wrld\\dlg_marriage_interface.BMP"), 650, 350, 1, 1, false});
  out.push_back({V("images\\wrld\\dlgMarriageOffer_info_box_panel.BMP"), 580, 200, 1, 1, true});
  out.push_back({V("images\\cmn\\nationflags\\cmn_btn_NationFlag062.bmp"), 40, 30,
                 DLG_IsStampVariant() ? 3 : 2, 1, true});
  // The notices of a nation's new colour and of an eliminated nation (its panel holds both
  // nations' names from 159 down).
  out.push_back({V("images\\wrld\\dlgEventWithOptions_bkgndRiseNation.bmp"), 600, 300, 1, 1, false});
  out.push_back({V("images\\wrld\\dlgWarning_bkgnd.bmp"), 650, 300, 1, 1, false});
  out.push_back({V("images\\wrld\\dlgEventWithOptions_BkgndElimination.bmp"), 650, 300, 1, 1, false});
  out.push_back({V("images\\wrld\\dlgNationEliminated_Panel_NationInfo.BMP"), 600, 200, 1, 1, true});
  // The notice of a moved capital and its box of the two nations.
  out.push_back({V("images\\wrld\\dlgRetreatArmy_bkgnd.bmp"), 650, 300, 1, 1, false});
  out.push_back({V("images\\cmn\\cmn_nation_flee_box.BMP"), 560, 80, 1, 1, true});
  // The notice of a new nation: the box of both nations right of the ruler's portrait.
  out.push_back({V("images\\wrld\\dlgEventWithOptions_bkgndCivilWar.bmp"), 650, 320, 1, 1, false});
  out.push_back({V("images\\wrld\\dlgNewNation_Rebel_Info_Box_Panel.BMP"), 340, 240, 1, 1, true});
}

}  // namespace

int HelpPagesOfContext(int nContext) {
  // The screens a person meets first, and one palace page, have two pages: the page buttons show.
  return nContext == HELP_CONTEXT_WORLD_MAP || nContext == HELP_CONTEXT_PALACE ||
                 nContext == HELP_CONTEXT_DEPLOYMENT || nContext == HELP_CONTEXT_BATTLE ||
                 nContext == HELP_CONTEXT_PALACE_TRANSFER
             ? 2
             : 1;
}

std::vector<DialogPicture> CampaignDialogPictures() {
  std::vector<DialogPicture> out;
  // The page buttons: a plate in its normal and pressed cell, the captions on it.
  out.push_back({V("images\\menu\\menu_btn_ToCLoad.bmp"), 200, 36, 2, 1, true, kOutlineKey});
  // The general's pop-up of the battle and the division pop-up's panel (its Irda form at the
  // notices' place).
  out.push_back({"images\\bttl\\bttl_bkgnd_dlgPopup.bmp", 270, 200, 1, 1, false});
  out.push_back({V("images\\cmn\\cmn_dlg_panel_medium.BMP"), 554, 185, 1, 1, false});
  // The talking general's bubble beside his portrait: it reaches from its point to his portrait
  // on the right (the battle's own and allied speakers; the enemy's stand on the left), and holds
  // the 580 pixels of its text.
  const bool bWideBubble = GAME_GetVariant() == EGameVariant::Pemra ||
                           GAME_GetVariant() == EGameVariant::Brask ||
                           GAME_GetVariant() == EGameVariant::Ozul;
  out.push_back({V("Images\\bttl\\interface\\bttl_dlg_popup_talk_bubble.bmp"), bWideBubble ? 800 : 580, 100, 1,
                 1, true, kOutlineKey});
  // The default panel: the Irda division pop-up and notices stand on it at (213, 171), the
  // persons strip at (72, 211) with its OK button 740 across: as wide as the screen leaves.
  out.push_back({V("images\\wrld\\dlg_bkgnd_default.bmp"), kDefaultPanelWidth, kDefaultPanelHeight, 1, 1, false});
  if (GAME_IsIrda())
    out.push_back({"images\\cmn\\portraits\\cmn_icon_Portrait0Bttl.bmp", 80, 100, 1, 1, false});
  // The persons strip's arrows (its upper layer is drawn apart); the deployment's next arrow
  // stands at x 986, so 36 wide it ends inside the screen.
  out.push_back({V("Images\\tctc\\tctc_btn_Next_General_Arrow.bmp"), 36, 32, 3, 1, false});
  out.push_back({V("Images\\tctc\\tctc_btn_Prev_General_Arrow.bmp"), 40, 32, 3, 1, false});
  out.push_back(
      {"images\\cmn\\portraits\\cmn_icon_Portrait_Generic_Captain.bmp", 80, 100, 1, 1, false});
  // The order badge stands at (46, 46) on the battle portrait, inside it and above the name.
  for (const char* pszOrder : {"Move", "Charge", "Attack", "StandGround", "Defense", "Regroup",
                               "Retreat", "Formation"}) {
    char rel[128];
    std::snprintf(rel, sizeof rel, "images\\bttl\\interface\\bttl_btn_IfcDivOrders%sBig.bmp",
                  pszOrder);
    out.push_back({V(rel), 32, 32, 1, 1, false});
  }
  // The bars stand on the portrait's lower edge: morale bands across, the share of troops down.
  out.push_back({V("images\\bttl\\interface\\bttl_icon_IfcMoraleStrengthBar.bmp"), 40, 6, 5,
                 MoraleBarRows(), false});
  out.push_back({V("images\\bttl\\interface\\bttl_icon_IfcHealthBar.bmp"), 6, 20, 20, 1, false});
  out.push_back({V("images\\bttl\\interface\\bttl_icon_IfcFatigueBar.BMP"), 40, 4, 1, 29, false});
  // The heads-cut table: its panel (the large portrait stands below the eight rows), the column
  // headers (name, year, title and nation fill the 480 pixels left of the arrows), the row plate,
  // the arrows and the more button; the tiny portraits of its rows; the whole description's
  // panel. The panel is wide enough that the Return button at 496 across ends inside its frame.
  out.push_back({"images\\wrld\\wrld_dlg_bkgnd_HeadsCut.bmp", 620, 370, 1, 1, false});
  out.push_back({V("images\\cmn\\cmn_btn_620.bmp"), 180, 24, 2, 1, false});
  out.push_back({V("images\\cmn\\cmn_btn_100.bmp"), 80, 24, 2, 1, false});
  out.push_back({V("images\\cmn\\cmn_btn_200.bmp"), 110, 24, 2, 1, false});
  out.push_back({V("images\\wrld\\wrld_dlg_content_HeadsCut.bmp"), 480, 23, 2, 1, false});
  out.push_back({V("images\\cmn\\cmn_btn_uparrow.bmp"), 30, 30, 2, 1, true});
  out.push_back({V("images\\cmn\\cmn_btn_dnarrow.bmp"), 30, 30, 2, 1, true});
  out.push_back({V("images\\cmn\\cmn_btn_more.bmp"), 40, 24, 2, 1, false});
  out.push_back({V("images\\cmn\\portraits\\cmn_icon_Portrait0Tiny.bmp"), 18, 22, 2, 1, false});
  out.push_back({"images\\cmn\\dlgPersonalInfo_bkgnd_blank.bmp", 600, 400, 1, 1, false});
  AddGeneralInfoPictures(out);
  AddNoticePictures(out);
  AddTreatyDialogPictures(out);
  return out;
}

bool WriteHelpPagesOfContext(const std::string& dir, int nContext, std::string* error) {
  for (int n = 1; n <= HelpPagesOfContext(nContext); ++n)
    if (!WriteHelpPage(dir, nContext, n, error)) return false;
  return true;
}

bool WriteHelpPages(const std::string& dir, std::string* error) {
  for (int c = 0; c < HELP_CONTEXT_COUNT; ++c)
    if (!WriteHelpPagesOfContext(dir, c, error)) return false;
  return true;
}

bool WriteCampaignDialogPictures(const std::string& dir, std::string* error) {
  if (!WriteStripUpperLayer(dir, error)) return false;
  if (!WriteEngagementDialogPictures(dir, error)) return false;
  for (const DialogPicture& pic : CampaignDialogPictures())
    if (!WritePicture(dir, pic, error)) return false;
  for (const DialogPicture& pic : PersonnelDialogPictures())
    if (!WritePicture(dir, pic, error)) return false;
  return true;
}

bool WriteCampaignDialogFiles(const std::string& dir, std::string* error) {
  const uint32_t flags = g_dwGameFlags;
  const uint32_t flags2 = g_dwGameFlags2;
  g_dwGameFlags = 0;
  g_dwGameFlags2 = 0;
  GAME_SetBuildGameFlags();
  const bool ok = WriteHelpPages(dir, error) && WriteCampaignDialogPictures(dir, error);
  g_dwGameFlags = flags;
  g_dwGameFlags2 = flags2;
  return ok;
}

}  // namespace sampledata
