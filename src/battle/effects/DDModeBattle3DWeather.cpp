// The battle mode's side of the weather: the current state's light and fog in the scene, the
// pictures of finished effects given back to their pools, the ambient weather sound, the weather
// pop-ups and the wind and weather indicators. The weather itself (its states and their blend)
// is stepped by the shared battle frame; nothing here changes the battle.
#include <cmath>
#include <cstdio>
#include <string>

#include "battle/DDModeBattle3D.h"
#include "battlefield/Battlefield.h"
#include "engine2d/scene/DDSprite.h"
#include "engine2d/scene/DDImageSet.h"
#include "engine3d/3DScrollScene.h"
#include "foundation/io/Log.h"
#include "foundation/math/RandStream.h"
#include "shell/FileDefs.h"
#include "shell/GameFlags.h"
#include "shell/OptionsInfo.h"
#include "shell/SoundX.h"
#include "units/WeatherObj.h"
#include "units/WeatherParams.h"
#include "units/WaterWaveObj.h"

namespace {
// Battle sounds of the weather.
constexpr int kSoundWind = 32;
constexpr int kSoundRain = 33;
constexpr int kSoundSnow = 34;
// Pop-ups of heavy rain, heavy snow and poor visibility; each one's closing message is the next id.
constexpr int kPopupHeavyRain = 55;
constexpr int kPopupHeavySnow = 57;
constexpr int kPopupPoorVisibility = 59;
// Indicator image sets and sprites.
constexpr int32_t kWindFrameSet = 860;
constexpr int32_t kWindArrowSet = 861;
constexpr int32_t kWindFrameSprite = 22509;
constexpr int32_t kWindArrowSprite = 22510;
constexpr int32_t kWeatherIconSet = 870;
constexpr int32_t kWeatherDialSet = 871;
constexpr int32_t kWeatherIconSprite = 23121;
constexpr int32_t kWeatherDialSprite = 23122;
constexpr int32_t kMiniMapSprite = 302;
// The strength balance bar's rows of 200 segments.
constexpr int32_t kStrengthPlayerRow = 22716;
constexpr int32_t kStrengthOpponentRow = 22515;
constexpr int32_t kStrengthFogRow = 22917;
constexpr int kStrengthSegments = 200;

// Draws for looks come from random stream 1. The caller's line is passed in, so the draw carries
// the place it was asked from and not this helper's.
int WeatherLookDraw(int nLo, int nHi, int nLine) { return RandomInt(nLo, nHi, 1, __FILE__, nLine); }

// Brings an angle into 0 to 360 with both ends allowed: -90 becomes 270, 450 becomes 90, and 360
// stays 360.
float Normalised360(float a) {
  while (a > 360.0f) a -= 360.0f;
  while (a < 0.0f) a += 360.0f;
  return a;
}

// The format must hold exactly one %s, which takes the variant's folder. A path longer than 511
// characters is cut short.
std::string VariantFile(const char* pszFormat) {
  char sz[512];
  std::snprintf(sz, sizeof sz, pszFormat, FILE_GetVariantFolder());
  return sz;
}

// With no options object a switch counts as on, so the effects run by default.
bool WeatherOptionOn(bool COptionsInfo::*pSwitch) { return !g_pOptions || g_pOptions->*pSwitch; }
}  // namespace

