// The campaign screen's set-up: the scrolling map scene under the interface bar, the campaign of
// the entry with its map data, the image sets and sprites of castles and armies, the date area,
// the start of play, and the hexagon grid over the Brask and Pemra maps.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "campaign/CampaignData.h"
#include "campaign/Castle.h"
#include "foundation/path/PathMapInformation.h"
#include "persons/Territory.h"
#include "campaigndlg/DlgHelp.h"
#include "engine2d/image/MyImage.h"
#include "engine2d/render/Renderer.h"
#include "engine2d/scene/DDBkgnd.h"
#include "engine2d/scene/DDImageSet.h"
#include "engine2d/scene/DDScrollScene.h"
#include "engine2d/scene/DDSprite.h"
#include "dialogs/DialogParts.h"
#include "engine2d/scene/TextBlock.h"
#include "foundation/io/FileStream.h"
#include "foundation/io/Log.h"
#include "foundation/math/RandStream.h"
#include "nations/EventRecord.h"
#include "nations/Nation.h"
#include "nations/WorldArmy.h"
#include "nations/WrldInfluenceMap.h"
#include "platform/Clock.h"
#include "campaign/TroopLimits.h"
#include "units/records/UnitsDefine.h"
#include "shell/CursorStyles.h"
#include "shell/FileDefs.h"
#include "shell/FontTables.h"
#include "shell/GameFlags.h"
#include "shell/OptionsInfo.h"
#include "shell/SoundX.h"
#include "worldmap/DDModeWrld.h"
#include "worldmap/DDModeWrldLookIds.h"
#include "worldmap/DDModeWrldPanelIds.h"
#include "campaignturn/WrldMapLoader.h"

namespace {

constexpr const char* kBackground = "images\\wrld\\CampaignLong\\wrld_bkgnd_big.bmp";
constexpr const char* kNewCampaignCue = "sound\\cmn\\Music\\debrief_tctc_bkgnd_track1.wav";
constexpr const char* kColourTable = "data\\cmn\\cmn_data_PurpleToAll18.cdb";
constexpr int32_t kFileMiniMap = 2331;
// A magenta pixel of the Brask path-map picture marks a territory; its flag and path search.
constexpr uint32_t kTerritoryPixel = 0xFF00FF;
constexpr uint32_t kTerritoryOfMap = 8;
constexpr int kTerritoryPathSteps = 500;
constexpr int32_t kFileMiniMapFrame = 2842;
// The interface bar below the map.
constexpr int32_t kInterfaceBarHeight = 155;
constexpr int32_t kMiniMapFrameX = 0;
constexpr int32_t kMiniMapFrameY = 577;
constexpr int32_t kSetMiniMap = 2331;
constexpr int32_t kSetMiniMapFrame = 2842;
// Culture numbers of the army symbols: Brask has only the ninth.
constexpr int32_t kBraskCulture = 9;
constexpr int32_t kClanColours = 18;
// Depths of the interface.
constexpr int32_t kZInterface = 32666;
constexpr int32_t kZStatusIcon = 32665;
constexpr int32_t kZCastleDot = 25874;
const CPoint2i kGameStatusIcon{WRLD_GAME_STATUS_X, WRLD_GAME_STATUS_Y};
// Bases of an army's sprite ids (plus the army's id), 10,000 or more apart: army ids stay below.
constexpr int32_t kArmyIds = 10000;
constexpr int32_t kArmySymbol = 192;
constexpr int32_t kArmyStatus = 10193;
constexpr int32_t kArmyBanner = 20194;
constexpr int32_t kArmyShip = 30233;
constexpr int32_t kArmyShipStatus = 40234;
constexpr int32_t kArmyFleet = 50235;
constexpr int32_t kArmyStackBar = 60270;
constexpr int32_t kArmyOrderMarker = 70271;
constexpr int32_t kArmyMarker = 80274;
constexpr int32_t kArmyMoraleUpper = WRLD_SPRITE_MORALE_UPPER;
constexpr int32_t kArmyMoraleLower = WRLD_SPRITE_MORALE_LOWER;
constexpr int32_t kArmyMonkUpper = WRLD_SPRITE_MONK_UPPER;
constexpr int32_t kArmyMonkLower = WRLD_SPRITE_MONK_LOWER;
// The rings of an own, allied, neutral and enemy army; in Irda each has a lower layer 10,001 on.
constexpr int32_t kArmyRingFirst = 1694490;
constexpr int32_t kArmyRingOwn = kArmyRingFirst;
constexpr int32_t kArmyRingAllied = kArmyRingFirst + 20002;
constexpr int32_t kArmyRingNeutral = kArmyRingFirst + 40004;
constexpr int32_t kArmyRingEnemy = kArmyRingFirst + 60006;
constexpr int32_t kArmyIndicator = 1774499;
constexpr int32_t kArmySupplyIcon = 1784584;
constexpr int32_t kZArmy = 18483;
constexpr int32_t kZArmyMarker = 25875;
constexpr int32_t kZArmyBadges = 19283;
// The banner and the status of an army stand just over its symbol (depths counted from the
// symbol's): a field child's default depth, its y + 16383 added to its parent's, would reach past
// the field's layer and draw them over the panels fixed above the map.
constexpr int32_t kZOverSymbol = 1;
constexpr uint32_t kArmyLoopStepMs = 150;
// Influence cell types of the sea.
constexpr int kFirstSeaType = 60;
constexpr int kLastSeaType = 64;
// The ships' unit type, whose value and troop limit measure a fleet's strength.
constexpr int kShipUnitType = 8;
// Image sets of the armies (+ clan colour unless said otherwise).
constexpr int32_t kSetArmyBanner = 2414;  // + nation id
constexpr int32_t kSetShip = 2376;
constexpr int32_t kSetNationalShip = 2395;
constexpr int32_t kSetFleet = 2478;
constexpr int32_t kSetMoraleUpper = 203195;
constexpr int32_t kSetMoraleLower = 203196;
constexpr int32_t kSetMonkUpper = 203283;
constexpr int32_t kSetMonkLower = 203284;
constexpr int32_t kSetArmyRingFirst = 203203;  // own, allied, neutral, enemy: every second id
constexpr int32_t kSetArmyIndicator = 203291;
constexpr int32_t kSetArmySupply = 203292;
// The flag backgrounds' four image sets per clan colour.
constexpr int32_t kSetFlagBackgrounds[] = {2537, 2620, 2703, 2786};

// The culture whose army symbols the variant always has: Brask the ninth, Pemra and Ozul the sixth.
int32_t VariantCulture() {
  switch (GAME_GetVariant()) {
    case EGameVariant::Brask: return kBraskCulture;
    case EGameVariant::Pemra:
    case EGameVariant::Ozul: return 6;
    default: return 1;
  }
}

// The map music: one of the variant's pieces, looped; Irda and Ulvo share the last row, whose
// files lie outside the variant folders.
struct MapMusic {
  EGameVariant eVariant;
  int nCount;
  const char* apszFiles[4];
};
const MapMusic kMapMusic[] = {
    {EGameVariant::Pemra, 3,
     {"sound\\cmn\\music\\bttl_bkgnd_track4.wav", "sound\\cmn\\music\\bttl_bkgnd_track7.wav",
      "sound\\cmn\\music\\bttl_bkgnd_track8.wav", nullptr}},
    {EGameVariant::Brask, 3,
     {"sound\\cmn\\music\\wrld2_bkgnd_track1.wav", "sound\\cmn\\music\\wrld_bkgnd_track5.wav",
      "sound\\cmn\\music\\bttl_bkgnd_track4.wav", nullptr}},
    {EGameVariant::Ozul, 3,
     {"sound\\cmn\\music\\bttl_bkgnd_track4.wav", "sound\\cmn\\music\\bttl_bkgnd_track7.wav",
      "sound\\cmn\\music\\bttl_bkgnd_track8.wav", nullptr}},
    {EGameVariant::Irda, 4,
     {"sound\\cmn\\music\\track3.wav", "sound\\cmn\\music\\track5.wav",
      "sound\\cmn\\music\\BBeast2.wav", "sound\\cmn\\music\\BRak@2.wav"}},
};
constexpr int kSoundLooped = 1;
// The ten territories every new campaign but a Brask one starts with, and their flag.
constexpr int32_t kFixedTerritoryPoints[10][2] = {{1598, 3558}, {2078, 4160}, {2155, 3918},
                                                  {2437, 3358}, {4659, 3078}, {4533, 3240},
                                                  {4956, 3076}, {5318, 3638}, {6290, 3238},
                                                  {6640, 2959}};
constexpr uint32_t kFixedTerritoryFlag = 4;
// The map territories of a new Pemra campaign, in creation order.
constexpr int32_t kPemraTerritoryPoints[25][2] = {
    {1200, 5995}, {1139, 4761}, {2754, 3798}, {2642, 3038},  {2963, 3257}, {2990, 3060},
    {3475, 3962}, {3630, 3302}, {5490, 5220}, {5940, 5041},  {7230, 5220}, {7377, 2965},
    {7530, 5500}, {7615, 3600}, {7950, 2700}, {8940, 2797},  {9238, 3077}, {9238, 3841},
    {10140, 4713}, {10590, 3900}, {11461, 5154}, {10801, 1761}, {9053, 880}, {8936, 1601},
    {7830, 2100}};

std::string VariantPath(const char* pszRelative) { return FILE_AddVariantFolder(pszRelative); }

// The castle's picture of the variant's table: one picture per castle number, five size columns.
std::string CityImageFileName(int32_t nCastle) {
  char sz[96];
  std::snprintf(sz, sizeof sz, "images\\wrld\\wrld_icon_City%02d.bmp", nCastle < 0 ? 0 : nCastle);
  return VariantPath(sz);
}

}  // namespace

