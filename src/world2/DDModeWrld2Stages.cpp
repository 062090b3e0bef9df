// The stages of the sub-campaign: their tables, the map of a stage (background, links, regions,
// flags), how the map takes its campaign over, and the start, goal and end of a stage.
#include <algorithm>
#include <cstdio>
#include <string>
#include <map>
#include <set>

#include "campaign/CampaignData.h"
#include "campaign/CampaignDataList.h"
#include "campaign/Castle.h"
#include "campaign/CastleList.h"
#include "campaign/CastleResource.h"
#include "dialogs/DDDlgClickableImage.h"
#include "dialogs/DDDlgConfirm.h"
#include "dialogs/DialogParts.h"
#include "engine2d/scene/DDStaticScene.h"
#include "engine2d/scene/TextBlock.h"
#include "engine2d/text/LocalTextManager.h"
#include "foundation/io/FileStream.h"
#include "foundation/io/Log.h"
#include "foundation/math/RandStream.h"
#include "menus/records/CmpgnEndInfo.h"
#include "nations/Nation.h"
#include "nations/WorldArmy.h"
#include "persons/Person.h"
#include "persons/Territory.h"
#include "platform/Clock.h"
#include "shell/FileDefs.h"
#include "shell/GameFlags.h"
#include "shell/NameLookup.h"
#include "world2/DDModeWrld2.h"
#include "campaignturn/Wrld2Stages.h"

namespace {

// The start picture's set number stands clear of the other sets used on this map: 1601 to 1610 for
// the clan flags, 1611 for the mini map and 1612 for its provinces.
constexpr int32_t kStartPictureSet = 1614;
const CPoint2i kDialogPosition(213, 171);

bool IsBrask() { return GAME_GetVariant() == EGameVariant::Brask; }

}  // namespace

// ---- The map ----

int32_t CDDModeWrld2::GetClanFlagImageSet(int32_t nClanID) {
  // Clans 1 to 7 map straight to sets 1601 to 1607. Clan 8 has no flag set, so the clans after it
  // move down by one: clan 9 takes 1608, not 1609. For clan 8 and unknown ids the result is -1,
  // which SetRegionFlag takes as "keep the present flag".
  if (nClanID >= 1 && nClanID <= 7) return 1600 + nClanID;
  switch (nClanID) {
    case 9: return 1608;
    case 10: return 1609;
    case 11: return 1610;
    default: return -1;
  }
}

const char* CDDModeWrld2::GetClanKey(int32_t nClanID) {
  static const char* const kKeys[] = {"Clan1", "Clan2", "Clan3", "Clan4",  "Clan5", "Clan6",
                                      "Clan7", "Clan8", "Clan9", "Clan10", "Clan11"};
  // An id outside 1 to 11 falls back to clan 7's key, so the result is never null and can go
  // straight into a file name.
  return nClanID >= 1 && nClanID <= 11 ? kKeys[nClanID - 1] : "Clan7";
}

int32_t CDDModeWrld2::GetTerritoryInfoImageId(int32_t t) {
  // The results must match the sets that LoadTerritoryInfoImages fills: 7 to 22 from the C
  // pictures, 23 to 36 from F and 37 to 39 from S. Territory 16 gives 22, 38 gives 23 and 58 gives
  // 37. Territory 1 has no range of its own and reaches its set 7 through the final return, which
  // also serves ids outside the ranges.
  if (t >= 2 && t <= 16) return t + 6;
  if (t >= 38 && t <= 51) return t - 15;
  if (t >= 58 && t <= 60) return t - 21;
  return 7;
}

void CDDModeWrld2::InitScene() {
  if (!m_pStaticScene || !m_pCampaignData) return;
  if (IsBrask()) {
    const SWrld2Stage* pStage = Wrld2FirstStage(Wrld2StageFlags(*m_pCampaignData));
    // When the flags yield no stage, stage 1 supplies the background.
    if (!pStage) pStage = Wrld2FindStage(WRLD2_STAGE_1);
    m_pStaticScene->NewBackground(FILE_AddVariantFolder(pStage->pszBackground).c_str());
  }
  InitStatusPanel();
  UpdateCapitalIcons();
  CreateRegionSprites();
  InitTerritoryInfoPanel();
  InitUpgradePanel();
  InitMerchantPopup();
  InitClanInfoPanel();
}