// Picks the pool by the effect's type, and for waves by the wave value too, then pushes the id
// back. The id array works as a stack whose first *pCount entries are free. Nothing here looks for
// an id that is already free, so the caller must hand each one back once only.
void CDDModeBattle3D::ReturnEffectID(const CWeatherObj& obj) {
  struct Pool {
    std::vector<int32_t>* pIDs;
    int32_t* pCount;
    int32_t nFirst;
  };
  // A type without a pool leaves these pointers null, and the range test below then returns early.
  Pool pool{nullptr, nullptr, 0};
  switch (obj.m_nType) {
    case WEATHEROBJ_DUST: pool = {&m_aFreeDustIDs, &m_nNumFreeDustIDs, BATTLE_DUST_IDS}; break;
    case WEATHEROBJ_DUST_CLOUD:
      pool = {&m_aFreeGunSmokeIDs, &m_nNumFreeGunSmokeIDs, BATTLE_GUN_SMOKE_IDS};
      break;
    case WEATHEROBJ_SMOKE: pool = {&m_aFreeSmokeIDs, &m_nNumFreeSmokeIDs, BATTLE_SMOKE_IDS}; break;
    // Fires take their ids from the battle's own pool, which takes them back itself.
    case WEATHEROBJ_UNIT_SPLASH:
      pool = {&m_aFreeSplashIDs, &m_nNumFreeSplashIDs, BATTLE_SPLASH_IDS};
      break;
    // The cast relies on objects of this type being CWaterWaveObj. A wave value outside 1 to 3 has
    // no pool.
    case WEATHEROBJ_WAVE:
      switch (static_cast<const CWaterWaveObj&>(obj).m_nWaveValue) {
        case 1: pool = {&m_aFreeWave1IDs, &m_nNumFreeWave1IDs, BATTLE_WAVE1_IDS}; break;
        case 2: pool = {&m_aFreeWave2IDs, &m_nNumFreeWave2IDs, BATTLE_WAVE2_IDS}; break;
        case 3: pool = {&m_aFreeWave3IDs, &m_nNumFreeWave3IDs, BATTLE_WAVE3_IDS}; break;
        default: break;
      }
      break;
    default: break;
  }
  // Only an id of the pool's own range goes back, and only into a pool that has room for it (a
  // pool the variant never filled takes none back).
  if (!pool.pIDs || obj.m_nID < pool.nFirst || obj.m_nID >= pool.nFirst + BATTLE_EFFECT_POOL) return;
  // The count is also the index of the next slot to write: with 3 ids free, the returned one goes
  // into slot 3 and the count becomes 4.
  if (*pool.pCount >= static_cast<int32_t>(pool.pIDs->size())) return;
  (*pool.pIDs)[static_cast<size_t>((*pool.pCount)++)] = obj.m_nID;
}

// Copies the current weather into the scene, recycles finished effects, shows the fires and then,
// by chance, starts new looks. Recycling comes before the creation steps, so ids freed in this
// call can be used again at once.
void CDDModeBattle3D::ProcessWeather() {
  LogMessage(LOG_TRACE, "Entering CDDModeBattle3D::ProcessWeather()\n");
  if (!m_pBattlefield) return;
  CWeatherParams& weather = m_pBattlefield->m_Weather;
  if (C3DScrollScene* pScene = GetScene3D()) {
    const CWeatherState& c = weather.m_Current;
    pScene->m_vLightDir = c.m_vSunDirection;
    pScene->m_dwLightColor = c.m_dwLightColour;
    // The weather state's ambient colour serves as the scene's fog colour.
    pScene->m_dwFogColor = c.m_dwAmbientColour;
    pScene->m_fFogDensity = c.m_fFogDensity;
  }
  // The pictures of the effects that ended go back to their pools in every variant, whatever
  // the fog switch says: otherwise the pools would drain while the switch is off.
  C3DScrollScene* pScene = GetScene3D();
  for (auto& pObj : weather.m_lstFinishedFadeObjs) {
    const int32_t id = pObj->m_nID;
    // The billboard goes before its id is returned, so an id never sits in the free pool while its
    // old picture is still in the scene.
    if (pScene && pScene->GetBillboard(id)) pScene->DeleteBillboard(id, false, true);
    ReturnEffectID(*pObj);
  }
  // The shared frame empties the list at its next weather step.
  weather.m_lstFinishedFadeObjs.clear();
  ShowFires();
  // Only Irda obeys the fog switch here. The test stands after the recycling and the fires, so
  // neither depends on it.
  if (GAME_IsIrda() && !WeatherOptionOn(&COptionsInfo::m_bFog)) return;
  // One draw decides both effects: 1 to 64 allows dust and splashes, 1 to 33 burning terrain as
  // well. A draw of 50 gives dust only, a draw of 20 both, as far as the options allow.
  const int r = WeatherLookDraw(1, 100, __LINE__);
  if (r < 65 && WeatherOptionOn(&COptionsInfo::m_bDustEffects)) CreateDustAndUnitSplashes();
  if (r < 34 && WeatherOptionOn(&COptionsInfo::m_bFireEffects)) ShowBurningTerrain();
}