CDDScrollScene* CDDModeWrld::GetScrollScene() const {
  return m_pScene && m_pScene->m_nType == SCENE_TYPE_SCROLL ? static_cast<CDDScrollScene*>(m_pScene)
                                                            : nullptr;
}

int32_t CDDModeWrld::GetCastleSizeClass(int32_t nPopulation) {
  // The thresholds compare the population as an unsigned count, so a negative one is the largest.
  if (nPopulation < 0) return 4;
  if (nPopulation < 25000) return 0;
  if (nPopulation < 50000) return 1;
  if (nPopulation < 80000) return 2;
  if (nPopulation < 150000) return 3;
  return 4;
}

HRESULT CDDModeWrld::Init() {
  const int32_t nKind = m_worldinfo.m_eEntryKind;
  if (nKind == WORLD_ENTRY_NEW_CAMPAIGN) PlayNewCampaignCue();
  GAME_SetCursorStyle(CURSOR_STYLE_WAIT, true);
  auto popCursor = [] {
    if (g_pRenderer) g_pRenderer->PopCursor();
    GAME_SetCursorStyle(0, false);
  };
  auto* pScene = new CDDScrollScene;
  m_pScene = pScene;
  CRect2i rcView(0, 0, 1024, 768);
  if (g_pRenderer) rcView = CRect2i(0, 0, g_pRenderer->m_nWidth, g_pRenderer->m_nHeight);
  rcView.m_nBottom -= kInterfaceBarHeight;
  m_nMapWidth = 0;
  LogMessage(LOG_PROGRESS, "CDDModeWrld::Init() - Creating New Bkgnd\n");
  const std::string strBackground = VariantPath(kBackground);
  CDDBkgnd* pBackground =
      pScene->NewBackground(strBackground.c_str(), &rcView, (rcView.m_nRight - rcView.m_nLeft) * 3, IMGFMT_BGR24);
  if (!pBackground) {
    LogMessage(LOG_PROGRESS, "CDDModeWrld::Init() - Failed Creating New Bkgnd\n");
    popCursor();
    return E_FAIL;
  }
  LogMessage(LOG_PROGRESS, "CDDModeWrld::Init() - Done Creating New Bkgnd\n");
  m_nMapWidth = pBackground->GetWidth();
  m_nMapHeight = pBackground->GetHeight();
  const CPoint2i ptMiniMap =
      GAME_GetVariant() == EGameVariant::Brask && !(g_dwGameFlags & GAMEFLAG_PEMRA) ? CPoint2i(45, 587)
                                                                                   : CPoint2i(47, 583);
  const CPoint2i size = GetMiniMapSize();
  const CRect2i rcMiniMap(ptMiniMap.m_nX, ptMiniMap.m_nY, ptMiniMap.m_nX + size.m_nX,
                          ptMiniMap.m_nY + size.m_nY);
  const std::string strMiniMap = FILE_GetFileName(kFileMiniMap);
  const std::string strFrame = FILE_GetFileName(kFileMiniMapFrame);
  pScene->NewMiniMap(strMiniMap.c_str(), strFrame.c_str(), kSetMiniMap, kSetMiniMapFrame,
                     WRLD_SPRITE_MINIMAP, WRLD_SPRITE_MINIMAP_FRAME, kMiniMapFrameX, kMiniMapFrameY, &rcMiniMap);

  InitData();
  if (!m_pCampaignData) {
    LogMessage(LOG_ERROR, "CDDModeWrld::Init() - no campaign to play\n");
    popCursor();
    return E_FAIL;
  }
  CCampaignData& c = *m_pCampaignData;
  CNation* pPlayer = nullptr;
  for (CNation* pNation : c.m_nationList.m_lstNations)
    if (pNation && pNation->m_nID == c.m_nPlayerNationID) pPlayer = pNation;
  if (pPlayer) {
    m_pSelectedCastle = pPlayer->GetCapital();
    m_nSelectedCastleID = m_pSelectedCastle ? m_pSelectedCastle->m_nID : -1;
  }
  LogMessage(LOG_PROGRESS, "CDDModeWrld::Init() - Start InitImageSets()\n");
  InitImageSets();
  LogMessage(LOG_PROGRESS, "CDDModeWrld::Init() - End InitImageSets()\n");
  StartClouds(nKind == WORLD_ENTRY_NEW_CAMPAIGN);
  LogMessage(LOG_PROGRESS, "CDDModeWrld::Init() - Start InitSprites()\n");
  InitSprites();
  LogMessage(LOG_PROGRESS, "CDDModeWrld::Init() - End InitSprites()\n");
  // The castle browsing buttons are for a nation of more than one castle.
  int nOwnCastles = 0;
  for (const CCastle* pCastle : c.m_castleList.m_lstCastles)
    if (pPlayer && pCastle && !pCastle->IsSpecialCastle() && pCastle->GetNationID() == pPlayer->m_nID)
      ++nOwnCastles;
  ShowCastleShiftButtons(nOwnCastles > 1);
  LogMessage(LOG_PROGRESS, "CDDModeWrld::Init() - Start InitSound()\n");
  InitSound();
  LogMessage(LOG_PROGRESS, "CDDModeWrld::Init() - End InitSound()\n");
  LogMessage(LOG_PROGRESS, "CDDModeWrld::Init() - Start InitEventSystem()\n");
  InitEventSystem();
  LogMessage(LOG_PROGRESS, "CDDModeWrld::Init() - End InitEventSystem()\n");
  // A player nation without capital leaves the view where it is.
  if (const CCastle* pCapital = pPlayer ? c.m_castleList.FindCapitalOfNation(pPlayer) : nullptr)
    m_ptTurnViewCentre = pCapital->m_ptPosition;
  else
    m_ptTurnViewCentre = pScene->GetView().GetCentre();

  if (nKind == WORLD_ENTRY_NEW_CAMPAIGN) {
    m_bCampaignStartFade = true;
    if (!m_turn.m_bAutoPlay && g_pOptions && !g_pOptions->m_abHelpShown[WRLD_HELP_SHOWN_INDEX]) {
      m_pendingDialogs.AddTail(new CDlgHelp(WRLD_HELP_CONTEXT, true));
      // The flag stays set for this run even when the file cannot be written.
      g_pOptions->m_abHelpShown[WRLD_HELP_SHOWN_INDEX] = true;
      if (!GAME_WriteOptionsFile(*g_pOptions))
        LogMessage(LOG_ERROR, "CDDModeWrld::Init() - the options file could not be written\n");
    }
    c.RecordInitialNationStatistics();
    // The persons of a campaign fresh from the start list are fitted to the variant's start
    // rules once, before anybody acts; a saved or returning campaign has had this already.
    c.SetUpCampaignStart(1, 1);
    // Pemra and Brask campaigns start with some finished facilities in every castle.
    if (GAME_GetVariant() == EGameVariant::Pemra || GAME_GetVariant() == EGameVariant::Brask)
      PlaceInitialFacilities(false);
    m_turn.AI_Main(true);
    m_turn.StartPlayersTurn(true, true);
  } else {
    if (nKind == WORLD_ENTRY_BATTLE_RETURN) {
      LogMessage(LOG_PROGRESS, "CDDModeWrld::Init() - Handling Battle Results()\n");
      ApplyBattleOutcome();
      LogMessage(LOG_PROGRESS, "CDDModeWrld::Init() - Done Handling Battle Results()\n");
    }
    ResumePlay();
  }
  c.DataLooksGood();
  if (g_dwGameFlags & WRLD_GAMEFLAG_MAP_PROJECTION) CreateHexGridOverlay();
  if (m_pSelectedCastle) {
    ShowCastlePolicy(*m_pSelectedCastle);
    RefreshCastleInfoPanel(m_pSelectedCastle);
    ShowCastleInfoTitle(*m_pSelectedCastle);
  }
  popCursor();
  return 0;
}