void CDDModeWrld2::CreateRegionSprites() {
  if (!IsBrask() || !m_pStaticScene || !m_pCampaignData) return;
  CDDImageSet* pDefaultFlag = m_pStaticScene->GetImageSet(GetClanFlagImageSet(7));
  // Only the pointers are dropped here; no sprite is deleted from the scene.
  m_listRegions.m_lstSprites.clear();
  m_listCastleRegions.m_lstSprites.clear();
  m_listFieldRegions.m_lstSprites.clear();
  const int32_t nPlayer = GetPlayerClanId();
  CTerritoryList own;
  m_pCampaignData->m_territoryList.CollectByNation(nPlayer, own);
  // Holds the territories drawn at full strength: the player's own and their neighbours under
  // another owner. The rest of the stage's territories are drawn at alpha 0.2.
  std::set<int32_t> lit;
  for (const CTerritory* t : own.m_lstTerritories) {
    lit.insert(t->m_nID);
    // The neighbours the player's clan may act against: those of another owner.
    for (const CTerritory* n : t->m_listNeighbours.m_lstTerritories)
      if (n && n->m_nNationID != nPlayer) lit.insert(n->m_nID);
  }
  const SWrld2Stage* pStage = Wrld2ShownStage(Wrld2StageFlags(*m_pCampaignData));
  for (int32_t t : m_listStageTerritories.m_lstValues) {
    if (!pStage) break;
    // A stage territory without an entry in the stage's region table has no position or image, so
    // it gets neither region nor flag.
    const auto it = std::find_if(pStage->regions.begin(), pStage->regions.end(),
                                 [t](const SWrld2Region& r) { return r.nTerritory == t; });
    if (it == pStage->regions.end()) continue;
    const float fAlpha = lit.count(t) ? 1.0f : 0.2f;
    if (CDDImageSet* pSet = m_pStaticScene->GetImageSet(it->nImageSet)) {
      // The sprite id carries the territory: HandleNinjaMission subtracts WRLD2_SPRITE_REGION from
      // it to find the territory again. A change to this sum must be made there too.
      if (CDDSprite* p = m_pStaticScene->NewSprite2(pSet, t + WRLD2_SPRITE_REGION, it->x, it->y, 50)) {
        m_listRegions.Add(p);
        (t >= 1 && t <= 16 ? m_listCastleRegions : m_listFieldRegions).Add(p);
        p->SetTranslucent(true, true);
        p->SetAlpha(fAlpha);
      }
    }
    if (pDefaultFlag) {
      // Clan 7's set only gets the sprite made; the owner's flag replaces it on the next line. The
      // offset of 50 right and 20 up is repeated in LayoutStage, and the two must agree or flags
      // would jump when a stage is laid out.
      if (CDDSprite* p = m_pStaticScene->NewSprite2(pDefaultFlag, t + WRLD2_SPRITE_FLAG, it->x + 50, it->y - 20, 52)) {
        // This must follow the creation of the sprite, since SetRegionFlag finds it by id in the
        // scene. It must also precede the column choice, which reads the column count of the set
        // finally shown.
        SetRegionFlag(t);
        const int nCols = p->m_pImageSet ? p->m_pImageSet->m_nCols : 1;
        // A random starting column keeps the flags from all showing the same frame. The inner
        // maximum holds the upper bound at 0 for a set that reports no columns.
        p->SetColumn(RandomInt(0, std::max(1, nCols) - 1, 0, __FILE__, __LINE__));
        p->SetTranslucent(true, true);
        p->SetAlpha(fAlpha);
        m_listRegionFlags.Add(p);
      }
    }
  }
}

// Swaps the image set of an existing flag sprite to that of the territory's present owner; it
// never creates a flag. It serves both the building of the map and a later change of owner through
// OnTerritoryOwnerChanged. With no sprite, territory, flag set number or loaded set, the old flag
// stays.
void CDDModeWrld2::SetRegionFlag(int32_t nTerritoryID) {
  if (!m_pScene || !m_pCampaignData) return;
  CDDSprite* p = m_pScene->GetSprite(nTerritoryID + WRLD2_SPRITE_FLAG);
  const CTerritory* t = m_pCampaignData->m_territoryList.FindById(nTerritoryID);
  if (!p || !t) return;
  const int32_t nSet = GetClanFlagImageSet(t->m_nNationID);
  if (nSet == -1) return;
  if (CDDImageSet* pSet = m_pScene->GetImageSet(nSet)) p->m_pImageSet = pSet;
}