void CDDModeBattle3D::HandleWeatherSound() {
  LogMessage(LOG_WARNING, "CDDModeBattle3D::HandleWeatherSound:Entering\n");
  if (!g_pSoundX || !m_pBattlefield) return;
  const CWeatherParams& w = m_pBattlefield->m_Weather;
  const float amount = w.m_Current.m_fPrecipAmount;
  int nSound = -1;
  if (w.m_nPrecipitationType == 2 && amount > 0.01f)
    nSound = kSoundRain;
  else if (w.m_nPrecipitationType == 1 && amount > 0.01f)
    nSound = kSoundSnow;
  else if (w.m_Current.m_fFogDensity > 0.00001f)
    nSound = kSoundWind;
  if (nSound >= 0) g_pSoundX->RequestBattleSound(nSound, CPoint2i());
  LogMessage(LOG_WARNING, "CDDModeBattle3D::HandleWeatherSound:Leaving\n");
}

// Announces a change of bad weather once. m_nWeatherPopupID holds the last pop-up sent, or -1
// before the first, and a target equal to it sends nothing.
void CDDModeBattle3D::CheckWeatherPopups() {
  if (!m_pBattlefield) return;
  CWeatherParams& w = m_pBattlefield->m_Weather;
  // The cast drops the fraction, so a draw of 0.755 gives 75 and does not pass the test for more
  // than 75.
  const int i = static_cast<int>(w.m_Current.m_fPrecipDraw * 100.0f);
  const int v = w.GetVisibility();
  int nTarget = -1;
  const int type = w.m_nPrecipitationType;
  // Heavy rain or snow is tested before visibility, so it wins when both hold. Poor visibility is
  // announced only with rain or snow, not in dry fog.
  if (type == 2 && i > 75)
    nTarget = kPopupHeavyRain;
  else if (type == 1 && i > 75)
    nTarget = kPopupHeavySnow;
  else if ((type == 1 || type == 2) && v < 35)
    nTarget = kPopupPoorVisibility;
  if (nTarget < 0 || nTarget == m_nWeatherPopupID) return;
  // The old pop-up is closed before the new one opens: going from heavy rain (55) to poor
  // visibility (59) sends 56 and then 59.
  if (m_nWeatherPopupID != -1) AddPopupMsg(m_nWeatherPopupID + 1, -1, nullptr, -1);
  AddPopupMsg(nTarget, -1, nullptr, -1);
  m_nWeatherPopupID = nTarget;
}

// Succeeds only when both the frame and the arrow were made. Other variants than Ulvo and Pemra
// get no wind indicator.
bool CDDModeBattle3D::InitWindIndicator() {
  C3DScrollScene* pScene = GetScene3D();
  if (!pScene || (g_dwGameFlags & (GAMEFLAG_ULVO | GAMEFLAG_PEMRA)) == 0) return false;
  CDDImageSet* pFrame = pScene->NewImageSet(
      VariantFile("%sImages\\bttl\\interface\\bttl_icon_IfcWindDirectionFrame.bmp").c_str(),
      kWindFrameSet, 1, 1, nullptr, true);
  CDDImageSet* pArrow = pScene->NewImageSet(
      VariantFile("%sImages\\bttl\\interface\\bttl_icon_IfcWindDirectionArrow.bmp").c_str(),
      kWindArrowSet, 1, 4, nullptr, true);
  const CDDSprite* pMap = pScene->GetSprite(kMiniMapSprite);
  // The frame lies one layer above the mini map and the arrow one above the frame; without a mini
  // map they start at layer 10.
  const int32_t z = pMap ? pMap->m_nZ + 1 : 10;
  CDDSprite* a = pFrame ? pScene->NewFixedSprite2(pFrame, nullptr, kWindFrameSprite, 0, 0, z) : nullptr;
  CDDSprite* b = pArrow ? pScene->NewFixedSprite2(pArrow, nullptr, kWindArrowSprite, 24, 0, z + 1)
                        : nullptr;
  if (b) {
    // The centre is the sprite's place plus half a cell, so the arrow turns about its own middle.
    // It must follow the x of 24 given above: a cell 40 wide gives 44.
    b->SetRotationCentre(CPoint2i(24 + pArrow->m_nCellWidth / 2, pArrow->m_nCellHeight / 2));
    b->SetRotation(0.0f);
  }
  return a && b;
}

