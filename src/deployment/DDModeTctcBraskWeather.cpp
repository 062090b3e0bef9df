// The weather report of the Brask deployment screen: the attack hour, the chances of snow or
// rain and of fog at that hour, the weather kind drawn from them, the enemy's choice of the
// hour and the cast-fog button of a ruler whose nation can call the fog.
#include <cstdio>

#include "campaign/CampaignData.h"
#include "deployment/DDModeTctcBrask.h"
#include "dialogs/DialogParts.h"
#include "engine2d/scene/DDCmdBtn.h"
#include "engine2d/scene/DDSprite.h"
#include "engine2d/scene/DDStaticScene.h"
#include "engine2d/scene/TextBlock.h"
#include "foundation/math/Date.h"
#include "foundation/math/RandStream.h"
#include "nations/Nation.h"
#include "nations/WorldArmy.h"
#include "nations/WorldArmyList.h"
#include "persons/Person.h"

namespace {
int WeatherDraw(int lo, int hi) { return RandomInt(lo, hi, 0, __FILE__, __LINE__); }

// The hour of an attack time on the date; false for a time the screen does not offer.
bool SetAttackHour(CDate& date, int t) {
  // Time 2 falls to the default and leaves the date untouched. With sunrise at 6, time 0 gives 5
  // o'clock and time 1 gives 7.
  switch (t) {
    case 0: date.SetHour(date.GetSunriseHour() - 1); return true;
    case 1: date.SetHour(date.GetSunriseHour() + 1); return true;
    case 3: date.SetHour(13); return true;
    default: return false;
  }
}

// The text is written even when the block ends up hidden. A missing scene or block is skipped, so
// a forecast can run without its report on screen.
void SetPercent(CScene* pScene, int32_t nID, int nValue, bool bShow) {
  CTextBlock* p = pScene ? pScene->GetTextBlock(nID) : nullptr;
  if (!p) return;
  char text[16];
  std::snprintf(text, sizeof text, "%d%%", nValue);
  p->SetTextFromNarrow(text);
  if (bShow) p->m_dwFlags &= ~RF_HIDDEN;
  else p->m_dwFlags |= RF_HIDDEN;
}
void ShowBlock(CScene* pScene, int32_t nID, bool bShow) {
  CTextBlock* p = pScene ? pScene->GetTextBlock(nID) : nullptr;
  if (!p) return;
  if (bShow) p->m_dwFlags &= ~RF_HIDDEN;
  else p->m_dwFlags |= RF_HIDDEN;
}
}  // namespace

// Hands out the campaign's own date, not a copy, so a SetHour through this pointer moves the
// campaign's hour. The default date is made on the first call and reused.
CDate* CDDModeTctcBrask::GetForecastDate() {
  if (m_TctcInfo.m_pCampaignData) return &m_TctcInfo.m_pCampaignData->m_date;
  // A battle without a campaign is fought on the battle's own default day.
  if (!m_pQuickBattleDate) m_pQuickBattleDate = new CDate(2006, 1, 8, 1, 0);
  return m_pQuickBattleDate;
}

void CDDModeTctcBrask::ShowWeatherReport() {
  if (auto* pScene = GetStaticScene()) {
    // Snow and rain share one place: labels 36 and 34 sit at the same point, and so do values 37
    // and 35 below. One of each pair must stay hidden or they overprint.
    const struct {
      int32_t nID;
      const char* pszTag;
      CPoint2i pt;
    } kLabels[] = {{19, "LOCALTEXT_STD_TCTC_WEATHER_LABEL", {633, 524}},
                   {36, "LOCALTEXT_Brask_TCTC_WEATHER_REPORT_SNOW_PERCENTAGE_LABEL", {633, 549}},
                   {34, "LOCALTEXT_Brask_TCTC_WEATHER_REPORT_RAIN_PERCENTAGE_LABEL", {633, 549}},
                   {32, "LOCALTEXT_Brask_TCTC_WEATHER_REPORT_FOG_PERCENTAGE_LABEL", {818, 549}}};
    for (const auto& l : kLabels) pScene->NewTextBlockLike(l.nID, DLG_GetTextBlockByTag(l.pszTag), l.pt);
    for (const auto& v : {std::pair<int32_t, CPoint2i>{37, {783, 549}}, {35, {783, 549}}, {33, {968, 549}}})
      pScene->NewTextBlock(v.first, 28, u"", v.second);
  }
  // Comes after the blocks are made, because the update finds them by number.
  UpdateWeatherForecast(m_nAttackTime, false);
}