void CDDModeWrld::ResumePlay() {
  CCampaignData& c = *m_pCampaignData;
  for (CCastle* pCastle : c.m_castleList.m_lstCastles)
    if (pCastle && !pCastle->IsSpecialCastle()) pCastle->UpdateHostileArmyFlag();
  UpdateCastleMarkers(nullptr);
  if (c.m_bTurnBrokenByBattle) {
    // The battle broke into the computer's turn, which goes on frame by frame from the nation
    // and the army where it stopped, once the battle's report has been seen.
    LogMessage(LOG_PROGRESS, "CDDModeWrld::Init() - the computer's turn goes on after the battle\n");
    c.m_bTurnBrokenByBattle = false;
    m_turn.m_bComputerTurn = true;
    UpdateGameMenuTexts();
  } else if (c.m_nCurrentNationID == c.m_nPlayerNationID && !m_turn.m_bAutoPlay) {
    LogMessage(LOG_PROGRESS,
               "CDDModeWrld::Init() - Active Clan is Player clan. Start StartPlayersTurn(false)\n");
    m_bCampaignStartFade = true;
    m_turn.StartPlayersTurn(false, true);
    LogMessage(LOG_PROGRESS,
               "CDDModeWrld::Init() - Active Clan is Player clan.End StartPlayersTurn(false)\n");
  } else {
    LogMessage(LOG_PROGRESS, "CDDModeWrld::Init() - Active Clan is AI clan. Process End Turn()\n");
    m_turn.m_bComputerTurn = true;
    m_ptTurnViewCentre = GetScrollScene()->GetView().GetCentre();
    // The computer's turns of the loaded game end before the first frame.
    m_turn.FinishComputerTurns();
    UpdateGameMenuTexts();
    LogMessage(LOG_PROGRESS,
               "CDDModeWrld::Init() - Active Clan is AI clan. Done Process End Turn()\n");
  }
}

void CDDModeWrld::ShowLoadingText(const char* pszStdKey) {
  constexpr int32_t kLoadingTextID = 0;
  CDDScrollScene* pScene = GetScrollScene();
  if (!pScene) return;
  if (!pszStdKey) {
    pScene->DeleteTextBlock(kLoadingTextID, true);
    return;
  }
  std::string key = pszStdKey;
  if (GAME_GetVariant() == EGameVariant::Irda && key.rfind("LOCALTEXT_STD_", 0) == 0)
    key = "LOCALTEXT_Irda_" + key.substr(14);
  const CTextBlock* pTemplate = DLG_GetTextBlockByTag(key.c_str());
  if (!pTemplate) return;
  CTextBlock* pText = pScene->GetTextBlock(kLoadingTextID);
  if (!pText) pText = pScene->NewTextBlockLike(kLoadingTextID, pTemplate, CPoint2i(20, 20));
  if (!pText) return;
  pText->SetText(pTemplate->GetText());
  pText->m_nZ = 32667;
  if (g_pRenderer) (void)g_pRenderer->DrawScene(pScene);
}

void CDDModeWrld::InitData() {
  LogMessage(LOG_PROGRESS, "CDDModeWrld::InitData() - Start Function\n");
  const int32_t nKind = m_worldinfo.m_eEntryKind;
  LogMessage(LOG_PROGRESS, "CDDModeWrld::InitData() - Display Loading Campaign Data Msg.\n");
  ShowLoadingText("LOCALTEXT_STD_WRLD_LOADING_TXT_CAMPAIGN_DATA");
  LogMessage(LOG_PROGRESS, "CDDModeWrld::InitData() - Done Display Loading Campaign Data Msg.\n");
  {
    CFileStream fs;
    const std::string strTable = VariantPath(kColourTable);
    LogMessage(LOG_PROGRESS,
               "CDDModeWrld::InitData() - Opening and Reading cmn_data_PurpleToAll18.cdb\n");
    if (!fs.Open(strTable.c_str(), "rb") || !m_colorConversionDB.Read(fs))
      LogMessage(LOG_ERROR, "CDDModeWrld::InitData() - no colour table %s\n", strTable.c_str());
    LogMessage(LOG_PROGRESS,
               "CDDModeWrld::InitData() - Done Opening and Reading cmn_data_PurpleToAll18.cdb\n");
  }
  InitCampaignData();
  const bool bBuildMapData = nKind != WORLD_ENTRY_BATTLE_RETURN && nKind != WORLD_ENTRY_CONTINUED;
  RecomputeClanBaseColorMap();
  if (!m_pCampaignData) return;
  CCampaignData& c = *m_pCampaignData;
  if (bBuildMapData) {
    delete m_pMapLoader;
    m_pMapLoader = new CWrldMapLoader(m_pCampaignData);
    m_pMapLoader->LoadMapData([this](const char* pszKey) { ShowLoadingText(pszKey); });
    for (CCastle* pCastle : c.m_castleList.m_lstCastles) {
      if (!pCastle || pCastle->IsSpecialCastle()) continue;
      pCastle->m_resource.m_nPopulation = std::max(pCastle->m_resource.m_nPopulation, 1);
    }
    c.ClearArmiesByCell();
    for (CWorldArmy* pArmy : c.m_worldArmyList.m_lstArmies)
      if (pArmy) c.AddArmyToCell(pArmy, -1);
    // Every castle feeds the armies it holds from its own stores before the first turn is shown.
    for (CCastle* pCastle : c.m_castleList.m_lstCastles)
      if (pCastle) pCastle->ShareSuppliesAmongArmies();
    LogMessage(LOG_PROGRESS, "CDDModeWrld::InitData() - Done UpdateAllArmySupplyAmounts\n");
    if (nKind == WORLD_ENTRY_NEW_CAMPAIGN) {
      if (GAME_GetVariant() != EGameVariant::Brask) AddFixedTerritories();
      BuildTerritories();
      LogMessage(LOG_PROGRESS, "CDDModeWrld::InitData() - Done BuildTerritories\n");
    }
  }
  LogMessage(LOG_PROGRESS, "CDDModeWrld::InitData() - Display Loading Sprites Msg.\n");
  ShowLoadingText("LOCALTEXT_STD_WRLD_LOADING_TXT_IMGSP");
  LogMessage(LOG_PROGRESS, "CDDModeWrld::InitData() - Done Display Loading Sprites Msg.\n");
  ShowLoadingText(nullptr);
  LogMessage(LOG_PROGRESS, "CDDModeWrld::InitData() - End Function\n");
}