void CDDModeBattle3D::UpdateWindIndicator() {
  C3DScrollScene* pScene = GetScene3D();
  CDDSprite* pArrow = pScene ? pScene->GetSprite(kWindArrowSprite) : nullptr;
  if (!pArrow || !m_pBattlefield) return;
  const CPoint2i wind = m_pBattlefield->m_Weather.GetWindVector();
  // The heading is taken relative to the camera, so the arrow stays right as the view turns: wind
  // at 30 with the camera at 90 gives -60, normalised to 300.
  const float a = Normalised360(wind.GetOrientation(false).GetHeading() -
                                pScene->GetCameraHeading().GetHeading());
  pArrow->SetRotation(-a);
  const double len = std::hypot(static_cast<double>(wind.m_nX), static_cast<double>(wind.m_nY));
  // Wind strength picks the column in steps of 20, rounded to the nearest: a length of 29 shows
  // column 1, and 50 or more the last of four.
  int col = static_cast<int>(std::lround(len / 20.0));
  const CDDImageSet* pSet = pScene->GetImageSet(kWindArrowSet);
  const int cols = pSet ? pSet->m_nCols : 4;
  if (col > cols - 1) col = cols - 1;
  pArrow->SetColumn(col);
}

bool CDDModeBattle3D::InitWeatherIndicator() {
  C3DScrollScene* pScene = GetScene3D();
  if (!pScene || !m_pBattlefield ||
      (g_dwGameFlags & (GAMEFLAG_BRASK | GAMEFLAG_PEMRA | GAMEFLAG_OZUL)) == 0)
    return false;
  CDDImageSet* pIcons = pScene->NewImageSet(
      VariantFile("%sImages\\bttl\\interface\\weather_indicator_bkgnd.BMP").c_str(),
      kWeatherIconSet, 1, 5, nullptr, true);
  CDDImageSet* pDial = pScene->NewImageSet(
      VariantFile("%sImages\\bttl\\interface\\weather_indicator_main.BMP").c_str(),
      kWeatherDialSet, 1, 1, nullptr, true);
  const CDDSprite* pMap = pScene->GetSprite(kMiniMapSprite);
  // The wind indicator uses the first two layers above the mini map and this one the next two, so
  // they do not share a layer in Pemra, which has both.
  const int32_t z = pMap ? pMap->m_nZ + 1 : 10;
  CDDSprite* a = pIcons ? pScene->NewFixedSprite2(pIcons, nullptr, kWeatherIconSprite, 141, 133, z + 2)
                        : nullptr;
  CDDSprite* b = pDial ? pScene->NewFixedSprite2(pDial, nullptr, kWeatherDialSprite, 141, 138, z + 3)
                       : nullptr;
  if (b) {
    b->SetRotationCentre(CPoint2i(141 + pDial->m_nCellWidth / 2,
                                  138 + pDial->m_nCellHeight / 2));
    // The dial turns 15 degrees an hour, starting from half a turn at midnight: hour 6 gives 90 +
    // 180 = 270, negated for the sprite.
    b->SetRotation(-static_cast<float>(m_pBattlefield->m_DateA.m_nHour * 15 + 180));
  }
  return a && b;
}