// ---- The stage flow ----

void CDDModeWrld2::ApplyEntryPayload() {
  // Each kind of entry settles where the campaign comes from and which step of the turn runs on
  // it. A start and a return both give up without a campaign; the next stage only takes the
  // pointer over and calls nothing on the turn here.
  switch (m_info.m_eEntryKind) {
    case WORLD2_ENTRY_START:
      m_pCampaignData = m_info.m_pCampaignData;
      if (!m_pCampaignData) return;
      // The list is emptied before the turn starts the sub-campaign, so that no territory of an
      // earlier run stays in it.
      m_listStageTerritories.RemoveAll();
      m_turn.StartSubCampaign();
      break;
    case WORLD2_ENTRY_RETURN:
      m_pCampaignData = m_info.m_pCampaignData;
      if (!m_pCampaignData) return;
      m_turn.ReturnFromBattle();
      break;
    case WORLD2_ENTRY_SAVED_GAME:
      // A missing save record becomes file id -1, which LoadCampaignFromFile rejects before it
      // opens anything.
      LoadCampaignFromFile(m_info.m_pSavedGame ? m_info.m_pSavedGame->m_nFileID : -1);
      break;
    case WORLD2_ENTRY_NEXT_STAGE:
      m_pCampaignData = m_info.m_pCampaignData;
      break;
    default:
      break;
  }
  // The copy does not own the campaign: the map does from here on.
  m_info.m_pCampaignData = nullptr;
}

bool CDDModeWrld2::LoadCampaignFromFile(int32_t nFileID) {
  // Cleared first, so that each failure below leaves the map without a campaign rather than with
  // the previous one.
  m_pCampaignData = nullptr;
  CFileStream fs;
  if (nFileID < 0 || !FILE_Open(fs, nFileID, "rb")) return false;
  CCampaignDataList list;
  const bool bRead = list.Read(fs);
  fs.Close();
  if (!bRead || list.GetCount() == 0) {
    LogMessage(LOG_ERROR, "CDDModeWrld2::LoadCampaignFromFile - no campaign in file %d\n", nFileID);
    return false;
  }
  const int32_t nID = list.m_lstCampaigns.front()->m_nCampaignID;
  m_pCampaignData = list.FindByID(nID);
  // The campaign is taken out of the local list without being deleted; otherwise the pointer just
  // stored would not outlive this function.
  list.Remove(nID, false);
  return true;
}

// Lays the icons in a row from x 200 in steps of 40. Three ninjas stand at 200, 240 and 280, and
// m_ptNextNinjaIcon ends at 280, the place of the last icon rather than the next free one.
// HandleNinjaMission takes 40 off again when a ninja leaves. With no ninja at home the point is
// left as it was.
void CDDModeWrld2::PlaceNinjaIcons() {
  CPersonList ninjas;
  m_turn.CollectNinjasAtHome(ninjas);
  bool bFirst = true;
  for (CPerson* p : ninjas.m_lstPersons) {
    m_ptNextNinjaIcon = bFirst ? CPoint2i(200, 712) : CPoint2i(m_ptNextNinjaIcon.m_nX + 40, m_ptNextNinjaIcon.m_nY);
    bFirst = false;
    AddNinjaIcon(p, m_ptNextNinjaIcon);
  }
  // Empties the list without deleting the persons, who are only borrowed for the layout.
  ninjas.Clear(false);
}

