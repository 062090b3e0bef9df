/*
 * Holds the state of one map region, stores it, and resolves its castle and nation through the
 * campaign data. Links are kept as ids and looked up on every call, so the lookups need
 * m_pCampaignData to be set and give null without it. The AssignBrask methods overwrite members
 * from fixed tables keyed by m_nID, so the id has to be set before they are called. The remaining
 * methods build text keys and battlefield names from the id and compare the armies within reach.
 */
#include "persons/Territory.h"

#include <cstdio>

#include "campaign/CampaignData.h"
#include "campaign/Castle.h"
#include "engine2d/text/LocalTextManager.h"
#include "foundation/io/FileStream.h"
#include "foundation/io/Log.h"
#include "foundation/io/RecordDigest.h"
#include "foundation/io/RecordReader.h"
#include "foundation/io/RecordWriter.h"
#include "foundation/math/RandStream.h"
#include "nations/NationList.h"
#include "nations/WorldArmyList.h"
#include "shell/GameFlags.h"

namespace {
// The second campaign map runs only in the Brask variant with the classic map switched off.
bool OnBraskSecondMap() {
  return GAME_GetVariant() == EGameVariant::Brask && !g_bBuildClassicWorldMap;
}

// A map position preceded by a word that carries no meaning.
template <class Io>
void TransferPaddedPoint(Io& io, CPoint2i& pt, const char* pszWhat) {
  // Written as 0 and dropped after reading; the word has to stay because the stored layout
  // contains it.
  int32_t nWord = 0;
  io.Value(nWord, pszWhat);
  io.Value(pt.m_nX, pszWhat);
  io.Value(pt.m_nY, pszWhat);
}
}  // namespace

// The id is still -1 at this point, so on the second map the castle id stays -1 until the
// assignment is run again with a real id.
CTerritory::CTerritory() { AssignBraskCastle(); }

template <class Io>
void CTerritory::Transfer(Io& io, int32_t v) {
  io.Value(m_nID, "id");
  io.Value(m_nCastleID, "castle id");
  if (v < TERRITORY_V2_ANCHOR) return;
  // This item has its own gate instead of an early return because it sits in front of the anchor,
  // which version 2 already stores. Later versions only added items at the end.
  if (v >= TERRITORY_V3_NATION) io.Value(m_nNationID, "nation id");
  io.Record(m_ptAnchor, "anchor");
  if (v < TERRITORY_V4_LOCKED) return;
  io.Flag(m_bLocked, "locked");
  if (v < TERRITORY_V5_VALUE_J) return;
  io.Value(m_nValueJ, "value J");
  if (v < TERRITORY_V6_VALUES_AND_POINTS) return;
  // The five values share one label, so a failure among them is reported for the group.
  for (int32_t* p : {&m_nValueB, &m_nValueC, &m_nValueD, &m_nValueE, &m_nValueF})
    io.Value(*p, "values B..F");
  io.Flag(m_bFlagA, "flag A");
  io.Value(m_nValueH, "value H");
  TransferPaddedPoint(io, m_ptSecondary, "secondary point");
  TransferPaddedPoint(io, m_ptLocation, "location");
  io.Value(m_nAmount, "amount");
  io.Value(m_nValueI, "value I");
  if (v < TERRITORY_V7_FLAG_B) return;
  io.Flag(m_bFlagB, "flag B");
  if (v < TERRITORY_V8_POINT_LIST) return;
  io.Record(m_listPoints, "point list");
  if (v < TERRITORY_V9_FLAG_C) return;
  io.Flag(m_bFlagC, "flag C");
  if (v < TERRITORY_V10_KIND_AND_DATE) return;
  io.Value(m_dwKindFlags, "kind flags");
  io.Value(m_nValueA, "value A");
  io.Record(m_date, "date");
  io.Value(m_nValueG, "value G");
  io.Value(m_nSecondCastleID, "second castle id");
  if (v < TERRITORY_V11_NAME) return;
  io.String(m_strName, "name");
}

bool CTerritory::Write(CFileStream& fs) {
  fs.WriteInt(TERRITORY_RECORD_VERSION);
  CRecordWriter io(fs);
  Transfer(io, TERRITORY_RECORD_VERSION);
  return true;
}