void CDDModeWrld::BuildTerritories() {
  if (!m_pCampaignData) return;
  CCampaignData& c = *m_pCampaignData;
  const EGameVariant v = GAME_GetVariant();
  if (v == EGameVariant::Ozul) {
    // The map territories go to the nearest castle of their nation (of any nation when they have
    // none, which then becomes theirs).
    for (CTerritory* pTerritory : c.m_territoryList.m_lstTerritories) {
      if (!pTerritory || !(pTerritory->m_dwKindFlags & kTerritoryOfMap)) continue;
      const int32_t nNation = pTerritory->m_nNationID;
      CCastle* pBest = FindNearestCastleByMoveCost(pTerritory->m_ptLocation, nNation);
      if (!pBest) continue;
      if (nNation < 0) pTerritory->m_nNationID = pBest->GetNationID();
      if (pBest->m_nID != pTerritory->m_nCastleID) {
        if (CCastle* pOld = c.m_castleList.FindByID(pTerritory->m_nCastleID))
          pOld->m_listFacilities.m_lstTerritories.remove(pTerritory);
        pBest->m_listFacilities.AddUnique(pTerritory);
        pTerritory->m_nCastleID = pBest->m_nID;
      }
      FindTerritoryPath(*pTerritory, *pBest);
    }
    return;
  }
  if (v == EGameVariant::Pemra) {
    for (const auto& pt : kPemraTerritoryPoints) CreateMapTerritory(CPoint2i(pt[0], pt[1]));
    return;
  }
  if (v != EGameVariant::Brask) return;
  CMyImage image;
  if (FAILED(image.Load(FILE_GetFileName(WRLD_FILE_PATH_MAP).c_str(), false))) return;
  for (int y = 0; y < image.m_nHeight; ++y)
    for (int x = 0; x < image.m_nWidth; ++x)
      if ((image.GetPixelColor(x, y) & 0xFFFFFF) == kTerritoryPixel)
        CreateMapTerritory(CPoint2i(x * CAMPAIGN_CELL_WIDTH + CAMPAIGN_CELL_WIDTH / 2,
                                    y * CAMPAIGN_CELL_HEIGHT + CAMPAIGN_CELL_HEIGHT / 2));
}

void CDDModeWrld::CreateMapTerritory(const CPoint2i& pt) {
  CCampaignData& c = *m_pCampaignData;
  CTerritory* pTerritory = c.CreateTerritory(-1);
  if (!pTerritory) return;
  pTerritory->m_dwKindFlags |= kTerritoryOfMap;
  const CPathMapInformation& map = c.m_landPathMap;
  pTerritory->m_ptLocation = map.CellCentre(map.PointToCell(pt));
  CCastle* pBest = FindNearestCastleByMoveCost(pTerritory->m_ptLocation, -1);
  if (!pBest) return;
  pTerritory->m_nCastleID = pBest->m_nID;
  pTerritory->m_nNationID = pBest->GetNationID();
  // The castle's territory list also holds its building blocks; those are told apart by their
  // own kind bit, so a map territory never counts as a facility or takes a building slot.
  pBest->m_listFacilities.AddUnique(pTerritory);
  FindTerritoryPath(*pTerritory, *pBest);
}

CCastle* CDDModeWrld::FindNearestCastleByMoveCost(const CPoint2i& pt, int32_t nNationID) const {
  CCampaignData& c = *m_pCampaignData;
  const CPoint2i cell = c.m_landPathMap.PointToCell(pt);
  // A castle that is no city of the map has no cost and comes last.
  CCastle* pBest = nullptr;
  uint16_t nBest = 0xFFFF;
  for (CCastle* pCastle : c.m_castleList.m_lstCastles) {
    if (!pCastle || (nNationID >= 0 && pCastle->GetNationID() != nNationID)) continue;
    const uint16_t nCost = c.m_influenceMap.GetMoveCost(pCastle->m_nID, cell);
    if (!pBest || nCost < nBest) {
      pBest = pCastle;
      nBest = nCost;
    }
  }
  return pBest;
}

void CDDModeWrld::FindTerritoryPath(CTerritory& territory, const CCastle& castle) {
  // The path from the castle; without one the territory keeps none.
  territory.m_listPoints.RemoveAll();
  if (!GetMapLoader().m_pathFinder.FindPath(castle.m_ptPosition, territory.m_ptLocation, false,
                                             &territory.m_listPoints, &m_pCampaignData->m_landPathMap,
                                             kTerritoryPathSteps, nullptr))
    territory.m_listPoints.RemoveAll();
}

void CDDModeWrld::AddFixedTerritories() {
  if (!m_pCampaignData) return;
  for (const auto& pt : kFixedTerritoryPoints) {
    CTerritory* pTerritory = m_pCampaignData->CreateTerritory(-1);
    if (!pTerritory) continue;
    pTerritory->m_dwKindFlags |= kFixedTerritoryFlag;
    pTerritory->m_ptLocation = CPoint2i(pt[0], pt[1]);
  }
}

void CDDModeWrld::InitEventSystem() {
  // A missing or damaged database leaves the campaign without scripted events (logged).
  if (m_pCampaignData) m_pCampaignData->m_eventRecord.ReadDatabaseFile(EVENT_DATABASE_FILE);
}

void CDDModeWrld::PlayNewCampaignCue() {
  if (!g_pSoundX) return;
  g_pSoundX->NewSound(VariantPath(kNewCampaignCue).c_str(), WRLD_SOUND_NEW_CAMPAIGN);
  g_pSoundX->Play(WRLD_SOUND_NEW_CAMPAIGN, 0, SOUNDX_CURRENT_VOLUME, SOUNDX_CENTRE_PAN, CPoint2i());
}

void CDDModeWrld::InitSound() {
  if (!g_pSoundX) return;
  g_pSoundX->FreeAllSounds();
  // Freeing the sounds would silence the cue of a new campaign before it is heard: it starts again.
  if (m_worldinfo.m_eEntryKind == WORLD_ENTRY_NEW_CAMPAIGN) PlayNewCampaignCue();
  const EGameVariant v = GAME_GetVariant();
  const MapMusic* pMusic = &kMapMusic[std::size(kMapMusic) - 1];
  for (const MapMusic& m : kMapMusic)
    if (m.eVariant == v) {
      pMusic = &m;
      break;
    }
  const int n = RandomInt(0, pMusic->nCount - 1, 0, __FILE__, __LINE__);
  const bool bShared = pMusic->eVariant == EGameVariant::Irda;
  const std::string strFile =
      bShared ? std::string(pMusic->apszFiles[n]) : VariantPath(pMusic->apszFiles[n]);
  g_pSoundX->NewSound(strFile.c_str(), WRLD_SOUND_MAP_MUSIC);
  g_pSoundX->Play(WRLD_SOUND_MAP_MUSIC, kSoundLooped, SOUNDX_CURRENT_VOLUME, SOUNDX_CENTRE_PAN,
                  CPoint2i());
}