// A time that SetAttackHour refuses returns false before the kind or the screen is touched.
// Otherwise the report is refreshed, while the kind changes only in multiplayer, on bRedraw or
// while it is 5.
bool CDDModeTctcBrask::UpdateWeatherForecast(int t, bool bRedraw) {
  CDate& date = *GetForecastDate();
  if (!SetAttackHour(date, t)) return false;
  int& nKind = m_TctcInfo.m_nBattlefieldParam;
  // For kind 1 these starting values stand, fog at 100 and the rest at 0, and the date is not
  // asked.
  int rain = 0, fourth = 0, fog = 100, snow = 0;
  if (nKind != 1) {
    rain = static_cast<int>(date.GetRainChance());
    fourth = static_cast<int>(date.GetWeather4Chance());
    fog = static_cast<int>(date.GetFogChance());
    snow = static_cast<int>(date.GetSnowChance());
  }
  if (m_TctcInfo.m_nBattleKind == TCTC_KIND_MULTIPLAYER) {
    nKind = 5;
  } else if (bRedraw || nKind == 5) {
    const int r = WeatherDraw(1, 100);
    // One draw meets the limits in this order and the first match wins. With rain 20, fog 50, snow
    // 0 and fourth 10, a draw of 19 gives 3, 20 to 49 give 1, 50 to 59 give 4 and 60 upwards gives
    // 0.
    nKind = r < rain ? 3 : r < fog ? 1 : r < snow ? 2 : r < fog + fourth ? 4 : 0;
  }
  const bool bWinter = date.GetSeason() == 0;
  SetPercent(m_pScene, 37, snow, bWinter);
  ShowBlock(m_pScene, 36, bWinter);
  SetPercent(m_pScene, 35, rain, !bWinter);
  ShowBlock(m_pScene, 34, !bWinter);
  SetPercent(m_pScene, 33, fog, true);
  ShowBlock(m_pScene, 32, true);
  return true;
}

// Notes the best hour for each weather, then picks among them by chance and by the enemy's troops.
// The scan leaves the shared date at 13 o'clock, so the forecast must be updated for the returned
// time afterwards.
int CDDModeTctcBrask::ChooseEnemyAttackTime() {
  if (m_pScene)
    if (CDDSprite* p = m_pScene->GetSprite(TCTC_SPRITE_ATTACK_TIME); p && p->IsVisible()) p->SetVisible(false);
  CDate& date = *GetForecastDate();
  int bestRain = 0, bestFourth = 0, bestFog = 0, bestSnow = 0;
  int tRainSnow = -1, tFourth = -1, tFog = -1;
  for (int i = 0; i < 4; ++i) {
    SetAttackHour(date, i);
    const double rain = date.GetRainChance(), fourth = date.GetWeather4Chance();
    const double fog = date.GetFogChance(), snow = date.GetSnowChance();
    if (rain > bestRain) bestRain = static_cast<int>(rain), tRainSnow = i;
    if (fourth > bestFourth) bestFourth = static_cast<int>(fourth), tFourth = i;
    if (fog > bestFog) bestFog = static_cast<int>(fog), tFog = i;
    if (snow > bestSnow) bestSnow = static_cast<int>(snow), tRainSnow = i;
  }
  // A draw of 7 or less takes the foggiest hour before the enemy's army is looked at.
  if (WeatherDraw(1, 10) <= 7) return tFog;
  CCampaignData* pCampaign = m_TctcInfo.m_pCampaignData;
  const CWorldArmy* pEnemy = pCampaign ? pCampaign->m_worldArmyList.FindByID(m_TctcInfo.m_nTrailingIDs[1]) : nullptr;
  if (!pEnemy || pEnemy->m_listPersons.GetCount() == 0) return tFog;
  int rifles = 0, cavalry = 0;
  for (const CPerson* p : pEnemy->m_listPersons.m_lstPersons) {
    // Troops count only under a living adult whose command rating is above 200.
    if (!p || !p->m_bAlive || !p->IsAdult() || p->m_nCommandRating <= 200) continue;
    rifles += p->GetTroopCount(3);
    cavalry += p->GetTroopCount(2);
  }
  // This test goes first: with 170 rifles and 130 cavalry it decides, and the cavalry line is not
  // reached.
  if (rifles > 160) return tFourth == tRainSnow ? tFog : tFourth;
  if (cavalry > 120) return tRainSnow;
  const int r2 = WeatherDraw(1, 10);
  return r2 <= 3 ? 0 : r2 <= 6 ? 1 : 3;
}