// Takes the first stage in table order whose flag is set among the stage flags but not yet among
// the start picture flags. Since the flag is then marked, each stage's picture comes up once, and
// a call with nothing new to show returns without touching the picture or its time.
void CDDModeWrld2::ShowStartPicture() {
  if (!m_pCampaignData || !m_pStaticScene) return;
  CCampaignData& c = *m_pCampaignData;
  const SWrld2Stage* pStage = nullptr;
  for (const SWrld2Stage& s : Wrld2StageTable())
    if (!pStage && (Wrld2StageFlags(c) & s.dwFlag) && !(Wrld2StartPictureFlags(c) & s.dwFlag)) pStage = &s;
  if (!pStage) return;
  Wrld2StartPictureFlags(c) |= pStage->dwFlag;
  m_pStaticScene->DeleteSprite(WRLD2_SPRITE_START_PICTURE, true);  // the picture of the stage before
  CDDSprite* p = m_pStaticScene->NewSprite3(FILE_AddVariantFolder(pStage->pszStartPicture).c_str(), kStartPictureSet,
                                            WRLD2_SPRITE_START_PICTURE, 1, 1, -1, -1, 32667, true);
  if (p) {
    p->SetPosition(0, 0, false);
    p->SetTranslucent(true, true);
    p->SetVisible(true);
    p->SetAlpha(1.0f);
    // The stage's start text, shaped like the scene's caption template when it has one.
    const CTextBlock* pKey = DLG_GetTextBlockByTag(GetStageStartTextKey());
    const CTextBlock* pShape = m_pStaticScene->GetTextBlock(4092);
    if (pKey || pShape) {
      // The scene's block 4092 gives the shape when it exists, and the stage's text block stands
      // in for it otherwise. The copy is what gets changed, so the template keeps its own text and
      // position. If only the template exists, its text remains in the caption.
      CTextBlock* pCaption = DLG_CopyTextBlock(pShape ? pShape : pKey, 4092);
      if (pKey && pKey->GetText()) pCaption->SetText(pKey->GetText());
      pCaption->m_nX = 98;
      pCaption->m_nY = 610;
      pCaption->m_nWidth = 841;
      p->SetCaption(pCaption);
    }
  }
  m_dwStartPictureTime = plat::GetTime();
}

// Without a text manager, a key or a matching block, the pop-up still opens, showing just its
// background. The caller receives a new dialog and must pass it on, as OnStoryNews does to
// NewDialog or to the pending list.
CDDDialog* CDDModeWrld2::MakeEventPopup(int32_t nBackgroundFileID, const char* pszTextKey) {
  auto* p = new CDDDlgClickableImage(nBackgroundFileID, kDialogPosition, true);
  if (g_pLocalTextManager && pszTextKey)
    if (const CTextBlock* pText = g_pLocalTextManager->GetTextBlockByTag(pszTextKey))
      p->NewTextBlockLike(1, pText, CPoint2i(20, 20));
  p->m_bOwnerFlag = true;
  return p;
}

CDDDialog* CDDModeWrld2::MakeEventQuestion(int32_t nBackgroundFileID, const char* pszQuestionKey) {
  const std::string strBackground = FILE_GetFileName(nBackgroundFileID);
  auto* p = new CDDDlgConfirm(kDialogPosition, strBackground.c_str(), FILE_GetFileName(215).c_str(),
                              FILE_GetFileName(216).c_str(), CPoint2i(20, 20), CPoint2i(333, 298), CPoint2i(433, 298),
                              pszQuestionKey, false, 3, true);
  // The id is the text index of the question, and this is how the answer finds its way back:
  // HandleEventAnswer looks up the same key and compares. A question built with another id would
  // be closed without effect.
  p->m_nID = g_pLocalTextManager ? g_pLocalTextManager->FindByTag(pszQuestionKey) : -1;
  // HandleConfirmClosing passes an answer to the turn's AnswerQuestion only when this flag is set.
  p->m_bOwnerFlag = true;
  return p;
}

void CDDModeWrld2::PrepareCampaignEnd() {
  if (!m_pCampaignData) return;
  // The sub-campaign is ended before the capital is checked. A player without a capital therefore
  // still has it ended, but no end record is made and the map keeps the campaign.
  m_turn.EndSubCampaign();
  if (!GetPlayerCapital()) return;
  auto* pEnd = new CCmpgnEndInfo;
  pEnd->m_bRulerRetired = false;
  pEnd->m_bVictory = m_bFinalVictory;
  pEnd->m_pCampaignData = m_pCampaignData;
  pEnd->m_nOrigin = 1;
  if (!m_pInterModeData) m_pInterModeData = new CDDInterModeData;
  m_pInterModeData->SetData(pEnd);
  m_pCampaignData = nullptr;  // the campaign end owns it now
}