void CDDModeWrld::InitImageSets() {
  CDDScrollScene* pScene = GetScrollScene();
  if (!pScene || !m_pCampaignData) return;
  const EGameVariant v = GAME_GetVariant();
  const bool bBrask = v == EGameVariant::Brask;
  pScene->NewImageSet(VariantPath("images\\wrld\\wrld_icon_castleNames.bmp").c_str(),
                      WRLD_SET_CASTLE_NAMES, bBrask ? 37 : 29, 1, nullptr, true);
  const int32_t nCastles = v == EGameVariant::Pemra ? 29 : 37;
  for (int32_t i = 1; i <= nCastles; ++i)
    pScene->NewImageSet(CityImageFileName(i).c_str(), i + 3, 1, 5, nullptr, true);
  for (int32_t k = 0; k < 5; ++k) {
    char sz[64];
    std::snprintf(sz, sizeof sz, "images\\wrld\\wrld_icon_cloud%d.BMP", k + 1);
    pScene->NewImageSet(VariantPath(sz).c_str(), WRLD_SET_CLOUD_FIRST + k, 1, 1, nullptr, true);
  }
  pScene->NewImageSet(VariantPath("images\\wrld\\wrld_icon_multiplearmies.bmp").c_str(),
                      WRLD_SET_MULTIPLE_ARMIES, 1, 10, nullptr, true);
  pScene->NewImageSet(VariantPath("images\\wrld\\wrld_icon_aicontrolledarmy.bmp").c_str(),
                      WRLD_SET_COMPUTER_ARMY, 1, 3, nullptr, true);
  pScene->NewImageSet(VariantPath("images\\cmn\\cmn_icon_ArmyStatus.bmp").c_str(),
                      WRLD_SET_ARMY_STATUS, 10, 5, nullptr, true);
  pScene->NewImageSet(VariantPath("images\\wrld\\Wrld_icon_GameStatus.bmp").c_str(),
                      WRLD_SET_GAME_STATUS, 1, 1, nullptr, true);
  CreateCastleMarkerImageSets();
  // The nations' flags, banners and army flags, before any sprite uses them.
  for (const CNation* pNation : m_pCampaignData->m_nationList.m_lstNations)
    if (pNation && !pNation->IsSpecialNation()) ReloadNationFlagImages(pNation);
  const bool bIrda = v == EGameVariant::Irda;
  const bool bLettered = WrldLookLetteredVariant();
  struct PlainSet {
    std::string strPath;
    int32_t nID, nRows, nCols;
  };
  std::vector<PlainSet> plain = {
      {"images\\wrld\\wrld_anim_CityFire.bmp", WRLD_SET_CITY_FIRE, 1, 30},
      {"images\\wrld\\wrld_icon_capital.bmp", 3063, 1, 1},
      {"images\\wrld\\wrld_anim_MoraleUp-UpperLayer.bmp", kSetMoraleUpper, 1, 26},
      {"images\\wrld\\wrld_anim_MoraleUp-LowerLayer.bmp", kSetMoraleLower, 1, 26},
      {"images\\wrld\\wrld_armyindicator.bmp", kSetArmyIndicator, 1, 13},
      {"images\\wrld\\wrld_icon_armySupply.bmp", kSetArmySupply, 1, 3},
      // A person's state on his list row and on his portrait in the castle's strip.
      {"images\\wrld\\wrld_icon_personBusy.bmp", WRLD_SET_ROW_BUSY, 1, 1},
      {"images\\wrld\\wrld_icon_personIdle.bmp", WRLD_SET_ROW_IDLE, 1, 1},
      {"images\\wrld\\wrld_icon_personInArmy.bmp", WRLD_SET_ROW_IN_ARMY, 1, 1}};
  if (bIrda) {
    const char* const apszLayers[] = {"", "_ally", "_neutral", "_enemy"};
    for (int32_t i = 0; i < 4; ++i)
      for (const char* pszLayer : {"Upper", "Lower"}) {
        char sz[96];
        std::snprintf(sz, sizeof sz, "images\\wrld\\wrld_anim_soldier_selection_%s%s.bmp", pszLayer, apszLayers[i]);
        plain.push_back({sz, kSetArmyRingFirst + 2 * i + (pszLayer[0] == 'L' ? 1 : 0), 1, 13});
      }
    plain.push_back({"images\\wrld\\wrld_anim_warriorMonkAttack-UpperLayer.bmp", kSetMonkUpper, 1, 26});
    plain.push_back({"images\\wrld\\wrld_anim_warriorMonkAttack-LowerLayer.bmp", kSetMonkLower, 1, 26});
  } else {
    plain.push_back({"images\\wrld\\wrld_anim_selection.BMP", kSetArmyRingFirst, 1, 7});
    plain.push_back({"images\\wrld\\wrld_anim_selection_ally.BMP", kSetArmyRingFirst + 2, 1, 7});
    plain.push_back({"images\\wrld\\wrld_anim_selection_neutral.BMP", kSetArmyRingFirst + 4, 1, 7});
    plain.push_back({"images\\wrld\\wrld_anim_selection_enemy.BMP", kSetArmyRingFirst + 6, 1, 7});
  }
  for (const PlainSet& ps : plain)
    pScene->NewImageSet(VariantPath(ps.strPath.c_str()).c_str(), ps.nID, ps.nRows, ps.nCols, nullptr, true);
  // The flag backgrounds of every clan colour.
  for (int32_t k = 0; k < kClanColours; ++k) {
    char sz[128];
    std::snprintf(sz, sizeof sz, "images\\cmn\\nationflags\\cmn_btn_NationFlagBkgnd%sMini.bmp", GAME_GetColourFileName(k));
    for (int32_t nBase : kSetFlagBackgrounds)
      if (CDDImageSet* pSet = pScene->NewImageSet(VariantPath(sz).c_str(), nBase + k, 1, 3, nullptr, true)) {
        if (nBase == kSetFlagBackgrounds[0]) pSet->m_nDrawOffsetX = -36, pSet->m_nDrawOffsetY = -77;
        if (nBase == kSetFlagBackgrounds[1]) pSet->m_nDrawOffsetX = -17, pSet->m_nDrawOffsetY = -37;
      }
  }
  // The clan-coloured copies of the army pictures and the two map dots, made from the purple
  // templates with the colour table. Cultures with army symbols: Brask the ninth, Pemra and Ozul
  // the sixth, Ulvo and Irda all nine; the data carries one generic picture for every culture.
  const int32_t nFirstCulture = bLettered ? VariantCulture() : 1;
  const int32_t nLastCulture = bLettered ? VariantCulture() : 9;
  const CPoint2i ptSymbolOffset = bLettered ? CPoint2i(0, -5) : CPoint2i(-25, -36);
  for (int32_t k = 0; k < kClanColours; ++k) {
    struct ColouredSet {
      const char* pszPath;
      int32_t nID, nRows, nCols;
      CPoint2i ptOffset;
    };
    std::vector<ColouredSet> sets;
    for (int32_t i = nFirstCulture; i <= nLastCulture; ++i) {
      sets.push_back({"images\\wrld\\ColoredNationImages\\wrld_icon_ArmySymbolGeneric.bmp",
                      WRLD_SET_ARMY_SYMBOL + 18 * (i - 1) + k, 9, 2, ptSymbolOffset});
      sets.push_back({"images\\wrld\\ColoredNationImages\\wrld_icon_ImperialArmySymbolGeneric.bmp",
                      WRLD_SET_NATIONAL_ARMY_SYMBOL + 18 * (i - 1) + k, 9, 2, ptSymbolOffset});
    }
    sets.push_back({"images\\wrld\\ColoredNationImages\\wrld_anim_ArmyDotGeneric.bmp", WRLD_SET_ARMY_DOT + k, 1, 1, {}});
    sets.push_back({"images\\wrld\\ColoredNationImages\\wrld_anim_CityDotGeneric.bmp", WRLD_SET_CITY_DOT + k, 1, 1, {}});
    sets.push_back({"images\\wrld\\ColoredNationImages\\wrld_icon_ImperialArmySeaSymbolGeneric.bmp", kSetNationalShip + k, 2,
                    2, CPoint2i(-31, -40)});
    sets.push_back({"images\\wrld\\ColoredNationImages\\wrld_icon_ArmySeaSymbolGeneric.bmp", kSetShip + k, 2, 2,
                    CPoint2i(-31, -40)});
    sets.push_back({"images\\wrld\\ColoredNationImages\\wrld_icon_NavyShipGeneric.bmp", kSetFleet + k, 1, 44,
                    CPoint2i(-25, -33)});
    for (const ColouredSet& cs : sets) {
      bool bLoaded = false;
      CDDImageSet* pSet = pScene->NewImageSet(VariantPath(cs.pszPath).c_str(), cs.nID, cs.nRows, cs.nCols, nullptr, true,
                                              &bLoaded);
      if (!pSet) continue;
      pSet->m_nDrawOffsetX = cs.ptOffset.m_nX;
      pSet->m_nDrawOffsetY = cs.ptOffset.m_nY;
      if (bLoaded) ApplyClanColorToSprite(pSet, k);
    }
  }
}