void CDDModeTctcBrask::CreateCastFogButton() {
  CPerson* pLord = m_aGeneralEntries[0].pPerson;
  auto* pScene = GetStaticScene();
  if (!pScene || !pLord || !pLord->IsRuler()) return;
  const CNation* pNation = pLord->GetNation();
  if (!pNation || !(pNation->m_dwPolicyFlags & 0x2000)) return;
  auto* p = pScene->NewRolloverCmb2(2144, TCTC_SPRITE_CAST_FOG, 635, 505, 1000, false, CPoint2i(0, 0));
  if (!p) return;
  DLG_SetButtonLabel(p, "LOCALTEXT_Pemra_BUTTON_LABEL_CAST_FOG", 39, CPoint2i(3, 3));
  if (m_eWeatherSetting != 5) p->SetTranslucent(true, true);
}

// Switches the setting between 5 and 1. The battlefield parameter must be set before the update,
// which reads it: 1 pins the fog chance at 100, 5 brings back the date's own chances and a new
// draw.
void CDDModeTctcBrask::ClickCastFog() {
  if (m_pScene)
    if (auto* p = dynamic_cast<CDDCmdBtn*>(m_pScene->GetSprite(TCTC_SPRITE_CAST_FOG))) p->SetPressed(false);
  if (m_eWeatherSetting == 5) {
    m_eWeatherSetting = 1;
    m_TctcInfo.m_nBattlefieldParam = 1;
  } else if (m_eWeatherSetting == 1) {
    m_eWeatherSetting = 5;
    m_TctcInfo.m_nBattlefieldParam = 5;
  } else {
    return;
  }
  UpdateWeatherForecast(m_nAttackTime, true);
}

void CDDModeTctcBrask::ClickAttackTime() {
  if (m_TctcInfo.m_nBattleKind == TCTC_KIND_MULTIPLAYER || m_bEnemyChoseAttackTime) return;
  static const struct {
    int nTime, nText;
    const char* pszTag;
  } kSteps[] = {{1, 27, "LOCALTEXT_Brask_TCTC_BUTTON_LABEL_ATTACK_TIME_MORNING"},     // after dawn
                {3, 28, "LOCALTEXT_Brask_TCTC_BUTTON_LABEL_ATTACK_TIME_AFTER_NOON"},  // after morning
                {0, 26, "LOCALTEXT_Brask_TCTC_BUTTON_LABEL_ATTACK_TIME_DAWN"}};       // after afternoon
  // Steps from 0 to 1 to 3 and back to 0; another value takes the last row and so also goes to 0.
  const auto& s = kSteps[m_nAttackTime == 0 ? 0 : m_nAttackTime == 1 ? 1 : 2];
  m_nAttackTime = s.nTime;
  if (m_pScene)
    if (auto* p = dynamic_cast<CDDCmdBtn*>(m_pScene->GetSprite(TCTC_SPRITE_ATTACK_TIME))) {
      p->SetPressed(false);
      DLG_SetButtonLabel(p, s.pszTag, s.nText, CPoint2i(2, 2));
    }
  // With the setting at 5, a kind already drawn is kept for the new hour.
  UpdateWeatherForecast(m_nAttackTime, m_eWeatherSetting != 5);
}
