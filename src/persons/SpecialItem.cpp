/*
 * Keeps a special item's record and the three ids that say where it is: owner, nation and castle.
 * The placing methods change these ids together, because the queries combine them: an item counts
 * as stored only without an owner and with a castle that belongs to its nation. Persons hold no
 * list of their items; GiveToPerson finds them by walking the campaign's list. Methods that look
 * up persons or nations go through the campaign data pointer and treat a null one as nothing
 * found.
 */
#include "persons/SpecialItem.h"

#include <algorithm>
#include <cstdio>

#include "campaign/CampaignData.h"
#include "campaign/Castle.h"
#include "foundation/io/FileStream.h"
#include "foundation/io/Log.h"
#include "foundation/io/RecordDigest.h"
#include "foundation/io/RecordReader.h"
#include "foundation/io/RecordWriter.h"
#include "nations/Nation.h"
#include "persons/Person.h"
#include "persons/SpecialItemList.h"
#include "shell/FileDefs.h"

// Compares the whole value and does not test single bits, so a caller with several effects must
// ask for them one at a time.
int GetSpecialItemEffectBonus(uint32_t dwBit) {
  switch (dwBit) {
    case SPECIAL_ITEM_UNIT_SKILL_2:
    case SPECIAL_ITEM_UNIT_SKILL_4:
    case SPECIAL_ITEM_POPULARITY:
    case SPECIAL_ITEM_UNIT_SKILL_0:
    case SPECIAL_ITEM_UNIT_SKILL_1:
    case SPECIAL_ITEM_POLITICAL_SKILL:
    case SPECIAL_ITEM_COMBAT_SKILL:
    case SPECIAL_ITEM_UNIT_SKILL_3:
    case SPECIAL_ITEM_LEADERSHIP:
    case SPECIAL_ITEM_INTELLIGENCE:
      return 10;
    default:
      return 0;
  }
}

// Each version holds all items of the one before, so the first closed gate ends the record.
// Version 4 has no gate and stores the same items as version 3.
template <class Io>
void CSpecialItem::Transfer(Io& io, int32_t v) {
  io.Value(m_nID, "id");
  io.Value(m_dwEffects, "effects");
  if (v < SPECIAL_ITEM_V2_CLASS) return;
  io.Value(m_nClass, "class");
  if (v < SPECIAL_ITEM_V3_CASTLE_AND_NAME) return;
  io.Value(m_nCastleID, "castle id");
  io.String(m_strName, "name");
  if (v < SPECIAL_ITEM_V5_OWNER_AND_TEXT) return;
  io.Value(m_nOwnerID, "owner id");
  io.Text(m_szText, sizeof m_szText, "text");
  if (v < SPECIAL_ITEM_V6_IMAGE) return;
  io.Text(m_szImageFile, sizeof m_szImageFile, "image file");
  if (v < SPECIAL_ITEM_V7_DESCRIPTION_AND_NATION) return;
  io.String(m_strDescriptionKey, "description key");
  io.Value(m_nNationID, "nation id");
  if (v < SPECIAL_ITEM_V8_VALUE) return;
  io.Value(m_nValue, "value");
  if (v < SPECIAL_ITEM_V9_CLAIMED) return;
  io.Flag(m_bClaimed, "claimed flag");
  if (v < SPECIAL_ITEM_V10_ABILITIES) return;
  io.Value(m_dwAbilities, "abilities");
}

bool CSpecialItem::Write(CFileStream& fs) {
  fs.WriteInt(SPECIAL_ITEM_RECORD_VERSION);
  CRecordWriter io(fs);
  Transfer(io, SPECIAL_ITEM_RECORD_VERSION);
  return true;
}

bool CSpecialItem::Read(CFileStream& fs) {
  int32_t nVersion = 0;
  if (!fs.ReadInt(nVersion) || nVersion < SPECIAL_ITEM_OLDEST_RECORD_VERSION || nVersion > SPECIAL_ITEM_RECORD_VERSION) {
    LogMessage(LOG_ERROR, "CSpecialItem::Read - cut short or unknown version %d\n", nVersion);
    return false;
  }
  CRecordReader io(fs);
  // Reads straight into this item: fields an older version lacks keep their values, and after a
  // failure the items already read stay changed. The id comes first, so the message below can name
  // the item.
  Transfer(io, nVersion);
  if (!io.Ok())
    LogMessage(LOG_ERROR, "CSpecialItem::Read - item %d: the %s is cut short or too long\n", m_nID,
               io.Failed());
  return io.Ok();
}

// An empty name is filled with the placeholder image on the first call and kept in the item, so a
// later Write stores that path. The pointer answered is to the item's own buffer.
const char* CSpecialItem::GetImageFileName() {
  if (!m_szImageFile[0])
    std::snprintf(m_szImageFile, sizeof m_szImageFile, "%s",
                  FILE_AddVariantFolder("images\\cmn\\specialitems\\cmn_specialitems_Dummy001.bmp").c_str());
  return m_szImageFile;
}