void CDDModeWrld::InitSprites() {
  CDDScrollScene* pScene = GetScrollScene();
  if (!pScene || !m_pCampaignData) return;
  CCampaignData& c = *m_pCampaignData;
  for (CCastle* pCastle : c.m_castleList.m_lstCastles) {
    if (!pCastle || pCastle->IsSpecialCastle()) continue;
    const int32_t n = pCastle->m_nID;
    const CPoint2i& p = pCastle->m_ptPosition;
    if (CDDSprite* pSprite = pScene->NewFieldSprite1(n + 3, n + 2, p.m_nX, p.m_nY, -1)) {
      pSprite->SetPosition(p, true);
      pSprite->SetColumn(GetCastleSizeClass(pCastle->m_resource.m_nPopulation));
    }
    const CNation* pNation = FindNation(pCastle->GetNationID());
    const int32_t nColour = pNation && pNation->m_nColourID >= 0 ? pNation->m_nColourID : 10;
    const CPoint2i ptDot = pScene->MiniMapToScreen(pScene->FieldToMiniMap(p));
    // The dots' band ends where the influence overlay's id begins: a castle id past it gets no dot
    // rather than replacing (and losing) the overlay.
    if (n + WRLD_SPRITE_CITY_DOT >= WRLD_SPRITE_OVERLAY) continue;
    if (CDDImageSet* pSet = pScene->GetImageSet(WRLD_SET_CITY_DOT + nColour))
      if (CDDSprite* pDot = pScene->NewFixedSprite2(pSet, n + WRLD_SPRITE_CITY_DOT, ptDot.m_nX,
                                                     ptDot.m_nY, kZCastleDot))
        pDot->SetPosition(ptDot, true);
    CreateCastleMarkers(*pCastle);
  }
  for (CWorldArmy* pArmy : c.m_worldArmyList.m_lstArmies) {
    if (!pArmy) continue;
    CreateArmySprite(pArmy);
    UpdateArmySprite(pArmy, -1);
  }
  if (CDDImageSet* pSet = pScene->GetImageSet(WRLD_SET_GAME_STATUS))
    pScene->NewFixedSprite2(pSet, WRLD_SPRITE_GAME_STATUS, kGameStatusIcon.m_nX,
                            kGameStatusIcon.m_nY, kZStatusIcon);
  const int32_t nLongDateX = kGameStatusIcon.m_nX + ((g_dwGameFlags & GAMEFLAG_CHAR_WRAP) ? 217 : 187);
  const struct {
    int32_t nID, nFont;
    CPoint2i pt;
  } texts[] = {{WRLD_TEXT_DATE, 28, kGameStatusIcon + CPoint2i(60, 10)},
               {WRLD_TEXT_SEASON, 0, kGameStatusIcon + CPoint2i(60, 50)},
               {WRLD_TEXT_DATE_LONG, 0, CPoint2i(nLongDateX, kGameStatusIcon.m_nY + 80)}};
  for (const auto& t : texts)
    if (CTextBlock* pText = pScene->NewTextBlock(t.nID, t.nFont, u"", t.pt)) pText->m_nZ = kZInterface;
  CreateNationBanners();
  CreateArmyInfoPanel();
  InitMapLook();
  CreateInterfaceButtons();
  for (const CCastle* pCastle : c.m_castleList.m_lstCastles)
    if (pCastle && !pCastle->IsSpecialCastle()) {
      CreateCastleNamePlate(*pCastle);
      CreateCastleIcons(*pCastle);
    }
  CreateInterfaceBarPieces();
  CreateDebugLines();
  UpdateGameMenuTexts();
}

void CDDModeWrld::CreateCastleNamePlate(const CCastle& castle) {
  CDDScrollScene* pScene = GetScrollScene();
  const CDDImageSet* pNames = pScene ? pScene->GetImageSet(WRLD_SET_CASTLE_NAMES) : nullptr;
  const CDDSprite* pCastleSprite = pScene ? pScene->GetSprite(castle.m_nID + 2) : nullptr;
  if (!pNames || !pCastleSprite) return;
  // Row n - 1 names castle n; a castle beyond the picture's rows has no plate.
  const int32_t nRow = GAME_GetVariant() == EGameVariant::Ozul ? 27 : castle.m_nID - 1;
  if (nRow < 0 || nRow >= pNames->m_nRows) return;
  const CPoint2i& p = castle.m_ptPosition;
  if (CDDSprite* pPlate = pScene->NewFieldSprite1(WRLD_SET_CASTLE_NAMES, castle.m_nID + WRLD_SPRITE_CASTLE_NAME_PLATE,
                                                  p.m_nX - pCastleSprite->m_nWidth / 2 + 85, p.m_nY + 50,
                                                  pCastleSprite->m_nZ))
    pPlate->SetRow(nRow);
}