// ---- The territory panel, the mini map and the stage layouts ----

namespace {

constexpr int32_t kSpriteTerritoryPanel = 7;
constexpr int32_t kSpriteClanPicture = 9;
constexpr int32_t kSpriteMiniMap = 1377;
constexpr int32_t kSpriteFirstProvince = 1378;
// The provinces take the sprite ids 1378 to 1411, directly after the mini map's.
constexpr int kProvinceCount = 34;
// Alpha change per call of FadeTerritoryInfoPanel, so a full fade takes about 25 calls.
constexpr float kPanelFadeStep = 0.04f;

// The panel's rows: sprite, position, text block, the label's key (null for a value).
struct SInfoRow {
  int32_t nSprite;
  int32_t x, y;
  int32_t nText;
  const char* pszKey;
};
// Labels stand mostly at x 90 and values at x 250. Rows 20 and 21 share their place and text
// blocks with rows 28 and 29: the first pair names a castle, the second a territory without one,
// and ShowTerritoryInfo shows one pair at a time.
const SInfoRow kInfoRows[] = {
    {10, 90, 5, 4027, "LOCALTEXT_Brask_WRLD2_TERRITORY_INFO_LABLE_CLAN_NAME"},
    {11, 250, 5, 4028, nullptr},
    {12, 90, 20, 4029, "LOCALTEXT_Brask_WRLD2_TERRITORY_INFO_LABLE_CLAN_INFO"},
    {13, 250, 20, 4030, "LOCALTEXT_Brask_WRLD2_TERRITORY_INFO_LABLE_INVENTORY_AND_PRODUCTION"},
    {14, 90, 35, 4031, "LOCALTEXT_Brask_WRLD2_TERRITORY_INFO_LABLE_RIFLE"},
    {15, 250, 35, 4032, nullptr},
    {16, 90, 50, 4033, "LOCALTEXT_Brask_WRLD2_TERRITORY_INFO_LABLE_CAVALRY"},
    {17, 250, 50, 4034, nullptr},
    {18, 90, 65, 4035, "LOCALTEXT_Brask_WRLD2_TERRITORY_INFO_LABLE_SOLDIER"},
    {19, 250, 65, 4036, nullptr},
    {20, 90, 100, 4037, "LOCALTEXT_Brask_WRLD2_TERRITORY_INFO_LABLE_CASTLE_NAME"},
    {21, 250, 100, 4038, nullptr},
    {28, 90, 100, 4037, "LOCALTEXT_Brask_WRLD2_TERRITORY_INFO_LABLE_TERRITORY_NAME"},
    {29, 250, 100, 4038, nullptr},
    {22, 90, 115, 4039, "LOCALTEXT_Brask_WRLD2_TERRITORY_INFO_LABLE_RIFLE_PRODUCTION_RATE"},
    {23, 250, 115, 4040, nullptr},
    {24, 90, 130, 4041, "LOCALTEXT_Brask_WRLD2_TERRITORY_INFO_LABLE_CAVALRY_PRODUCTION_RATE"},
    {25, 250, 130, 4042, nullptr},
    {26, 90, 145, 4043, "LOCALTEXT_Brask_WRLD2_TERRITORY_INFO_LABLE_SOLDIER_PRODUCTION_RATE"},
    {27, 250, 145, 4044, nullptr},
    {30, 90, 160, 4047, "LOCALTEXT_Brask_WRLD2_TERRITORY_INFO_LABLE_MAX_DEF_DIV"},
    {31, 250, 160, 4048, nullptr},
    {32, 90, 175, 4049, "LOCALTEXT_Brask_WRLD2_TERRITORY_INFO_LABLE_MAX_ATCK_DIV"},
    {33, 250, 175, 4050, nullptr},
    {34, 90, 190, 4051, nullptr},
};

// Widens byte by byte with no decoding, so it suits plain ASCII only.
std::u16string Wide(const std::string& s) { return std::u16string(s.begin(), s.end()); }

// A format with a single %d simply ignores b. Output beyond 63 characters is cut off.
std::u16string Number(const char* pszFormat, int a, int b = 0) {
  char sz[64];
  std::snprintf(sz, sizeof sz, pszFormat, a, b);
  return Wide(sz);
}

// The text of a text index, empty without one.
std::u16string LocalText(int32_t nIndex) {
  const CTextBlock* p = g_pLocalTextManager && nIndex >= 0 ? g_pLocalTextManager->GetTextBlock(nIndex) : nullptr;
  return p && p->GetText() ? std::u16string(p->GetText()) : std::u16string();
}

}  // namespace

