/*
 * Holds what both layouts of the battle report share: the engagement's results and the helpers
 * that put flags, labels and values on the picture. The constructor only stores data; a derived
 * layout places the texts and calls LoadColourSets before its first flag, because AddArmyFlag
 * refers to the colour sets by number. For each army the layout asks TakeArmyToShow first, then
 * builds the block from KilledOf and the Add helpers, with ids made of a base plus the army's id.
 */
#include "campaigndlg/DDDlgBattleReport.h"

#include <string>

#include "campaigndlg/NationTexts.h"
#include "dialogs/DialogParts.h"
#include "engine2d/scene/TextBlock.h"
#include "nations/Nation.h"
#include "nations/WorldArmy.h"

namespace {
constexpr int32_t kReportColourCount = 18;
constexpr int32_t kReportValueFont = 28;
constexpr int32_t kReportTopLayer = 32767;
constexpr int32_t kReportFlagBackLayer = 32666;
}  // namespace

CDDDlgBattleReport::CDDDlgBattleReport(bool bVictory, CPoint2i ptPosition, double dArmiesEfficiency,
                                       double dEnemyEfficiency, CWorldArmy* pLeadArmy,
                                       const CWorldArmyList& armies, const CWorldArmyList& enemyArmies,
                                       const CUIntMap& killedSoldiers, int32_t nEngagementKind,
                                       int32_t nCastleID, int32_t nPersonID, int nArmiesStrengthAtStart,
                                       int nEnemyStrengthAtStart, int nArmiesStrengthAtEnd,
                                       int nEnemyStrengthAtEnd, int32_t nBackgroundFileID)
    : CDDDlgClickableImage(nBackgroundFileID, ptPosition, true),
      m_bVictory(bVictory),
      m_nEngagementKind(nEngagementKind),
      m_nEngagementPersonID(nPersonID),
      m_nEngagementCastleID(nCastleID),
      m_pLeadArmy(pLeadArmy),
      m_dArmiesEfficiency(dArmiesEfficiency),
      m_dEnemyEfficiency(dEnemyEfficiency),
      m_nArmiesStrengthAtStart(nArmiesStrengthAtStart),
      m_nEnemyStrengthAtStart(nEnemyStrengthAtStart),
      m_nArmiesStrengthAtEnd(nArmiesStrengthAtEnd),
      m_nEnemyStrengthAtEnd(nEnemyStrengthAtEnd) {
  m_nType = DIALOG_TYPE_BATTLE_REPORT;
  m_bCloseOnRightClick = true;
  m_listArmies.AddAll(armies);
  m_listEnemyArmies.AddAll(enemyArmies);
  // Copied entry by entry, so the report does not depend on the caller's map once it is built.
  for (const auto& [nArmy, nKilled] : killedSoldiers.m_mapValues) m_mapKilledSoldiers.SetAt(nArmy, nKilled);
}

// The lists only refer to the campaign's armies, so they are emptied here without giving up the
// armies themselves.
CDDDlgBattleReport::~CDDDlgBattleReport() {
  m_mapKilledSoldiers.RemoveAll();
  m_listArmies.Clear(false);
  m_listEnemyArmies.Clear(false);
}

bool CDDDlgBattleReport::IsWinningArmy(const CWorldArmy* pArmy) const {
  if (!pArmy) return false;
  // The winners are the engaging side after a victory and the enemy after a defeat. The match is
  // by id, so another object with the same id counts too, and an army in neither list gives false.
  return (m_bVictory ? m_listArmies : m_listEnemyArmies).FindByID(pArmy->m_nID) != nullptr;
}

int32_t CDDDlgBattleReport::BackgroundFor(bool bVictory, bool bAtCastle) {
  if (bVictory) return bAtCastle ? BATTLE_REPORT_WON_AT_CASTLE : BATTLE_REPORT_WON_IN_FIELD;
  return bAtCastle ? BATTLE_REPORT_LOST_AT_CASTLE : BATTLE_REPORT_LOST_IN_FIELD;
}

int CDDDlgBattleReport::KilledOf(const CWorldArmy* pArmy) const {
  uint32_t n = 0;
  // An army missing from the map and one entered with 0 losses give the same answer.
  if (pArmy && m_mapKilledSoldiers.Find(static_cast<uint32_t>(pArmy->m_nID), n)) return static_cast<int>(n);
  return 0;
}

void CDDDlgBattleReport::LoadColourSets() {
  for (int32_t i = 0; i < kReportColourCount; ++i) {
    const std::string strPath = CDLG_FlagBackgroundPath(i);
    // Colour i becomes set 12 + i. A set that already exists is kept, so a repeated call loads
    // nothing twice, and a colour without a path is left out.
    if (!strPath.empty() && !GetImageSet(BATTLE_REPORT_COLOUR_SETS + i))
      NewImageSet(strPath.c_str(), BATTLE_REPORT_COLOUR_SETS + i, 1, 2, false);
  }
}

bool CDDDlgBattleReport::TakeArmyToShow(const CWorldArmy* pArmy) {
  // The null test must come first, as the id is read next. insert().second is true only for an id
  // that was not yet in the set, so asking and marking are one step: a second call for the same
  // army gives false.
  return pArmy && m_setShownArmies.insert(pArmy->m_nID).second;
}

CDDSprite* CDDDlgBattleReport::AddArmyFlag(const CWorldArmy* pArmy, CPoint2i pt, bool bButtonSet) {
  const CNation* pNation = pArmy ? pArmy->GetNation() : nullptr;
  // An army without a nation gets no flag, so callers must cope with a null result.
  if (!pNation) return nullptr;
  const int32_t n = pArmy->m_nID;
  // Without the button layout the flag picture holds two cells in every variant; the banner then
  // finds its set made.
  if (!bButtonSet && !GetImageSet(n + BATTLE_REPORT_FLAG_SET))
    NewImageSet(CDLG_NationFlagPath(pNation->m_nFlagID).c_str(), n + BATTLE_REPORT_FLAG_SET, 1, 2, true);
  // A colour outside 0..17 falls back to 0, which keeps the set number within 12..29: colour 5
  // uses set 17, and -1 or 18 uses set 12.
  const int32_t nColour = pNation->m_nColourID >= 0 && pNation->m_nColourID < kReportColourCount ? pNation->m_nColourID : 0;
  return CDLG_AddNationBanner(*this, pNation, BATTLE_REPORT_COLOUR_SETS + nColour, n + BATTLE_REPORT_FLAG_BACK,
                              n + BATTLE_REPORT_FLAG_SET, n + BATTLE_REPORT_FLAG, pt, kReportFlagBackLayer);
}

CTextBlock* CDDDlgBattleReport::AddLabel(int32_t nID, const char* pszKey, CPoint2i pt) {
  CTextBlock* p = NewTextBlockLike(nID, DLG_GetTextBlockByTag(pszKey), pt);
  // The block may be null, so the layer is set only on one that was made.
  if (p) p->m_nZ = kReportTopLayer;
  return p;
}

CTextBlock* CDDDlgBattleReport::AddValue(int32_t nID, const char* pszText, CPoint2i pt) {
  // Created empty because the text passed here is UTF-16 while the callers hand over char strings;
  // the narrow text is set afterwards.
  CTextBlock* p = NewTextBlock(nID, kReportValueFont, u"", pt);
  if (p) {
    p->SetTextFromNarrow(pszText);
    p->m_nZ = kReportTopLayer;
  }
  return p;
}