bool CTerritory::Read(CFileStream& fs) {
  int32_t nVersion = 0;
  if (!fs.ReadInt(nVersion)) {
    LogMessage(LOG_ERROR, "CTerritory::Read - record cut short\n");
    return false;
  }
  if (nVersion < TERRITORY_OLDEST_RECORD_VERSION || nVersion > TERRITORY_RECORD_VERSION) {
    LogMessage(LOG_ERROR, "CTerritory::Read - unknown version %d\n", nVersion);
    return false;
  }
  // Reads straight into this object, unlike CTable::Read: after a cut record the members read
  // before the cut hold new values, so a false result means the territory is partly loaded.
  CRecordReader io(fs);
  Transfer(io, nVersion);
  if (!io.Ok()) LogMessage(LOG_ERROR, "CTerritory::Read - cut short at %s\n", io.Failed());
  return io.Ok();
}

CNation* CTerritory::GetOwnerNation() const {
  if (m_nNationID == -1 || !m_pCampaignData) return nullptr;
  return m_pCampaignData->m_nationList.GetNationByID(m_nNationID);
}

CCastle* CTerritory::GetCastle() const {
  if (m_nCastleID == -1 || !m_pCampaignData) return nullptr;
  return m_pCampaignData->m_castleList.FindByID(m_nCastleID);
}

int32_t CTerritory::SetOwnerNation(int32_t nNationID) {
  if (m_bLocked) return 0;
  // Without a castle the id is stored unchecked and no campaign is needed; -1 then clears the
  // owner and is also the return value.
  if (m_nCastleID != -1) {
    if (!m_pCampaignData) return 0;
    CCastle* pCastle = GetCastle();
    CNation* pNation = m_pCampaignData->m_nationList.GetNationByID(nNationID);
    if (!pCastle || !pNation) return 0;
    // The castle changes hands before the id is stored, and only when another nation holds it, so
    // repeating the call does not trigger a second change of owner.
    if (pCastle->m_pNation != pNation) pCastle->ChangeOwner(pNation, 0.0, true);
  }
  m_nNationID = nNationID;
  return nNationID;
}

void CTerritory::ReduceAmount(int32_t nAmount) {
  // 64 bits keep the difference from overflowing. 100 less 130 gives 0; a negative argument adds,
  // so 100 less -50 gives 150, capped at INT32_MAX.
  const int64_t n = static_cast<int64_t>(m_nAmount) - nAmount;
  m_nAmount = n <= 0 ? 0 : static_cast<int32_t>(std::min<int64_t>(n, INT32_MAX));
}

void CTerritory::AssignBraskCastle() {
  if (!OnBraskSecondMap()) return;
  // Indexed directly by territory id, with entry 0 as a filler: id 1 gives castle 12 and id 16
  // gives castle 26.
  static const int32_t kCastles[17] = {-1, 12, 11, 9, 10, 13, 14, 23, 15,
                                       17, 16, 18, 19, 20, 21, 22, 26};
  m_nCastleID = (m_nID >= 1 && m_nID <= 16) ? kCastles[m_nID] : -1;
}

// Each castle named here is also the first castle of one of the territories 2..16 in
// AssignBraskCastle: 11 belongs to territory 2 as well as to 38 and 39. Keep the two tables in
// step.
void CTerritory::AssignBraskSecondCastle() {
  if (!OnBraskSecondMap()) return;
  switch (m_nID) {
    case 38: case 39: m_nSecondCastleID = 11; break;
    case 40: m_nSecondCastleID = 9; break;
    case 41: m_nSecondCastleID = 10; break;
    case 42: case 43: case 44: m_nSecondCastleID = 23; break;
    case 45: m_nSecondCastleID = 15; break;
    case 58: m_nSecondCastleID = 22; break;
    case 59: case 60: m_nSecondCastleID = 26; break;
    default: m_nSecondCastleID = -1; break;
  }
}

// Writes the id directly, past the lock and the castle handover of SetOwnerNation. An id without a
// case loses its nation, as 46..50 do.
void CTerritory::AssignBraskNation() {
  if (!OnBraskSecondMap()) return;
  switch (m_nID) {
    case 1: m_nNationID = 7; break;
    case 2: case 38: case 51: m_nNationID = 10; break;
    case 3: case 5: case 39: case 40: m_nNationID = 1; break;
    case 4: case 41: m_nNationID = 9; break;
    case 6: m_nNationID = 11; break;
    case 7: case 42: case 58: m_nNationID = 6; break;
    case 8: case 10: case 59: m_nNationID = 4; break;
    case 9: case 11: case 43: m_nNationID = 5; break;
    case 12: case 13: case 14: case 16: case 44: m_nNationID = 2; break;
    case 15: case 45: case 60: m_nNationID = 3; break;
    default: m_nNationID = -1; break;
  }
}

void CTerritory::AssignBraskLock() {
  if (!OnBraskSecondMap()) return;
  // Only ever sets the lock; a territory outside the range keeps the state it had.
  if (m_nID >= 46 && m_nID <= 51) m_bLocked = true;
}