int32_t CDDModeWrld2::GetClanPictureImageSet(int32_t nClanID) {
  switch (nClanID) {
    case 1: return 43;
    case 2: return 48;
    case 3: return 44;
    case 4: return 40;
    case 5: return 41;
    case 6: return 49;
    case 9: return 42;
    case 10: return 45;
    case 11: return 46;
    // Clan 7, clan 8 and a territory without an owner (passed as -1) all get set 47.
    default: return 47;
  }
}

void CDDModeWrld2::LoadTerritoryInfoImages() {
  if (!m_pStaticScene) return;
  char sz[128];
  const struct {
    char cKind;
    int nCount;
    int32_t nFirstSet;
  } kKinds[] = {{'C', 16, 7}, {'F', 14, 23}, {'S', 3, 37}};
  for (const auto& k : kKinds)
    for (int i = 1; i <= k.nCount; ++i) {
      std::snprintf(sz, sizeof sz, "images\\wrld2\\territoryInfo\\brask_wrld_territoryInfo_%c%02d.BMP", k.cKind, i);
      // Set numbers run on from the first of each kind. The third F picture goes to 23 + 3 - 1 =
      // 25, the set GetTerritoryInfoImageId gives for territory 40.
      m_pStaticScene->NewImageSet(FILE_AddVariantFolder(sz).c_str(), k.nFirstSet + i - 1, 1, 1, nullptr, true);
    }
  // Clan 8 is left out: its picture set is 47 as well, so loading it would compete with clan 7's
  // picture.
  for (int32_t nClan : {1, 2, 3, 4, 5, 6, 7, 9, 10, 11}) {
    std::snprintf(sz, sizeof sz, "images\\wrld2\\territoryInfo\\brask_wrld_territoryInfo_%s.BMP",
                  GetClanKey(nClan));
    m_pStaticScene->NewImageSet(FILE_AddVariantFolder(sz).c_str(), GetClanPictureImageSet(nClan), 1, 1, nullptr, true);
  }
}

void CDDModeWrld2::LoadMiniMapImages() {
  if (!IsBrask() || !m_pStaticScene) return;
  m_pStaticScene->NewImageSet(FILE_AddVariantFolder("images\\wrld2\\mapdata\\brask_wrld_mini_map.bmp").c_str(), 1611, 1, 1,
                              nullptr, true);
  const std::string strShrink = FILE_AddVariantFolder("Data\\wrld2\\brask_wrld_mini_map_provinces.isd");
  m_pStaticScene->NewImageSet(FILE_AddVariantFolder("images\\wrld2\\mapdata\\brask_wrld_mini_map_provinces.bmp").c_str(),
                              1612, 34, 18, strShrink.c_str(), true);
}

// The sets 1611 and 1612 must be loaded by LoadMiniMapImages first, since sprites are made only
// for sets found in the scene.
void CDDModeWrld2::InitProvinceSprites() {
  if (!IsBrask() || !m_pStaticScene) return;
  CDDImageSet* pProvinces = m_pStaticScene->GetImageSet(1612);
  int32_t nTopZ = -1;
  if (pProvinces)
    for (int i = 0; i < kProvinceCount; ++i)
      if (CDDSprite* p = m_pStaticScene->NewSprite2(pProvinces, kSpriteFirstProvince + i, 35, 25, -1)) {
        // One row of the set per province. If the set has fewer rows, the surplus provinces share
        // the last one.
        p->SetRow(std::min(i, std::max(0, pProvinces->m_nRows - 1)));
        // The depth is read back from the sprite so that the mini map, made last at the same
        // position, lies one above the last province. Without provinces it gets depth 0.
        nTopZ = p->m_nZ;
      }
  if (CDDImageSet* pMap = m_pStaticScene->GetImageSet(1611))
    m_pStaticScene->NewSprite2(pMap, kSpriteMiniMap, 35, 25, nTopZ + 1);
}