// The higher the value, the lower the class: 3333 gives 2, 3334 gives 1, 6667 gives 0. A negative
// value gives 0 too.
int CSpecialItem::GetValueClass() const {
  if (m_nValue >= 0 && m_nValue <= 3333) return 2;
  if (m_nValue >= 3334 && m_nValue <= 6666) return 1;
  return 0;
}

void CSpecialItem::PlaceInCastle(int32_t nCastleID) {
  m_nOwnerID = -1;
  m_nNationID = -1;
  m_nCastleID = nCastleID;
}

// The castle id stays untouched, and the answer is -1 in every case.
int CSpecialItem::ClearPlace() {
  m_nOwnerID = -1;
  m_nNationID = -1;
  return -1;
}

void CSpecialItem::GiveToNation(int32_t nNationID) {
  m_nNationID = nNationID;
  m_nOwnerID = -1;
  const CNation* pNation =
      m_pCampaignData ? m_pCampaignData->m_nationList.GetNationByID(nNationID) : nullptr;
  // The item goes to the nation's capital. If the nation is not found, the nation id set above
  // remains but the castle is -1.
  m_nCastleID = pNation ? pNation->m_nCapitalID : -1;
}

// Only the owner id is cleared, so the item stays with the nation and castle it had. An owner id
// that matches no person is left alone.
bool CSpecialItem::ReleaseFromOwner() {
  if (!m_pCampaignData || !m_pCampaignData->m_personList.FindById(m_nOwnerID)) return false;
  m_nOwnerID = -1;
  return true;
}

// Asks for the owner's present nation, not the item's own nation id, which is set when the item is
// given.
bool CSpecialItem::IsOwnedByNation(int32_t nNationID) const {
  const CPerson* pOwner =
      m_pCampaignData && m_nOwnerID != -1 ? m_pCampaignData->m_personList.FindById(m_nOwnerID)
                                          : nullptr;
  return pOwner && pOwner->m_nNationID == nNationID;
}

bool CSpecialItem::GiveToPerson(CPerson* pPerson, bool bSatisfy) {
  if (!pPerson || HasOwner()) return false;
  // The items the person carries, in all and of this class, are those of the campaign's list
  // that name him as owner.
  int nAll = 0;
  int nOfClass = 0;
  if (pPerson->m_pCampaignData)
    for (const CSpecialItem* p : pPerson->m_pCampaignData->m_specialItemList.m_lstItems)
      if (p && p->m_nOwnerID == pPerson->m_nID) {
        ++nAll;
        if (p->m_nClass == m_nClass) ++nOfClass;
      }
  // The item has no owner yet and is in neither count, so with a class limit of 1 a person
  // carrying one of that class is refused a second.
  if (nAll >= SPECIAL_ITEM_PERSON_LIMIT || nOfClass >= GetSpecialItemClassLimit(m_nClass))
    return false;
  m_nOwnerID = pPerson->m_nID;
  m_nCastleID = pPerson->m_nBaseCastleID;
  m_nNationID = pPerson->m_nNationID;
  // Satisfaction 60 and a value of 2500 give 60 + 25 = 85; from 90 it would stop at 100. The sum
  // is formed in 64 bits so that it cannot overflow before the clamp.
  if (bSatisfy)
    pPerson->m_nSatisfaction = static_cast<int32_t>(
        std::clamp<int64_t>(static_cast<int64_t>(pPerson->m_nSatisfaction) + m_nValue / 100, 1, 100));
  return true;
}

bool CSpecialItem::IsStoredInNationCastle(int32_t nNationID) const {
  if (HasOwner() || !m_pCampaignData) return false;
  for (const CNation* pNation : m_pCampaignData->m_nationList.m_lstNations) {
    if (!pNation) continue;
    // Nation id -1 asks for any special nation; another id asks for that nation alone.
    if (nNationID == -1 ? pNation->IsSpecialNation() : pNation->m_nID != nNationID) continue;
    if (m_nNationID != pNation->m_nID) continue;
    for (const CCastle* pCastle : pNation->m_castleList.m_lstCastles)
      if (pCastle && !pCastle->IsSpecialCastle() && pCastle->m_nID == m_nCastleID) return true;
  }
  return false;
}

int CSpecialItem::GetBattleValueB(bool bFirst) const {
  if (bFirst) return m_nID == 7 ? 300 : 0;
  return (m_nID == 16 || m_nID == 28) ? 1 : 0;
}

void CSpecialItem::Describe(CRecordDigest& io) { Transfer(io, SPECIAL_ITEM_RECORD_VERSION); }
