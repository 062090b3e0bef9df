// The battle scene's first build step: the battlefield's terrain, sky box and borders with the
// description's colours, then the fixed interface of the battle screen (interface image sets,
// nation flags, debug texts, camera and view buttons, the general portraits, the mini-map and the
// camera limits).
#include <cstdio>
#include <string>

#include "army/Army.h"
#include "army/ArmyList.h"
#include "battle/BattleSceneParts.h"
#include "battle/DDModeBattle3D.h"
#include "battlefield/Battlefield.h"
#include "command/Division.h"
#include "command/DivList.h"
#include "dialogs/DDDlgLoading.h"
#include "engine2d/render/Renderer.h"
#include "engine2d/scene/DDCmdBtn.h"
#include "engine2d/scene/DDImageSet.h"
#include "engine2d/scene/DDSprite.h"
#include "engine2d/scene/RenderObj.h"
#include "engine2d/scene/TextBlock.h"
#include "engine3d/3DScrollScene.h"
#include "engine3d/Mesh.h"
#include "engine3d/MeshInst.h"
#include "foundation/containers/IntToStrMap.h"
#include "foundation/io/Log.h"
#include "foundation/strings/MyString.h"
#include "persons/Person.h"
#include "shell/FileDefs.h"
#include "shell/FontTables.h"
#include "shell/GameFlags.h"
#include "shell/OptionsInfo.h"
#include "shell/ScreenModes.h"

namespace {
// Portrait image sets and sprites.
constexpr int32_t kFriendPortraitSets = 143;
// This and the next two constants are sprite ids. A local portrait is 150 plus the division id, a
// friendly button 175 plus the slot index, and an enemy portrait 200 plus the division id. The
// bases lie 25 apart, so a number of 25 or more would run into the next range.
constexpr int32_t kLocalPortraits = 150;
constexpr int32_t kFriendButtons = 175;
constexpr int32_t kEnemyPortraits = 200;
constexpr int32_t kPortraitZ = 32667;
constexpr int32_t kCaptionFont = 30;

std::string InVariant(const char* pszRelative) { return FILE_AddVariantFolder(pszRelative); }

// The portrait path without its last four characters, with the ending in their place.
std::string PortraitVariant(const char* pszPortrait, const char* pszEnding) {
  // A null path counts as empty, and a path shorter than four characters is kept whole. For
  // example "a\\b.bmp" with the ending "Mini.bmp" becomes "a\\bMini.bmp".
  std::string s = pszPortrait ? pszPortrait : "";
  if (s.size() >= 4) s.resize(s.size() - 4);
  return s + pszEnding;
}

// A general slot's division that has a portrait: present, arriving, not one of the leaders'
// reserve slots 18 and 19.
CDivision* PortraitDivision(CArmy& army, int nSlot) {
  CDivision* d = army.FindDivision(nSlot, false);
  // The reserve test reads the division's own id, not nSlot. Callers get null for each of these
  // cases alike and still have to check for a general themselves.
  if (!d || d->m_nArrivalFrame == BATTLE_NEVER_ARRIVES || d->m_nDivID == 18 || d->m_nDivID == 19) return nullptr;
  return d;
}
}  // namespace

// The cast gives null both when there is no scene and when the scene is of another type, so the
// result must be checked before use.
C3DScrollScene* CDDModeBattle3D::GetScene3D() const { return dynamic_cast<C3DScrollScene*>(m_pScene); }

// The origin hangs on the right edge except in Irda, where it is fixed: a layout 1024 wide gives
// (645, 6). The order panels, the formation lists and the pause icon's height are all placed from
// this point.
CPoint2i CDDModeBattle3D::GetPanelOrigin() {
  if (GAME_IsIrda()) return CPoint2i(896, 644);
  return CPoint2i(GetLayoutSize().m_nCX - 379, 6);
}

void CDDModeBattle3D::GetMiniMapFileName(const char* pszBattlefieldName, std::string& strPath) {
  CMyString str;
  FILE_GetMinimapFileName(pszBattlefieldName, str);
  strPath = str.GetString();
}

void CDDModeBattle3D::CopyMaterialColours(CMaterial& target, const CMaterial& source) {
  BATTLE_CopyMaterialColours(target, source);
}