void CDDModeBattle3D::UpdateWeatherIndicator() {
  C3DScrollScene* pScene = GetScene3D();
  if (!pScene || !m_pBattlefield) return;
  CWeatherParams& w = m_pBattlefield->m_Weather;
  if (CDDSprite* pDial = pScene->GetSprite(kWeatherDialSprite))
    pDial->SetRotation(-Normalised360(static_cast<float>(m_pBattlefield->m_DateA.m_nHour * 15 + 180)));
  CDDSprite* pIcon = pScene->GetSprite(kWeatherIconSprite);
  if (!pIcon) return;
  const int i = static_cast<int>(w.m_Current.m_fPrecipDraw * 100.0f);
  const int v = w.GetVisibility();
  // Chooses the icon by visibility when rain or snow is weak: above 80 column 0, below 35 column
  // 1, and 35 to 80 column 4.
  const auto dry = [v]() { return v > 80 ? 0 : v < 35 ? 1 : 4; };
  if (w.m_nPrecipitationType == 2)
    pIcon->SetColumn(i > 50 ? 3 : dry());
  else if (w.m_nPrecipitationType == 1)
    pIcon->SetColumn(i > 50 ? 2 : dry());
}

// Shows one of three sprites at each of the 200 places: player, opponent or fog. Returns false
// when the bar is off, the scene or battlefield is missing, or the percentage is above 100 in
// clear sight, and then no sprite is touched.
bool CDDModeBattle3D::UpdateStrengthBar(int nPercent) {
  // The bar is switched on by a second-word game flag that start-up always clears.
  constexpr uint32_t kStrengthBarFlag = 0x80;
  if ((g_dwGameFlags2 & kStrengthBarFlag) == 0 || !m_pBattlefield) return false;
  C3DScrollScene* pScene = GetScene3D();
  if (!pScene) return false;
  // A shown segment is also raised to layer 5 and a hidden one dropped to 3. Ids without a sprite
  // are passed over.
  const auto set = [pScene](int32_t id, bool bShow) {
    if (CDDSprite* s = pScene->GetSprite(id)) {
      s->SetVisible(bShow);
      s->SetZOrder(bShow ? 5 : 3);
    }
  };
  // In poor visibility the fog row replaces both others, so the balance is hidden and nPercent is
  // not read.
  if (m_pBattlefield->m_Weather.GetVisibility() <= 35) {
    for (int k = 0; k < kStrengthSegments; ++k) {
      set(kStrengthFogRow + k, true);
      set(kStrengthPlayerRow + k, false);
      set(kStrengthOpponentRow + k, false);
    }
    return true;
  }
  if (nPercent > 100) return false;
  for (int k = 0; k < kStrengthSegments; ++k) {
    // Two segments stand for one percent: 30 gives segments 0 to 59 to the player and 60 to 199 to
    // the opponent.
    const bool bPlayer = k < 2 * nPercent;
    set(kStrengthPlayerRow + k, bPlayer);
    set(kStrengthOpponentRow + k, !bPlayer);
    set(kStrengthFogRow + k, false);
  }
  return true;
}

// Brings the pictures into line with the battle's present state. The division loop reads the
// battlefield directly and needs its own test; the terrain, hazard, weather sound and indicator
// steps return by themselves when it is missing.
void CDDModeBattle3D::UpdateBattlefieldLooks() {
  if (m_pBattlefield)
    for (CDivision* d : m_pBattlefield->m_Divisions.m_lstDivisions) UpdateDivisionMarkers(d);
  UpdateTerrainBillboards();
  AnimateTerrainMeshes();
  UpdateFlagMiniMapMarkers();
  ShowRoamingHazard();
  UpdateProjectileBillboards();
  UpdateEffectBillboards();
  HandleWeatherSound();
  if (g_dwGameFlags & (GAMEFLAG_ULVO | GAMEFLAG_PEMRA)) UpdateWindIndicator();
  if (g_dwGameFlags & (GAMEFLAG_PEMRA | GAMEFLAG_BRASK)) UpdateWeatherIndicator();
}
