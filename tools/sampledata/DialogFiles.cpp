#include "sampledata/DialogFiles.h"

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <algorithm>
#include <utility>

#include "engine2d/image/MyImage.h"
#include "sampledata/InterfaceArt.h"
#include "sampledata/JpegWriter.h"
#include "sampledata/Paint.h"
#include "sampledata/PictureMemo.h"
#include "sampledata/SampleData.h"
#include "sampledata/SampleImages.h"
#include "shell/FileDefs.h"
#include "shell/GameFlags.h"

namespace sampledata {

namespace {

constexpr uint32_t kDarkKey = MakeColorValue(12, 10, 8);
constexpr uint32_t kKeyColour = MakeColorValue(255, 0, 255);

bool Fail(const std::string& path, std::string* error) {
  if (error) *error = path;
  return false;
}

std::string V(const char* pszRelative) { return FILE_AddVariantFolder(pszRelative); }

// The cells of a button picture in the running build: normal, pressed and (where the build has
// it) under the mouse.
int ButtonCells() {
  return (g_dwGameFlags & (GAMEFLAG_PEMRA | GAMEFLAG_BRASK | GAMEFLAG_OZUL)) != 0 ? 3 : 2;
}

// The file's own name without folders and ending, as its label.
std::string LabelOf(const std::string& path) {
  size_t slash = path.find_last_of("\\/");
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  size_t dot = name.rfind('.');
  return dot == std::string::npos ? name : name.substr(0, dot);
}

// The end dialogs stand at (W / 2 - 512, H / 2 - 512) of a window W x H and set their options,
// message and button at that point again plus (373, 621) to (600, 807) inside their picture: the
// panel holds them, with a margin, in the 1024 x 768 window and in the 1280 x 1024 one.
CRect2i EndDialogPanel() {
  constexpr int kMargin = 24;
  CRect2i rc;
  bool bFirst = true;
  for (const auto& size : {std::pair{1024, 768}, std::pair{1280, 1024}}) {
    const int dx = size.first / 2 - 512, dy = size.second / 2 - 512;
    const CRect2i at(dx + 373 - kMargin, dy + 621 - kMargin, dx + 600 + kMargin, dy + 807 + kMargin);
    if (bFirst) rc = at;
    rc = CRect2i(std::min(rc.m_nLeft, at.m_nLeft), std::min(rc.m_nTop, at.m_nTop),
                 std::max(rc.m_nRight, at.m_nRight), std::max(rc.m_nBottom, at.m_nBottom));
    bFirst = false;
  }
  return rc;
}

}  // namespace

// Cells side by side, drawn by the picture's kind (InterfaceArt.h); keyed cells get their
// one-pixel border of the key colour.
bool WritePicture(const std::string& dir, const DialogPicture& pic, std::string* error) {
  // What the drawing depends on: the description and the running build's flags.
  const std::string key = pic.path + '|' + std::to_string(pic.cellWidth) + 'x' +
                          std::to_string(pic.cellHeight) + '|' + std::to_string(pic.columns) + 'x' +
                          std::to_string(pic.rows) + '|' + (pic.keyed ? '1' : '0') + '|' +
                          std::to_string(pic.keyColour) + '|' + (pic.word ? pic.word : "") + '|' +
                          std::to_string(g_dwGameFlags) + '|' + std::to_string(pic.panel.m_nLeft) +
                          ',' + std::to_string(pic.panel.m_nTop) + ',' + std::to_string(pic.panel.m_nRight) +
                          ',' + std::to_string(pic.panel.m_nBottom);
  if (CPictureMemo::IsEnabled() && CPictureMemo::CopyTo(key, PrepareSamplePath(dir, pic.path)))
    return true;
  CMyImage img;
  const int w = pic.cellWidth * pic.columns, h = pic.cellHeight * pic.rows;
  const bool bPanelOnly = !pic.panel.IsEmpty();
  if (!MakeCanvas(img, w, h, bPanelOnly ? IMGFMT_BGRA32 : IMGFMT_BGR24)) return Fail(pic.path, error);
  CPaint paint(img);
  if (bPanelOnly) {
    // The canvas starts clear; only the panel's pixels are drawn, opaque.
    DrawInterfaceCell(paint, pic.path, PictureKind::Panel, pic.panel, 0, 0, 1, SeedOfName(LabelOf(pic.path)), 0);
    const std::string path = PrepareSamplePath(dir, pic.path);
    if (FAILED(img.Save(path.c_str()))) return Fail(path, error);
    CPictureMemo::Remember(key, path);
    return true;
  }
  const PictureKind kind = KindOfPicture(pic.path, pic.cellWidth, pic.cellHeight);
  const int index = IndexOfPicture(pic.path, kind, pic.rows);
  const uint32_t seed = SeedOfName(LabelOf(pic.path));
  for (int r = 0; r < pic.rows; ++r)
    for (int c = 0; c < pic.columns; ++c) {
      const CRect2i rc(c * pic.cellWidth, r * pic.cellHeight, (c + 1) * pic.cellWidth,
                       (r + 1) * pic.cellHeight);
      DrawInterfaceCell(paint, pic.path, kind, rc, c, r, pic.columns, seed, index);
      if (pic.word && kind == PictureKind::Panel) {
        // A panel with nothing on it of its own: the word as its title over a painted scene, in
        // its left half (the dialogs that open beside it cover the right half).
        TextStyle title;
        title.face = Face::SerifBold;
        title.size = 40;
        title.colour = palette::kGoldLight;
        title.shadow = true;
        const int w = rc.m_nRight - rc.m_nLeft, h = rc.m_nBottom - rc.m_nTop;
        const int right = rc.m_nLeft + w / 2 - 5;
        paint.TextCentred(CRect2i(rc.m_nLeft + 20, rc.m_nTop + h / 20, right, rc.m_nTop + h / 6), pic.word, title);
        const CRect2i view(rc.m_nLeft + 20, rc.m_nTop + h / 5, right, rc.m_nBottom - h / 8);
        // Painted apart and copied in: the sun's halo would spread past the scene's frame.
        CMyImage scene;
        const int vw = view.m_nRight - view.m_nLeft, vh = view.m_nBottom - view.m_nTop;
        if (MakeCanvas(scene, vw, vh)) {
          CPaint scenePaint(scene);
          PaintLandscape(scenePaint, CRect2i(0, 0, vw, vh), seed, 1);
          for (int y = 0; y < vh; ++y)
            for (int x = 0; x < vw; ++x) (void)img.SetPixel(view.m_nLeft + x, view.m_nTop + y, scene.GetPixelColor(x, y));
        }
        paint.GoldFrame(view, 4);
      } else if (pic.word) {
        TextStyle word;
        word.colour = palette::kGoldLight;
        word.shadow = true;
        paint.Word(rc, pic.word, word);
      }
      if (pic.keyed) DrawFrame(img, rc, 1, pic.keyColour);
    }
  const std::string path = PrepareSamplePath(dir, pic.path);
  std::string ending = path.size() > 4 ? path.substr(path.size() - 4) : "";
  for (char& c : ending) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  const bool bJpeg = ending == ".jpg";
  if (bJpeg ? !WriteJpeg(img, path) : FAILED(img.Save(path.c_str()))) return Fail(path, error);
  CPictureMemo::Remember(key, path);
  return true;
}

std::vector<DialogPicture> DialogPictures() {
  const int kPlainCells = (g_dwGameFlags & (GAMEFLAG_PEMRA | GAMEFLAG_BRASK | GAMEFLAG_OZUL)) ? 3 : 2;
  const int buttonWidth = GAME_IsIrda() ? kIrdaQuestionButtonWidth : kQuestionButtonWidth;
  std::vector<DialogPicture> out = {
      // Questions, text entry and the formation prompt. The Ulvo table lists no plain question
      // background (its questions take the second): asking it would log an unknown id.
      {GAME_GetVariant() == EGameVariant::Ulvo ? std::string() : FILE_GetFileName(3457),
       kEngagementPanelWidth, kQuestionPanelHeight, 1, 1, false},
      {FILE_GetFileName(3724), kDefaultPanelWidth, kDefaultPanelHeight, 1, 1, false},
      // The question buttons: keyed in the text entry, drawn whole in the formation prompt. The
      // builds whose buttons have two cells (Irda, Ulvo) cut them in two; the Irda questions set
      // their two buttons 75 pixels apart. They are the after-battle screen's OK button too, at
      // y 747: 20 high, they end on the screen.
      {FILE_GetFileName(215), buttonWidth, 20, ButtonCells(), 1, true, kDarkKey},
      {FILE_GetFileName(216), buttonWidth, 20, ButtonCells(), 1, true, kDarkKey},
      // The stamp stands in the corner at (30, 25) where the dialogs' texts begin (at 50 across
      // and down in the text entry, 65 across in the questions): it ends before them.
      {V("images\\cmn\\cmn_icon_stamp.bmp"), 26, 26, 1, 1, true},
      {V("images\\cmn\\dlgUserInput_EntryBar.bmp"), 300, 24, 2, 1, false},
      // The loading screen (the background and the icon of the Ozul and Irda builds too).
      {V("images\\cmn\\dlgLoading_icon_redSlot.bmp"), 3, 12, 1, 1, false},
      {V("images\\cmn\\dlgloading_bkgnd.bmp"), 1024, 768, 1, 1, false},
      {V("images\\cmn\\dlgloading_icon_bkgnd.bmp"), 200, 200, 1, 1, false},
      // The file picker: its Cancel button at 640 across, 90 wide where buttons have three cells,
      // ends inside the frame's inner line.
      {V("Images\\cmn\\dlgFileSel_bkgnd.bmp"), 750, 330, 1, 1, false},
      {V("Images\\cmn\\cmn_btn_short_scrollUp.bmp"), 30, 30, 3, 1, true},
      {V("Images\\cmn\\cmn_btn_short_scrollDn.bmp"), 30, 30, 3, 1, true},
      {V("Images\\cmn\\dlgFileSel_btn_entrySel.bmp"), 580, 24, 2, 1, true},
      // ... and its plain buttons, which are also the deployment's formation arrows: three cells
      // where plain buttons have three, narrow enough that the left arrow (at x 624) ends before
      // the formation's name (at x 643).
      {FILE_GetFileName(299), kPlainCells == 3 ? 18 : 30, kPlainCells == 3 ? 28 : 30, kPlainCells, 1, true},
      {FILE_GetFileName(300), kPlainCells == 3 ? 18 : 30, kPlainCells == 3 ? 28 : 30, kPlainCells, 1, true},
      {V("images\\cmn\\cmn_btn_randomReplay.bmp"), 70, 32, 2, 1, true},
      // Message with options and its layouts.
      {"Brask\\Images\\wrld\\wrld_btn_selection_button.BMP", 30, 30, 2, 1, true},
      {V("images\\cmn\\cmn_panel_messageWithOptions_Frame.BMP"), 520, 300, 1, 1, true},
      {V("images\\cmn\\cmn_panel_messageWithOptions_JointAttack_Frame.BMP"), 420, 300, 1, 1, true},
      {V("images\\cmn\\cmn_panel_JointAttack_Info.BMP"), 250, 300, 1, 1, true},
      {V("images\\wrld\\dlgEventWithOptions_bkgndEliminationPersonnel.bmp"), 600, 400, 1, 1, false},
      {V("images\\wrld\\dlgEventWithOptions_DialogRight.bmp"), 140, 200, 1, 1, true},
      {V("images\\wrld\\dlgKill_ExileEnemyCityGenerals_panel.BMP"), 280, 200, 1, 1, true},
      // The general events of Brask: the weapon's news, the traders and the peasants.
      {V("images\\wrld\\dlgEventWithOptions_bkgnRifleIntroduction.BMP"), 600, 400, 1, 1, false},
      {V("images\\wrld\\dlgEventWithOptions_bkgnRifleFirstUsed.BMP"), 600, 400, 1, 1, false},
      {"Brask\\images\\wrld\\dlgEventWithOptions_bkgndTradeRifles.BMP", 600, 400, 1, 1, false},
      {"Brask\\images\\wrld\\dlgEventWithOptions_bkgndTradeHorses.BMP", 600, 400, 1, 1, false},
      {"Brask\\images\\wrld\\dlgEventWithOptions_bkgndGivePoorPeasantsGold.BMP", 600, 400, 1, 1, false},
      {"Brask\\images\\cmn\\portraits\\japan\\Missionary_PortraitMedium.bmp", 128, 128, 1, 1, false},
      {"Brask\\images\\cmn\\portraits\\japan\\Merchant_PortraitMedium.bmp", 128, 128, 1, 1, false},
      {"Brask\\images\\cmn\\portraits\\japan\\Peasant_PortraitMedium.bmp", 128, 128, 1, 1, false},
      {V("images\\wrld\\quelm_alliance_result_y.bmp"), 600, 400, 1, 1, false},
      {"Brask\\images\\wrld\\dlgEvent_bkgnd_DlgTradeRiflesYes.bmp", 600, 400, 1, 1, false},
      {"Brask\\images\\wrld\\dlgEvent_bkgnd_DlgTradeRiflesNo.bmp", 600, 400, 1, 1, false},
      {"Brask\\images\\wrld\\dlgEvent_bkgnd_DlgTradeHorsesYes.bmp", 600, 400, 1, 1, false},
      {"Brask\\images\\wrld\\dlgEvent_bkgnd_DlgTradeHorsesNo.bmp", 600, 400, 1, 1, false},
      {"Brask\\images\\wrld\\dlgEvent_bkgnd_DlgGivePoorPeasantsGold.bmp", 600, 400, 1, 1, false},
      {"Brask\\images\\wrld\\dlgEvent_bkgnd_DlgDoNotGivePoorPeasantsGold.bmp", 600, 400, 1, 1, false},
      // The battle's victory and defeat dialogs: a square picture of 1024 centred on the window,
      // clear but for the panel their options, message and button stand on, so that the battle
      // (its mini-map too) shows around it.
      {V("images\\bttl\\bttl_bkgnd_dlgEndBattleVictory.bmp"), 1024, 1024, 1, 1, false, kKeyColour, nullptr,
       EndDialogPanel()},
      {V("images\\bttl\\bttl_bkgnd_dlgEndBattleDefeat.bmp"), 1024, 1024, 1, 1, false, kKeyColour, nullptr,
       EndDialogPanel()},
      // The supporter pages' arrows.
      {V("Images\\cmn\\general_info_btn_next.bmp"), 30, 30, 3, 1, true},
      {V("Images\\cmn\\general_info_btn_prev.bmp"), 30, 30, 3, 1, true},
      // The messenger's target panel.
      {V("images\\cmn\\cmn_target_panel.BMP"), 330, 150, 1, 1, true},
      // Portraits of the default person in every size.
      // The Ulvo build's battle pop-up sets its value rows 75 pixels right of the portrait.
      // The Irda after-battle screen's division tree sets its portraits 77 pixels apart, with the
      // statistics' labels 90 pixels under a row's top.
      {V("images\\cmn\\portraits\\cmn_icon_Portrait0.bmp"),
       GAME_GetVariant() == EGameVariant::Ulvo || GAME_IsIrda() ? 72 : 100, GAME_IsIrda() ? 88 : 128, 1, 1, false},
      {V("images\\cmn\\portraits\\cmn_icon_Portrait0Medium.bmp"), 128, 128, 1, 1, false},
      {V("images\\cmn\\portraits\\cmn_icon_Portrait0Small.bmp"), kSmallPortraitWidth, kSmallPortraitHeight, 1, 1, false},
      // The load dialogs cut the mini portrait into a row of cells (three, two in the Irda build)
      // and set it 32 pixels down into slot panels that the next panel overlaps from 80 down.
      // The Irda campaign load screen sets the ruler's cell right of the slot's flag, 32 pixels
      // before the slot's labels.
      {V("images\\cmn\\portraits\\cmn_icon_Portrait0Mini.bmp"), GAME_IsIrda() ? 32 : 40, 46, GAME_IsIrda() ? 2 : 3,
       1, false},
      // Person status icons.
      {V("images\\cmn\\cmn_icon_GoldRewardStar.bmp"), 20, 20, 1, 5, true},
      {V("images\\cmn\\cmn_icon_JobType.bmp"), 20, 20, 15, 1, false},
      {V("images\\cmn\\cmn_icon_DivType.bmp"), 20, 20, 5, 5, true},
      {V("images\\cmn\\cmn_icon_bigPortraitStatus.bmp"), 20, 20, 5, 20, true},
      {V("images\\cmn\\cmn_icon_bigRuler.bmp"), 24, 24, 1, 1, true},
      {V("images\\cmn\\cmn_icon_bigSpouse.bmp"), 24, 24, 1, 1, true},
      {V("images\\cmn\\cmn_icon_bigChild.bmp"), 24, 24, 1, 1, true},
      {V("images\\cmn\\cmn_icon_bigOtherRoyalFamilyMember.bmp"), 24, 24, 1, 1, true},
      // The options dialog: pop-up, page panels, label plates and tabs, check boxes, sliders,
      // the resolution arrows and display and its buttons (the notice of a locked setting shows on
      // the question background above).
      // The pause menu's pop-up beside its buttons: the title of the menu's banner over a scene.
      {V("images\\options\\options_PopUp.bmp"), 420, 700, 1, 1, true, MakeColorValue(255, 0, 255), "Velmar"},
      {V("images\\options\\options_options_bkgnd.bmp"), 720, 160, 1, 1, false},
      {V("images\\options\\options_btn_MenuItem.bmp"), 180, 28, 2, 1, true},
      {V("images\\options\\options_btn_default.bmp"), 140, 40, 3, 1, false},
      // The pause menu's column buttons: their captions stand 184 pixels in.
      {V("images\\options\\options_options_slots.bmp"), 330, 44, 3, 1, true},
      {V("Images\\cmn\\dlgoptions_btn_checkbox.bmp"), 24, 24, 2, 1, false},
      {V("images\\cmn\\cmn_Horizontal_sliding_bar.bmp"), 200, 10, 1, 1, false},
      {V("images\\cmn\\cmn_Horizontal_Slider.BMP"), 16, 24, 1, 1, false},
      {V("images\\cmn\\dlgoptions_cmd_btn.jpg"), 24, 24, 3, 1, false},
      {V("images\\options\\dlgoptions_btn_arrow_right.BMP"), 24, 24, 3, 1, true},
      {V("images\\options\\dlgoptions_btn_arrow_left.BMP"), 24, 24, 3, 1, true},
      {V("images\\options\\dlgoptions_btn_resolution.BMP"), 170, 24, 1, 1, true},
      // Three cells but in Irda: outside Irda the campaign menu, the campaign end, the tournament
      // and the mission screen all read it as a roll-over button; 24 high the Return button at
      // y 742 ends on the screen. Irda's pause menu, options and load dialog give it no caption:
      // there the picture carries its word.
      {V("images\\cmn\\cmn_btn_Return.bmp"), 100, 24, GAME_IsIrda() ? 2 : 3, 1, true, kDarkKey,
       GAME_IsIrda() ? "Return" : nullptr},
      // 24 high: the mission screen's buttons of this picture stand 25 apart.
      {V("images\\cmn\\cmn_btn_ok.bmp"), 90, 24, kPlainCells, 1, false},
      {V("images\\cmn\\cmn_btn_cancel.bmp"), 90, 32, 2, 1, false},
  };
  // The load-game dialogs: slot panels, the delete button, the nation colours' flag backgrounds.
  // Wide enough for the campaign date, fitted to 115 pixels from 470 across; the Irda build cuts
  // the picture into two cells, the others into three.
  out.push_back(
      {V("Images\\options\\options_save_slots.bmp"), 600, 90, GAME_IsIrda() ? 2 : 3, 1, true});
  // Irda's load dialog gives its delete button no caption: the picture carries its word.
  out.push_back({V("images\\cmn\\cmn_btn_delete_save.bmp"), 100, 32, 2, 1, true, MakeColorValue(255, 0, 255), "Delete"});
  // The troop-type icons of the person status icons in the builds that show unit types there.
  if (GAME_GetVariant() == EGameVariant::Ulvo || GAME_GetVariant() == EGameVariant::Pemra)
    out.push_back({V("images\\cmn\\cmn_unit_types.bmp"), 20, 20, 5, 4, true});
  for (int c = 0; c < 19; ++c) {
    char rel[96];
    std::snprintf(rel, sizeof rel, "images\\cmn\\nationflags\\cmn_btn_NationFlagBkgnd%sMini.bmp",
                  FILE_GetColourWord(c));
    out.push_back({V(rel), 24, 19, 2, 1, false});
    // The large one lies under the battle's 40 x 30 flag of the army, 4 pixels round it.
    std::snprintf(rel, sizeof rel, "images\\cmn\\nationflags\\cmn_btn_NationFlagBkgnd%s.bmp",
                  FILE_GetColourWord(c));
    out.push_back({V(rel), 48, 38, 2, 1, false});
  }
  for (int n = 1; n <= 7; ++n) {
    char rel[64];
    std::snprintf(rel, sizeof rel, "images\\load\\load_Bkgnd%02d.bmp", n);
    out.push_back({V(rel), 1024, 768, 1, 1, false});
  }
  for (int n = 0; n < kSampleFlagCount; ++n) {
    char rel[96];
    std::snprintf(rel, sizeof rel, "images\\cmn\\nationflags\\cmn_btn_NationFlag%.3d.bmp", n);
    // Keyed where the flags are buttons, drawn whole in the Irda load dialog's slots; cut into
    // as many cells as the build's buttons have.
    out.push_back({V(rel), 40, 30, ButtonCells(), 1, true, kDarkKey});
    std::snprintf(rel, sizeof rel, "images\\cmn\\nationflags\\cmn_btn_NationFlag%.3dMini.bmp", n);
    out.push_back({V(rel), 20, 15, 3, 1, false});
  }
  return out;
}

bool WriteDialogPictures(const std::string& dir, std::string* error) {
  for (const DialogPicture& pic : DialogPictures()) {
    // A data-file id that the running variant's table does not list has no file there.
    if (pic.path.empty()) continue;
    if (!WritePicture(dir, pic, error)) return Fail(pic.path, error);
  }
  return true;
}

bool WriteDialogFiles(const std::string& dir, std::string* error) {
  const uint32_t flags = g_dwGameFlags;
  const uint32_t flags2 = g_dwGameFlags2;
  g_dwGameFlags = 0;
  g_dwGameFlags2 = 0;
  GAME_SetBuildGameFlags();
  const bool ok = WriteDialogPictures(dir, error);
  g_dwGameFlags = flags;
  g_dwGameFlags2 = flags2;
  return ok;
}

}  // namespace sampledata