void CDDModeWrld::CreateArmySprite(CWorldArmy* pArmy) {
  CDDScrollScene* pScene = GetScrollScene();
  if (!pScene || !pArmy) return;
  const int32_t a = pArmy->m_nID;
  // Each base keeps 10,000 ids apart from the next; an army beyond them gets no sprites rather
  // than taking another army's.
  if (a < 0 || a >= kArmyIds) {
    LogMessage(LOG_ERROR, "CDDModeWrld::CreateArmySprite - army id %d has no sprite ids\n", static_cast<int>(a));
    return;
  }
  const int32_t c = std::max(0, GetClanColorIndex(pArmy->GetNationID()));
  // Made afresh: whatever stood under the army's ids goes first.
  DeleteArmySprites(pArmy);
  if (CDDImageSet* pSet = pScene->GetImageSet(WRLD_SET_ARMY_DOT + c))
    pScene->NewFixedSprite2(pSet, a + kArmyMarker, -1000, -1000, kZArmyMarker);
  for (const auto& [nBase, nSet] : {std::pair{kArmyStackBar, WRLD_SET_MULTIPLE_ARMIES}, {kArmyOrderMarker, WRLD_SET_COMPUTER_ARMY}})
    if (CDDSprite* p = pScene->NewFieldSprite1(nSet, a + nBase, -1000, -1000, kZArmyBadges)) p->SetVisible(false);
  const CPoint2i& p = pArmy->m_ptLocation;
  CDDSprite* pSymbol = nullptr;
  if (pArmy->m_nType == WORLD_ARMY_TYPE_FLEET) {
    pSymbol = pScene->NewFieldSprite1(kSetFleet + c, a + kArmyFleet, p.m_nX, p.m_nY, -1);
    if (pSymbol) pScene->NewFieldChildSprite1(pSymbol, WRLD_SET_ARMY_STATUS, a + kArmyStatus, 15, 40, kZOverSymbol + 1);
  } else if (pArmy->m_nType == WORLD_ARMY_TYPE_LAND) {
    // The symbol of the base castle's culture; a culture without pictures takes the variant's own.
    // A national army carries the crowned symbol.
    const int32_t nCulture = pArmy->m_pBaseCastle ? pArmy->m_pBaseCastle->GetCulture() : 0;
    const int32_t nSymbols = pArmy->m_bNationalArmy ? WRLD_SET_NATIONAL_ARMY_SYMBOL : WRLD_SET_ARMY_SYMBOL;
    int32_t nSet = nSymbols + 18 * (nCulture - 1) + c;
    if (nCulture < 1 || !pScene->GetImageSet(nSet)) nSet = nSymbols + 18 * (VariantCulture() - 1) + c;
    pSymbol = pScene->NewFieldSprite1(nSet, a + kArmySymbol, p.m_nX, p.m_nY, -1);
    if (pSymbol) {
      pScene->NewFieldChildSprite1(pSymbol, kSetArmyBanner + pArmy->GetNationID(), a + kArmyBanner, -25, -55,
                                   kZOverSymbol);
      pScene->NewFieldChildSprite1(pSymbol, WRLD_SET_ARMY_STATUS, a + kArmyStatus, 16, 60, kZOverSymbol + 1);
    }
    const int32_t nShipSet = (pArmy->m_bNationalArmy ? kSetNationalShip : kSetShip) + c;
    if (CDDSprite* pShip = pScene->NewFieldSprite1(nShipSet, a + kArmyShip, p.m_nX, p.m_nY, -1)) {
      pShip->SetVisible(false);
      if (CDDSprite* pStatus =
              pScene->NewFieldChildSprite1(pShip, WRLD_SET_ARMY_STATUS, a + kArmyShipStatus, 16, 50, kZOverSymbol + 1))
        pStatus->SetVisible(false);
    }
  }
  if (!pSymbol) return;
  const int32_t z = pSymbol->m_nZ;
  auto hidden = [&](int32_t nSet, int32_t nBase, int32_t nZ) {
    if (CDDSprite* pSprite = pScene->NewFieldSprite1(nSet, a + nBase, -1000, -1000, nZ)) pSprite->SetVisible(false);
  };
  hidden(kSetMoraleUpper, kArmyMoraleUpper, z - 1);
  hidden(kSetMoraleLower, kArmyMoraleLower, z + 1);
  CreateArmyStateIcons(pArmy);
  const bool bIrda = GAME_GetVariant() == EGameVariant::Irda;
  if (bIrda) {
    // Two layers per ring, and the warrior monks' attack.
    for (int32_t i = 0; i < 4; ++i) {
      hidden(kSetArmyRingFirst + 2 * i, kArmyRingFirst + 20002 * i, z - 1);
      hidden(kSetArmyRingFirst + 2 * i + 1, kArmyRingFirst + 20002 * i + 10001, z + 1);
    }
    hidden(kSetMonkUpper, kArmyMonkUpper, z - 1);
    hidden(kSetMonkLower, kArmyMonkLower, z + 1);
  } else {
    for (int32_t i = 0; i < 4; ++i) hidden(kSetArmyRingFirst + 2 * i, kArmyRingFirst + 20002 * i, z - 1);
  }
  hidden(kSetArmyIndicator, kArmyIndicator, z + 500);
  hidden(kSetArmySupply, kArmySupplyIcon, z + 1);
}