std::string CTerritory::GetTerrainDataName(int nChance) const {
  // Drawn before the id is looked at, so each call advances the stream by at least one number. The
  // test below is strict: a chance of 30 succeeds on rolls 1..29, and a chance of 1 or less never
  // does.
  const int r = RandomInt(1, 100, 0, __FILE__, __LINE__);
  int k = m_nID;
  if (k == -2)
    k = RandomInt(38, 51, 0, __FILE__, __LINE__);
  else if (r < nChance && k >= 1 && k <= 16)
    k = k >= 11 ? RandomInt(49, 51, 0, __FILE__, __LINE__) : RandomInt(46, 48, 0, __FILE__, __LINE__);
  // For example, id 12 replaced by a drawn 50 ends in "F13", since 50 - 37 = 13.
  const std::string strBase = "bttl_data_TerrainData_Brask_";
  if (k >= 1 && k <= 37) return strBase + "C" + std::to_string(k);
  if (k >= 38 && k <= 57) return strBase + "F" + std::to_string(k - 37);
  if (k >= 58 && k <= 60) return strBase + "S" + std::to_string(k - 57);
  return strBase + "F1";
}

int CTerritory::GetNameTextID() const {
  static const char* const kNamed[] = {
      "SHIOJIRITOUGE", "UEDAHARA", "ODAWARA", "KAWANAKAJIMA_FUSE", "SATSUTA_VALLEY", "MIKATA_GA_HARA",
      "NAGAKUTE"};  // ids 39..45
  static const char* const kLate[] = {"KAWANAKAJIMA", "MINASETOGE", "NAGASHINO"};  // ids 58..60
  // The fallback for ids without a name of their own, such as 1..38 and 52..57. The shared names
  // count from 1, so id 47 becomes RANDOM_02.
  char szName[64] = "SEZAWA";
  if (m_nID >= 39 && m_nID <= 45)
    std::snprintf(szName, sizeof szName, "%s", kNamed[m_nID - 39]);
  else if (m_nID >= 46 && m_nID <= 51)
    std::snprintf(szName, sizeof szName, "RANDOM_%02d", m_nID - 45);
  else if (m_nID >= 58 && m_nID <= 60)
    std::snprintf(szName, sizeof szName, "%s", kLate[m_nID - 58]);
  char szKey[96];
  std::snprintf(szKey, sizeof szKey, "LOCALTEXT_Brask_TERRITORY_NAME_%s", szName);
  return g_pLocalTextManager ? g_pLocalTextManager->FindByTag(szKey) : 0;
}

std::u16string CTerritory::GetDescription() const {
  char szKey[96];
  const char* pszBase = "LOCALTEXT_Brask_WRLD2_TERRITORY_DESC_";
  if (m_nID >= 1 && m_nID <= 60)
    std::snprintf(szKey, sizeof szKey, "%sID%d", pszBase, m_nID);
  else
    std::snprintf(szKey, sizeof szKey, "%sDEFAULT", pszBase);
  // The manager, the block and its text may each be null; any of them missing gives an empty
  // string.
  const CTextBlock* pBlock = g_pLocalTextManager ? g_pLocalTextManager->GetTextBlockByTag(szKey) : nullptr;
  const char16_t* psz = pBlock ? pBlock->GetText() : nullptr;
  return psz ? std::u16string(psz) : std::u16string();
}

double CTerritory::GetForceRatio(const CNation* pNation, int nTurns, int* pEnemy, int* pOwn) const {
  CWorldArmyList own, enemies;
  if (m_pCampaignData) {
    // The travel budget for both searches: 3 turns allow a cost of 2700.
    const int nCost = nTurns * 900;
    m_pCampaignData->m_worldArmyList.CollectByRelationWithinCost(own, 32, pNation, -1, nCost, m_ptLocation);
    m_pCampaignData->m_worldArmyList.CollectByRelationWithinCost(enemies, 1, pNation, -1, nCost, m_ptLocation);
  }
  const int nEnemy = enemies.GetTotalStrength(true, true);
  const int nOwn = own.GetTotalStrength(true, true);
  if (pEnemy) *pEnemy = nEnemy;
  if (pOwn) *pOwn = nOwn;
  // Own 500 against 250 gives 2.0. Without a campaign both lists are empty and 0 / 0 gives NaN,
  // for which every ordered comparison is false, so callers must allow for it.
  return static_cast<double>(nOwn) / static_cast<double>(nEnemy);
}


// Uses the newest version whatever version was loaded, so the digest covers every stored item.
void CTerritory::Describe(CRecordDigest& io) { Transfer(io, TERRITORY_RECORD_VERSION); }