// Returns false when the 3D scene or the battlefield is missing, or when the mini-map cannot be
// made. Other pictures that fail to load are passed over. A false from the mini-map step leaves in
// the scene what was added before it.
bool CDDModeBattle3D::InitScene() {
  LogMessage(LOG_DETAIL, "CDDModeBattle3D::InitScene()\n");
  C3DScrollScene* pScene = GetScene3D();
  if (!pScene || !m_pBattlefield) return false;
  CBattlefieldInfo& info = m_pBattlefield->m_Info;
  const bool bIrda = GAME_IsIrda();
  const char* pszVariant = FILE_GetVariantFolder();

  // ---- background ----
  pScene->m_Camera.m_vTarget = CVector3f(0.0f, 0.0f, 0.0f);
  // The eye stands 1000 up and 1000 back along z, so it looks down at the origin at 45 degrees.
  // The up vector (0, 1, -1) is at right angles to that line of sight; changing the eye alone
  // would break this.
  pScene->m_Camera.m_vEye = CVector3f(0.0f, 1000.0f, 1000.0f);
  pScene->m_Camera.m_vUp = CVector3f(0.0f, 1.0f, -1.0f);
  // The returned terrain meshes are kept in a member for later use. Without an options object the
  // high-detail base texture is chosen.
  m_listSceneTerrainMeshes = BATTLE_BuildField(*pScene, info, pszVariant,
                                               !g_pOptions || g_pOptions->m_bHighDetailBaseTexture, !bIrda);

  // ---- interface ----
  const CSize2i screen = GetLayoutSize();
  const int H = screen.m_nCY;
  const int W = screen.m_nCX;
  const CPoint2i O = GetPanelOrigin();
  const EGameVariant v = GAME_GetVariant();
  const bool bPemra = v == EGameVariant::Pemra;
  (void)pScene->NewImageSet(InVariant(bPemra ? "images\\cmn\\cmn_unit_types.bmp" : "images\\cmn\\cmn_icon_DivType.bmp").c_str(),
                            839, 5, bPemra ? 4 : 5, nullptr, true);
  (void)pScene->NewImageSet(InVariant("images\\bttl\\interface\\bttl_icon_IfcBigRedX.bmp").c_str(), 832, 1, 1, nullptr, true);
  (void)pScene->NewImageSet(InVariant("images\\cmn\\cmn_icon_GoldRewardStar.bmp").c_str(), 840, 5, 1, nullptr, true);
  (void)pScene->NewImageSet(InVariant("images\\cmn\\cmn_icon_JobType.bmp").c_str(), 841, 1, 15, nullptr, true);
  // The panel picture sits at (896, 644), the same point GetPanelOrigin returns for Irda, so the
  // two places must be changed together. It is hidden while a replay plays.
  if (bIrda)
    if (CDDSprite* p = pScene->NewFixedSprite3(InVariant("images\\bttl\\interface\\bttl_icon_IfcVaroPanelRight.bmp").c_str(),
                                               20, 25, 1, 1, 896, 644, FIXED_SPRITE_Z, true))
      p->SetVisible(!IsReplayPlayback());

  // Nation flags of the local army.
  if (m_nLocalArmyID >= 0 && m_nLocalArmyID < ARMY_MAX_ARMIES) {
    // The range test above protects this array index; with no valid local army, no flag sprites
    // are made at all.
    const CArmyInfo& a = m_BattleInfo.m_aArmyInfo[m_nLocalArmyID];
    char szFlag[512], szMini[512], szLarge[512];
    // The flag number is padded to three digits, so flag 7 reads NationFlag007.bmp.
    std::snprintf(szFlag, sizeof szFlag, "%simages\\cmn\\nationflags\\cmn_btn_NationFlag%.3d.bmp", pszVariant,
                  a.mm_nNationFlagID);
    // A negative nation colour falls back to colour 0, so the name lookup is not given a negative
    // number.
    const char* pszColour = GAME_GetColourFileName(a.m_nNationColor < 0 ? 0 : a.m_nNationColor);
    std::snprintf(szMini, sizeof szMini, "%simages\\cmn\\nationflags\\cmn_btn_NationFlagBkgnd%sMini.bmp",
                  pszVariant, pszColour);
    std::snprintf(szLarge, sizeof szLarge, "%simages\\cmn\\nationflags\\cmn_btn_NationFlagBkgnd%s.bmp",
                  pszVariant, pszColour);
    // The rows form three pairs. Each pair shares one point, with the nation flag at z 25076 and
    // its colour background one step lower at 25075. The first two pairs follow the layout's
    // height, while the third stays at (360, 635).
    const struct {
      int32_t nSprite, nSet;
      const char* pszPath;
      int x, y, z;
    } flags[] = {{31, 24, szFlag, 262, H - 96, 25076}, {38, 28, szMini, 262, H - 96, 25075},
                 {28, 23, szFlag, 282, H - 56, 25076}, {34, 27, szLarge, 282, H - 56, 25075},
                 {1, 1, szMini, 360, 635, 25075},     {0, 0, szFlag, 360, 635, 25076}};
    for (const auto& f : flags) {
      // Sprite 1 is the fifth row, so progress 25 is reported part of the way through the flags.
      // The else branch reports the same step, which keeps the progress the same without a local
      // army.
      if (f.nSprite == 1) ShowProgress(25);
      if (CDDSprite* p = pScene->NewFixedSprite3(f.pszPath, f.nSet, f.nSprite, 1, 2, f.x, f.y, f.z, false))
        p->SetVisible(false);
    }
  } else {
    ShowProgress(25);
  }
  // Debug and status texts.
  const struct {
    // Texts 6 to 8 stand 125 pixels higher in Irda, at y 10, 25 and 40 in place of 135, 150 and
    // 165.
    int32_t nId;
    const char16_t* pszText;
    int x, y;
  } texts[] = {{5, u"FFx1", 10, 10},
               {6, u"", 800, bIrda ? 10 : 135},
               {7, u"", 800, bIrda ? 25 : 150},
               {8, u"", 800, bIrda ? 40 : 165},
               {37, u"", 5, 10},
               {38, u"Printing World Mode Debug Info to file", 300, 10},
               {39, u"Printing Battle Mode Debug Info to file", 300, 25}};
  for (const auto& t : texts)
    if (CTextBlock* p = pScene->NewTextBlock(t.nId, 0, t.pszText, CPoint2i(t.x, t.y))) p->m_dwFlags |= RF_HIDDEN;
  // Camera pitch slider and its knob.
  if (CDDSprite* p = pScene->NewFixedSprite3(InVariant("images\\bttl\\interface\\bttl_icon_ifcpitchslider.bmp").c_str(),
                                             31, 147, 1, 1, 849, 642, -1, false)) {
    p->SetVisible(false);
    // The knob is made only if the slider exists, because its z is read back from the slider and
    // raised by one to stay above it. Its place is an offset from the slider's corner, giving
    // (875, 715), so moving the slider means moving both.
    if (CDDSprite* k = pScene->NewFixedSprite3(InVariant("images\\bttl\\interface\\bttl_icon_ifcpitchsliderknob.bmp").c_str(),
                                               32, 148, 1, 1, 849 + 26, 642 + 73, p->m_nZ + 1, false))
      k->SetVisible(false);
  }
  // View buttons.
  const struct {
    int32_t nSprite, nSet;
    const char* pszFile;
    int x, y;
  } views[] = {{143, 33, "images\\bttl\\interface\\bttl_btn_IfcViewNorth.bmp", 79, 608},
               {144, 34, "images\\bttl\\interface\\bttl_btn_IfcViewSouth.bmp", 79, 750},
               {145, 35, "images\\bttl\\interface\\bttl_btn_IfcViewWest.bmp", 13, 675},
               {146, 36, "images\\bttl\\interface\\bttl_btn_IfcViewEast.bmp", 160, 675}};
  for (const auto& b : views) {
    CDDImageSet* pSet = pScene->NewImageSet(InVariant(b.pszFile).c_str(), b.nSet, 1, 2, nullptr, false);
    if (CDDCmdBtn* p = pSet ? pScene->NewCmb1(pSet, b.nSprite, b.x, b.y, -1) : nullptr) {
      // NewCmb1 is not told that the button is fixed, so the flag is added here, as it is for the
      // friendly army's buttons further down. The second flag marks the button as turning with the
      // view.
      p->m_dwFlags |= RF_FIXED | RF_ROTATES_WITH_VIEW;
      p->SetVisible(false);
    }
  }
  (void)InitArmyOrderPanel(O);
  (void)InitDivOrderPanel(O);
  // Interface image sets of the portraits' icons.
  const struct {
    // The big family icons 842 to 845 and the mini ones 846 to 849 follow the same order, so a
    // mini icon's id is the big one's plus 4: child is 844 and 848.
    int32_t nId;
    const char* pszFile;
    int nRows, nCols;
    bool bKey;
  } sets[] = {{837, "images\\cmn\\cmn_icon_MiniGoldRewardStar.bmp", 5, 1, true},
              {838, "images\\cmn\\cmn_icon_MiniJobType.bmp", 1, 15, true},
              {842, "images\\cmn\\cmn_icon_bigRuler.bmp", 1, 1, true},
              {843, "images\\cmn\\cmn_icon_bigSpouse.bmp", 1, 1, true},
              {844, "images\\cmn\\cmn_icon_bigChild.bmp", 1, 1, true},
              {845, "images\\cmn\\cmn_icon_bigOtherRoyalFamilyMember.bmp", 1, 1, true},
              {846, "images\\cmn\\cmn_icon_miniRuler.bmp", 1, 1, true},
              {847, "images\\cmn\\cmn_icon_miniSpouse.bmp", 1, 1, true},
              {848, "images\\cmn\\cmn_icon_miniChild.bmp", 1, 1, true},
              {849, "images\\cmn\\cmn_icon_miniOtherRoyalFamilyMember.bmp", 1, 1, true},
              {830, "images\\bttl\\interface\\bttl_icon_IfcMoraleStrengthBar.bmp", v == EGameVariant::Ulvo ? 20 : 29, 5, false},
              {831, "images\\bttl\\interface\\bttl_icon_IfcLittleRedX.bmp", 1, 1, true},
              {975, "images\\bttl\\interface\\bttl_icon_IfcFatigueBar.BMP", 29, 1, false}};
  for (const auto& s : sets)
    (void)pScene->NewImageSet(InVariant(s.pszFile).c_str(), s.nId, s.nRows, s.nCols, nullptr, s.bKey);
  // The position in this list fixes the image set ids: mini pictures start at 254 and big ones at
  // 262. "Attack" at index 2 gets 256 and 264. The two ranges touch, so a ninth name would run the
  // mini ids into the big ones.
  static const char* const kOrders[8] = {"Move", "Charge", "Attack", "StandGround",
                                         "Defense", "Regroup", "Retreat", "Formation"};
  for (int i = 0; i < 8; ++i)
    for (int big = 0; big < 2; ++big) {
      char szFile[256];
      std::snprintf(szFile, sizeof szFile, "images\\bttl\\interface\\bttl_btn_IfcDivOrders%s%s.bmp", kOrders[i],
                    big ? "Big" : "Mini");
      (void)pScene->NewImageSet(InVariant(szFile).c_str(), (big ? 262 : 254) + i, 1, 1, nullptr, true);
    }
  // The health bar has 20 steps either way, but Ulvo and Irda pictures stack them as rows while
  // the others set them side by side as columns.
  const bool bRowsHealth = v == EGameVariant::Ulvo || bIrda;
  (void)pScene->NewImageSet(InVariant("images\\bttl\\interface\\bttl_icon_IfcHealthBar.bmp").c_str(), 834,
                            bRowsHealth ? 20 : 1, bRowsHealth ? 1 : 20, nullptr, false);
  if (bIrda) {
    (void)pScene->NewImageSet(InVariant("images\\bttl\\interface\\bttl_icon_IfcMoraleStrengthPortraitFrame.bmp").c_str(),
                              833, 1, 1, nullptr, false);
    (void)pScene->NewImageSet(InVariant("images\\bttl\\interface\\bttl_icon_IfcHealthPortraitFrame.bmp").c_str(), 835,
                              1, 1, nullptr, false);
  }
  ShowProgress(30);

  // The local army's portrait row.
  if (CArmy* pLocal = GetLocalArmy()) {
    int x = 10;
    // The row is measured from the bottom edge: a layout 768 high puts it at y 630, or at 670 in
    // Irda.
    const int y = screen.m_nCY - (bIrda ? 98 : 138);
    int nEntries = 0;
    for (int s = 0; s < ARMY_GENERAL_SLOTS; ++s) {
      CDivision* d = PortraitDivision(*pLocal, s);
      if (!d || !d->m_pGeneral) continue;
      CPerson* pPerson = d->m_pGeneral;
      std::string portrait = pPerson->GetPortraitFileName();
      if (bIrda) portrait = PortraitVariant(portrait.c_str(), "Bttl.bmp");
      // The set id comes from the general's plain portrait name even when Irda loads the "Bttl"
      // picture, so the index does not depend on the variant's file ending.
      const int32_t nSet = BATTLE_PORTRAIT_SETS + GetPortraitIndex(pPerson->GetPortraitFileName());
      CDDImageSet* pSet = pScene->GetImageSet(nSet);
      // A set already in the scene under this id is used again instead of being loaded twice.
      if (!pSet) pSet = pScene->NewImageSet(portrait.c_str(), nSet, 1, 1, nullptr, false);
      CDDSprite* pSprite = pSet ? pScene->NewFixedSpriteWithCaption(pSet, kLocalPortraits + d->m_nDivID,
                                                                    pPerson->GetShortDisplayName(), kCaptionFont,
                                                                    x, y, kPortraitZ)
                                : nullptr;
      if (pSprite) {
        if (CTextBlock* pCaption = pSprite->GetCaption()) {
          pCaption->m_nX = 4;
          pCaption->m_nY = bIrda ? 63 : 81;
        }
        d->m_pOwnerSprite = pSprite;
        // Ids 0 to 11 match the panel's twelve places; a division above that gets its sprite but
        // starts hidden.
        if (d->m_nDivID > 11) pSprite->SetVisible(false);
        RefreshIconsOnPanelPortrait(pSprite, d->m_nDivID, pPerson, true, m_nLocalArmyID, false);
      }
      // The panel holds twelve places; a further division (only a reserve slot can be one) keeps
      // its portrait but takes no place.
      if (nEntries < 12)
        m_anPanelDivNumbers[nEntries++] = d->m_nDivID;
      else
        LogMessage(LOG_WARNING, "CDDModeBattle3D::InitScene - no panel place for division %d\n", d->m_nDivID);
      // The step is taken even if the sprite failed or is hidden, so one missing picture does not
      // shift the later portraits. The third division to get here stands at 10 + 2 * 84 = 178.
      x += bIrda ? 74 : 84;
    }
  }
  // The friendly army's mini portraits.
  if (CArmy* pFriend = m_nFriendArmyID >= 0 ? FindArmy(m_nFriendArmyID) : nullptr) {
    int k = 0;
    for (int s = 0; s < ARMY_GENERAL_SLOTS; ++s) {
      CDivision* d = PortraitDivision(*pFriend, s);
      if (!d || !d->m_pGeneral) continue;
      const char* pszPortrait = d->m_pGeneral->GetPortraitFileName();
      // The mini pictures have an id base of their own, because they are cut into two columns for
      // buttons, unlike the single-picture sets of the local and enemy portraits.
      const int32_t nSet = kFriendPortraitSets + GetPortraitIndex(pszPortrait);
      if (!pScene->GetImageSet(nSet))
        (void)pScene->NewImageSet(PortraitVariant(pszPortrait, "Mini.bmp").c_str(), nSet, 1, 2, nullptr, false);
      CDDImageSet* pSet = pScene->GetImageSet(nSet);
      // Six buttons fill a row before the next one starts. With k = 7 the column and row are both
      // 1, which gives (508, 693).
      CDDCmdBtn* pButton = pSet ? pScene->NewCmb1(pSet, kFriendButtons + s, 464 + 44 * (k % 6), 644 + 49 * (k / 6), -1)
                                : nullptr;
      // The place is counted before the button is checked, so a failed button leaves a gap and the
      // others keep their positions.
      ++k;
      if (!pButton) continue;
      pButton->m_dwFlags |= RF_FIXED;
      if (d->m_nDivID > 11) pButton->SetVisible(false);
      d->m_pStatusSprite1 = pButton;
      // The icons are refreshed on the sprite found again by its id, which is built from the slot
      // s here, not from the division id as in the other two portrait groups.
      RefreshIconsOnPanelPortrait(pScene->GetSprite(kFriendButtons + s), d->m_nDivID, d->m_pGeneral, false,
                                  m_nFriendArmyID, false);
    }
  }
  // The enemies' medium portraits, hidden until asked for.
  if (!bIrda)
    if (CArmy* pLocal = GetLocalArmy())
      for (CArmy* pArmy : m_pBattlefield->m_Armies.m_lstArmies) {
        // Only armies in relation 3 to the local army pass, so the local army and the friendly one
        // get no second set of portraits here.
        if (pArmy == pLocal || pLocal->GetRelation(pArmy->m_nArmyID) != 3) continue;
        for (int s = 0; s < ARMY_GENERAL_SLOTS; ++s) {
          CDivision* d = PortraitDivision(*pArmy, s);
          if (!d || !d->m_pGeneral) continue;
          const char* pszPortrait = d->m_pGeneral->GetPortraitFileName();
          const int32_t nSet = BATTLE_PORTRAIT_SETS + GetPortraitIndex(pszPortrait);
          if (!pScene->GetImageSet(nSet))
            (void)pScene->NewImageSet(PortraitVariant(pszPortrait, "Medium.bmp").c_str(), nSet, 1, 1, nullptr, false);
          CDDSprite* pSprite = pScene->NewFixedSpriteWithCaption(pScene->GetImageSet(nSet), kEnemyPortraits + d->m_nDivID,
                                                                 d->m_pGeneral->GetShortDisplayName(), kCaptionFont,
                                                                 0, 0, kPortraitZ);
          if (!pSprite) continue;
          if (CTextBlock* pCaption = pSprite->GetCaption()) {
            pCaption->m_nX = 4;
            pCaption->m_nY = 63;
          }
          d->m_pOwnerSprite = pSprite;
          pSprite->SetVisible(false);
          // The position is set after creation because it needs the sprite's width: a portrait 100
          // wide on a 1024 layout goes to x 899. Every enemy portrait is put against this same
          // corner.
          pSprite->SetPosition(W - pSprite->m_nWidth - 25, 25, false);
        }
      }

  // The mini-map with its frame.
  std::string strMiniMap;
  GetMiniMapFileName(m_BattleInfo.m_strBattlefieldName.GetString(), strMiniMap);
  const CRect2i rcMiniMap(40, 40, 160, 160);
  // The frame starts outside the map's own corner at (40, 40): by 5 pixels in Irda, and by 68 and
  // 67 in the other variants. Moving the map rectangle means moving this point as well.
  const CPoint2i ptFrame = bIrda ? CPoint2i(35, 35) : CPoint2i(-28, -27);
  if (CDDSprite* p = pScene->NewFixedSprite3(InVariant("images\\bttl\\interface\\bttl_icon_IfcMiniMapFrame.bmp").c_str(),
                                             245, 303, 1, 1, ptFrame.m_nX, ptFrame.m_nY, -1, false))
    p->m_dwFlags |= RF_ROTATES_WITH_VIEW;
  // This is the one picture whose failure ends the set-up. The weather and wind indicators, the
  // zoom limits and the formation lists below are then not reached.
  if (!pScene->SetMiniMap(strMiniMap.c_str(), "", 244, -1, 302, -1, 0, 0, rcMiniMap)) {
    LogMessage(LOG_ERROR, "CDDModeBattle3D::InitScene() - Error creating mini map\n");
    return false;
  }
  InitWeatherIndicator();
  InitWindIndicator();

  m_nRolledOverItem = 0;
  pScene->SetCameraMode(false);
  // The limits are copied from the scene before the start zoom is worked out, since that sum reads
  // the members and not the scene.
  m_fMaxZoomLevel = pScene->m_fZoomMax;
  m_fMinZoomLevel = pScene->m_fZoomMin;
  m_fMaxPitch = pScene->m_fTiltMax;
  m_fMinPitch = pScene->m_fTiltMin;
  // The battle opens a tenth of the way from the minimum zoom to the maximum, cut to a whole
  // number: limits of 100 and 600 give 150.
  pScene->SetZoom(static_cast<int32_t>(m_fMinZoomLevel + (m_fMaxZoomLevel - m_fMinZoomLevel) / 10.0f), true);
  // The network battle's pause icon.
  if (CDDImageSet* pSet = pScene->NewImageSet("Brask\\images\\bttl\\bttl_icon_paused_multiplay_game.bmp", 2, 1, 1,
                                              nullptr, true))
    if (CDDSprite* p = pScene->NewSprite2(pSet, 2, 0, 0, 1000000)) {
      // The icon is made in single battles too and starts hidden, so code that shows it need not
      // create it first.
      p->SetPosition(W - 50, O.m_nY - 60, false);
      p->SetVisible(false);
    }
  if (IsMultiplayerBattle()) {
    CTextBlock* pInput = pScene->NewTextBlock(36, m_nChatFontId, u"", CPoint2i(5, 0));
    CTextBlock* pCaret = pScene->NewTextBlock(35, m_nChatFontId, u"_", CPoint2i(5, 0));
    // The input line and its caret start hidden at the same point. Their z of 32767 puts them 100
    // above the portraits. Either may be null if its creation failed.
    for (CTextBlock* p : {pInput, pCaret})
      if (p) {
        p->m_dwFlags |= RF_HIDDEN;
        p->m_nZ = 32767;
      }
  }
  InitFormationLists(O);
  // The remembered on or off state is applied last, once the mini-map and its frame exist.
  ShowMiniMap(m_bMiniMapShown);
  ShowProgress(35);
  return true;
}