void CDDModeWrld::UpdateArmySprite(CWorldArmy* pArmy, int nHeading) {
  CDDScrollScene* pScene = GetScrollScene();
  if (!pScene || !pArmy || !m_pCampaignData) return;
  const int32_t a = pArmy->m_nID;
  const CPoint2i& p = pArmy->m_ptLocation;
  CCampaignData& c = *m_pCampaignData;
  // The ring by the army nation's standing towards the player's.
  const CNation* pPlayer = FindNation(c.m_nPlayerNationID);
  const CNation* pNation = pArmy->GetNation();
  int32_t nRing = kArmyRingNeutral;
  if (pNation && pNation == pPlayer) nRing = kArmyRingOwn;
  else if (pNation && pPlayer && pPlayer->HasMilitaryTreatyWith(pNation)) nRing = kArmyRingAllied;
  else if (pNation && pPlayer && pPlayer->IsAtWarWith(pNation)) nRing = kArmyRingEnemy;
  // The armies standing on the army's cell: the first of them is drawn, the others hide under it.
  const auto it = c.m_mapArmiesByCell.find(c.GetArmyCellIndex(pArmy));
  const size_t nOnCell = it == c.m_mapArmiesByCell.end() ? 0 : it->second.size();
  const bool bTop = nOnCell == 0 || it->second.front() == pArmy;
  CDDSprite* pBar = pScene->GetSprite(a + kArmyStackBar);
  if (!pBar) {
    // An army whose sprites were never made gets them now, once.
    if (a < 0 || a >= kArmyIds) return;
    CreateArmySprite(pArmy);
    pBar = pScene->GetSprite(a + kArmyStackBar);
    if (!pBar) return;
  }
  pBar->SetPosition(p.m_nX + 20, p.m_nY + 25, false);
  pBar->SetVisible(nOnCell > 1 && bTop);
  pBar->SetColumn(std::clamp(static_cast<int32_t>(nOnCell) - 2, 0, 9));
  if (CDDSprite* pOrder = pScene->GetSprite(a + kArmyOrderMarker)) {
    pOrder->SetPosition(p.m_nX + 30, p.m_nY + 15, false);
    pOrder->SetVisible(pArmy->m_bComputerControlled && pArmy->GetNationID() == c.m_nPlayerNationID);
  }
  if (CDDSprite* pSupply = pScene->GetSprite(a + kArmySupplyIcon)) pSupply->SetVisible(false);
  CDDSprite* pMarker = pScene->GetSprite(a + kArmyMarker);
  if (pMarker) pMarker->SetPosition(pScene->MiniMapToScreen(pScene->FieldToMiniMap(p)), true);
  auto place = [&](int32_t nBase, const CPoint2i& pt) {
    if (CDDSprite* pSprite = pScene->GetSprite(a + nBase)) pSprite->SetPosition(pt, false);
  };
  const bool bLettered = WrldLookLetteredVariant();
  const uint32_t now = plat::GetTime();
  // A looping sprite advances a column when 150 ms have passed since its last step.
  auto stepLoop = [&](CDDSprite* pSprite) {
    uint32_t& last = m_mapIconFrameTime[pSprite->m_nID];
    if (now - last < kArmyLoopStepMs) return;
    last = now;
    if (pSprite->m_pImageSet) pSprite->SetColumn((pSprite->GetColumn() + 1) % std::max(1, pSprite->m_pImageSet->m_nCols));
  };
  CDDSprite* pStatus = nullptr;
  if (pArmy->m_nType == WORLD_ARMY_TYPE_FLEET) {
    CDDSprite* pSymbol = pScene->GetSprite(a + kArmyFleet);
    if (pSymbol) {
      pSymbol->SetVisible(bTop);
      const CDDImageSet* pSet = pSymbol->m_pImageSet;
      pSymbol->SetPosition(p.m_nX + (pSet ? pSet->m_nDrawOffsetX : 0), p.m_nY + (pSet ? pSet->m_nDrawOffsetY : 0), false);
      pSymbol->SetZOrder(p.m_nY + kZArmy);
      pSymbol->SetRow(0);
      if (pArmy->m_bSelected || !pSet) pSymbol->SetColumn(0);
      else pSymbol->SetColumn((pSymbol->GetColumn() + 1) % std::max(1, pSet->m_nCols));
    }
    pStatus = pScene->GetSprite(a + kArmyStatus);
    for (int32_t nBase : {kArmyMoraleUpper, kArmyMoraleLower, kArmyMonkUpper, kArmyMonkLower}) place(nBase, p + CPoint2i(8, -2));
    for (int32_t nBase : {WRLD_SPRITE_ARMY_DELAY, WRLD_SPRITE_ARMY_BURN, WRLD_SPRITE_ARMY_FALSENEWS, WRLD_SPRITE_ARMY_RESUPPLY,
                          WRLD_SPRITE_ARMY_RECRUIT})
      place(nBase, p + CPoint2i(8, -40));
  } else if (pArmy->m_nType == WORLD_ARMY_TYPE_LAND) {
    CDDSprite* pLand = pScene->GetSprite(a + kArmySymbol);
    CDDSprite* pShip = pScene->GetSprite(a + kArmyShip);
    const int nType = c.m_influenceMap.GetCellType(c.m_landPathMap.PointToCell(p));
    const bool bAtSea = (nType >= kFirstSeaType && nType <= kLastSeaType) ||
                        (CWrldInfluenceMap::IsPortCellType(nType) && pShip && pShip->IsVisible());
    CDDSprite* pSymbol = bAtSea ? pShip : pLand;
    if (CDDSprite* pOther = bAtSea ? pLand : pShip) pOther->SetVisible(false);
    pStatus = pScene->GetSprite(a + (bAtSea ? kArmyShipStatus : kArmyStatus));
    if (pSymbol) {
      pSymbol->SetVisible(bTop);
      const CDDImageSet* pSet = pSymbol->m_pImageSet;
      pSymbol->SetPosition(p.m_nX + (pSet ? pSet->m_nDrawOffsetX : 0), p.m_nY + (pSet ? pSet->m_nDrawOffsetY : 0), bLettered);
      pSymbol->SetZOrder(p.m_nY + kZArmy);
    }
    // The mini-map mark blinks for the armies of the selected castle.
    if (pMarker) {
      if (!CanSeeArmyDetails(pArmy)) pMarker->SetVisible(true);
      else if (m_nFrameCounter == 7) pMarker->SetVisible(!pMarker->IsVisible());
    }
    for (int32_t nBase : {kArmyMoraleUpper, kArmyMoraleLower, kArmyMonkUpper, kArmyMonkLower}) place(nBase, p + CPoint2i(8, -2));
    for (int32_t nBase : {WRLD_SPRITE_ARMY_DELAY, WRLD_SPRITE_ARMY_BURN, WRLD_SPRITE_ARMY_FALSENEWS, WRLD_SPRITE_ARMY_RECRUIT})
      place(nBase, p + CPoint2i(0, -55));
    place(WRLD_SPRITE_ARMY_RESUPPLY, p + CPoint2i(0, -45));
    place(kArmyIndicator, p + CPoint2i(3, -55));
    for (int32_t nLayer : {kArmyRingOwn, kArmyRingOwn + 10001, kArmyRingAllied, kArmyRingAllied + 10001, kArmyRingNeutral,
                           kArmyRingNeutral + 10001, kArmyRingEnemy, kArmyRingEnemy + 10001}) {
      CDDSprite* pRing = pScene->GetSprite(a + nLayer);
      if (!pRing) continue;
      const int32_t nBase = (nLayer - kArmyRingFirst) % 20002 == 0 ? nLayer : nLayer - 10001;
      if (bLettered) pRing->SetPosition(p, true);
      else pRing->SetPosition(p + CPoint2i(8, -2), false);
      if (nBase == nRing && pArmy->m_bSelected) {
        pRing->SetVisible(true);
        stepLoop(pRing);
      } else {
        pRing->SetVisible(false);
        m_mapIconFrameTime.erase(pRing->m_nID);
      }
    }
    // The symbol's second column marks the selected army.
    if (pSymbol) pSymbol->SetColumn(pArmy->m_bSelected ? 1 : 0);
    CDDSprite* pBanner = pScene->GetSprite(a + kArmyBanner);
    if (pSymbol && nHeading >= 0 && nHeading < 8) {
      static constexpr int32_t kBraskBannerRows[8] = {0, 5, 6, 7, 4, 1, 2, 3};
      static constexpr int32_t kBannerRows[8] = {1, 1, 2, 3, 3, 5, 6, 7};
      pSymbol->SetRow(nHeading);
      if (pBanner) pBanner->SetRow((GAME_GetVariant() == EGameVariant::Brask ? kBraskBannerRows : kBannerRows)[nHeading]);
    }
    if (pSymbol && pArmy->m_bFortified) {
      pSymbol->SetRow(8);
      if (pBanner) pBanner->SetRow(2);
    }
  }
  // The indicator over the armies of the selected castle.
  if (CDDSprite* pIndicator = pScene->GetSprite(a + kArmyIndicator)) {
    if (CanSeeArmyDetails(pArmy)) {
      pIndicator->SetVisible(true);
      stepLoop(pIndicator);
    } else {
      pIndicator->SetVisible(false);
      m_mapIconFrameTime.erase(pIndicator->m_nID);
    }
  }
  if (pStatus && pStatus->IsVisible()) {
    // The strength as the display reads it: the computation stores the bare troop value in the
    // army, which the display must leave as the campaign last set it.
    const int32_t nSaved = pArmy->m_nStrength;
    const float fStrength = static_cast<float>(pArmy->GetStrength(true, true));
    pArmy->m_nStrength = nSaved;
    const float fFull = pArmy->m_nType == WORLD_ARMY_TYPE_FLEET
                            ? GetUnitTypeValue(kShipUnitType) * 24.0f * static_cast<float>(GetMaxTroopsOfUnitType(kShipUnitType))
                            : 3000.0f;
    pStatus->SetRow(GetStrengthRow(fFull > 0.0f ? fStrength / fFull : 0.0f));
    pStatus->SetColumn(GetMoraleColumn(pArmy->m_nMorale));
  }
  RefreshCastleIconsAroundArmy(pArmy);
}

void CDDModeWrld::CreateHexGridOverlay() {
  if (!(g_dwGameFlags & (GAMEFLAG_BRASK | GAMEFLAG_PEMRA)) || !m_pScene || !m_pCampaignData) return;
  const CHexagon2i& hex = m_pCampaignData->m_landPathMap.m_Hexagon;
  if (hex.m_dAngle != 60.0 || hex.m_dWidth != 60.0) return;
  const double B = hex.m_dWidth, C = hex.m_dHeight;
  auto trunc = [](double d) { return static_cast<int32_t>(d); };
  const int32_t W = trunc(2.75 * B), H = trunc(2.75 * C);
  const double dColStep = W - 0.75 * B, dRowStep = H - 0.75 * C;
  const int32_t I = trunc(CAMPAIGN_WORLD_WIDTH / dColStep) + 1;
  const int32_t J = trunc(CAMPAIGN_WORLD_HEIGHT / dRowStep) + 1;
  const double kOffsets[8][2] = {{0.75, 0.5}, {1.5, 0.75}, {2.25, 1.0}, {1.0, 1.25},
                                 {1.75, 1.5}, {0.5, 1.75}, {1.25, 2.0}, {2.0, 2.25}};
  for (int32_t i = 0; i <= I; ++i) {
    for (int32_t j = 0; j <= J; ++j) {
      const int32_t x = i == 0 ? trunc(0.5 * B) : trunc(i * W + trunc(0.5 * B) - i * 0.75 * B);
      const int32_t y = j == 0 ? trunc(0.75 * C) : trunc(j * H + trunc(0.75 * C) - j * 0.75 * C);
      for (const auto& o : kOffsets) {
        const CPoint2i P(x + trunc(o[0] * B), y + trunc(o[1] * C));
        const CPoint2i top(P.m_nX, trunc(P.m_nY - C / 2)), right(trunc(P.m_nX + B / 2), P.m_nY);
        const CPoint2i bottom(P.m_nX, trunc(P.m_nY + C / 2)), left(trunc(P.m_nX - B / 2), P.m_nY);
        const CPoint2i corners[5] = {left, top, right, bottom, left};
        for (int e = 0; e < 4; ++e) {
          CRenderLine* pLine = m_pScene->NewLine(WRLD_HEX_LINE_FIRST + m_nHexLineCount++, corners[e],
                                                 corners[e + 1], WRLD_HEX_LINE_COLOUR,
                                                 WRLD_HEX_LINE_DEPTH);
          // Drawn only where it meets the view.
          pLine->SetZoomed(true);
        }
      }
    }
  }
}