// Rearranges sprites that CreateRegionSprites has already made and creates none. Territories
// outside the stage's table keep their position and visibility, and an unknown stage changes
// nothing.
void CDDModeWrld2::LayoutStage(uint32_t dwStage) {
  if (!IsBrask() || !m_pStaticScene) return;
  const SWrld2Stage* pStage = Wrld2FindStage(dwStage);
  if (!pStage) return;
  m_pStaticScene->NewBackground(FILE_AddVariantFolder(pStage->pszBackground).c_str());
  for (const SWrld2Region& r : pStage->regions) {
    if (CDDSprite* p = m_pStaticScene->GetSprite(r.nTerritory + WRLD2_SPRITE_REGION)) {
      if (CDDImageSet* pSet = m_pStaticScene->GetImageSet(r.nImageSet)) p->m_pImageSet = pSet;
      p->SetPosition(r.x, r.y, false);
      p->SetVisible(true);
    }
    // Flags are placed here for stage 1 only; the later stages move just the background and the
    // regions.
    if (dwStage != WRLD2_STAGE_1) continue;
    if (CDDSprite* p = m_pStaticScene->GetSprite(r.nTerritory + WRLD2_SPRITE_FLAG)) {
      p->SetPosition(r.x + 50, r.y - 20, false);
      SetRegionFlag(r.nTerritory);
      p->SetVisible(true);
      // The check keeps a repeated layout from entering the same flag twice.
      if (!m_listRegionFlags.FindByID(p->m_nID)) m_listRegionFlags.Add(p);
    }
  }
}

void CDDModeWrld2::LayoutStage1() { LayoutStage(WRLD2_STAGE_1); }
void CDDModeWrld2::LayoutStage2() { LayoutStage(WRLD2_STAGE_2); }
void CDDModeWrld2::LayoutStage3() { LayoutStage(WRLD2_STAGE_3A); }
void CDDModeWrld2::LayoutStage4() { LayoutStage(WRLD2_STAGE_4); }

void CDDModeWrld2::InitTerritoryInfoPanel() {
  if (!m_pStaticScene) return;
  // Sets 7 and 47 are filled by LoadTerritoryInfoImages. The panel starts fully transparent at
  // depth -5 and is lifted when FadeTerritoryInfoPanel first runs with the show flag set.
  m_pTerritoryInfoPanel = m_pStaticScene->NewSprite1(7, kSpriteTerritoryPanel, 621, 441, -5);
  if (!m_pTerritoryInfoPanel) return;
  m_pStaticScene->NewSprite1(m_pTerritoryInfoPanel, 47, kSpriteClanPicture, 37, 15, 1);
  for (const SInfoRow& r : kInfoRows)
    NewCaptionedChild(m_pTerritoryInfoPanel, r.nSprite, CPoint2i(r.x, r.y), r.nText, r.pszKey, r.nSprite == 34 ? 0 : 28);
  m_pTerritoryInfoPanel->SetTranslucent(true, true);
  m_pTerritoryInfoPanel->SetAlpha(0.0f);
}

// Fills the captions at once but only sets a flag for visibility; the fade does the rest, call by
// call. Calling it for another territory while the panel is up changes the content without a new
// fade.
void CDDModeWrld2::ShowTerritoryInfo(const CTerritory* pTerritory) {
  if (!pTerritory || !m_pStaticScene || !m_pTerritoryInfoPanel) return;
  if (CDDImageSet* pSet = m_pStaticScene->GetImageSet(GetTerritoryInfoImageId(pTerritory->m_nID)))
    m_pTerritoryInfoPanel->m_pImageSet = pSet;
  auto SetRow = [this](int32_t nSprite, const std::u16string& str) {
    if (CDDSprite* p = m_pStaticScene->GetSprite(nSprite))
      if (CTextBlock* t = p->GetCaption()) t->SetText(str.c_str());
  };
  auto ShowRow = [this](int32_t nSprite, bool bShow) {
    if (CDDSprite* p = m_pStaticScene->GetSprite(nSprite)) p->SetVisible(bShow);
  };
  const CNation* pOwner = pTerritory->GetOwnerNation();
  // The production of a clan the difficulty holds back.
  const bool bComputer = pOwner && pOwner->IsAIControlled();
  // The factor is 0.45 for a clan not run by the computer on hard and for a computer clan on easy.
  // An ownerless territory counts as not run by the computer. Only the displayed rates are scaled,
  // not the stocks.
  const double dFactor = (((g_dwGameFlags & GAMEFLAG_DIFFICULTY_HARD) && !bComputer) ||
                          ((g_dwGameFlags & GAMEFLAG_DIFFICULTY_EASY) && bComputer))
                             ? 0.45
                             : 1.0;
  if (CDDSprite* p = m_pStaticScene->GetSprite(kSpriteClanPicture))
    if (CDDImageSet* pSet = m_pStaticScene->GetImageSet(GetClanPictureImageSet(pOwner ? pOwner->m_nID : -1)))
      p->m_pImageSet = pSet;
  if (pOwner) {
    SetRow(11, LocalText(GAME_GetNameTextId(pOwner->GetName().GetString())));
    const CCastleList& castles = pOwner->m_castleList;
    auto Total = [&](int32_t nStock, int32_t nRate) {
      // The scaled rate is cut, not rounded: a rate of 10 at 0.45 gives 4.5 and reads "+ 4".
      return Number("%d / + %d", nStock, static_cast<int>(nRate * dFactor));
    };
    SetRow(15, Total(castles.GetTotalRiflemenWithPersons(true), castles.GetTotalRiflemenRate(true)));
    SetRow(17, Total(castles.GetTotalCavalryWithPersons(true), castles.GetTotalCavalryRate(true)));
    SetRow(19, Total(castles.GetTotalInfantryArchersWithPersons(true), castles.GetTotalInfantryArcherRate(true)));
  }
  SetRow(31, Number("%d", pTerritory->GetDisplayNumber()));
  SetRow(33, Number("%d", pTerritory->GetDisplayNumber()));
  SetRow(34, pTerritory->GetDescription());
  const CCastle* pCastle = pTerritory->GetCastle();
  if (pCastle) {
    std::u16string strName = LocalText(GAME_GetCityDisplayName(pCastle->m_strName));
    // A castle without a localized name shows its internal one instead of an empty row.
    if (strName.empty()) strName = Wide(std::string(pCastle->m_strName.GetString()));
    SetRow(21, strName);
    const CCastleResource& r = pCastle->m_resource;
    SetRow(23, Number("+ %d", static_cast<int>(r.m_dRiflemenRate * dFactor)));
    SetRow(25, Number("+ %d", static_cast<int>(r.m_dCavalryRate * dFactor)));
    // The three rates are added before scaling, so only one fraction is lost. Rates of 4, 3 and 3
    // give 10 * 0.45 = 4.5, shown as 4, where cutting each alone would give 1 + 1 + 1 = 3.
    SetRow(27, Number("+ %d", static_cast<int>((r.m_dArchersRate + r.m_dHeavyInfantryRate + r.m_dLightInfantryRate) *
                                               dFactor)));
  } else {
    SetRow(29, LocalText(pTerritory->GetNameTextID()));
  }
  // Both sets of rows are switched on each call, because the panel may last have shown the other
  // kind of territory.
  for (int32_t nRow = 20; nRow <= 27; ++nRow) ShowRow(nRow, pCastle != nullptr);
  ShowRow(28, pCastle == nullptr);
  ShowRow(29, pCastle == nullptr);
  m_bShowTerritoryInfo = true;
}

void CDDModeWrld2::FadeTerritoryInfoPanel() {
  CDDSprite* p = m_pTerritoryInfoPanel;
  if (!p) return;
  if (m_bShowTerritoryInfo) {
    if (p->m_fAlpha < 1.0f) {
      // Raised to depth 300 as soon as the fade-in begins, so that the panel is not hidden while
      // it appears.
      p->SetZOrder(300);
      p->SetAlpha(std::min(1.0f, p->m_fAlpha + kPanelFadeStep));
    }
  } else if (p->m_fAlpha > 0.0f) {
    const float fAlpha = p->m_fAlpha - kPanelFadeStep;
    p->SetAlpha(std::max(0.0f, fAlpha));
    // The panel drops back to depth -5 only once it is fully transparent; doing so earlier would
    // make it vanish behind the map in the middle of the fade.
    if (fAlpha <= 0.0f) p->SetZOrder(-5);
  }
}
