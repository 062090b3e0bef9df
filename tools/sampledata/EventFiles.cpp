/*
 * Builds a small event database in memory and stores it with the record's own serialiser.
 * WriteEventFiles hands an empty CEventRecord to FillSampleEventDatabase, then opens the target
 * file and lets the record write itself. Both registries have the same layout, so one template
 * fills them, given the info type to store.
 */
#include "sampledata/EventFiles.h"

#include "foundation/io/FileStream.h"
#include "nations/EventRecord.h"
#include "sampledata/SampleData.h"

namespace sampledata {

namespace {

// The same id and name go into four containers: name to id, id to name, the name list and the info
// map. A lookup from either side agrees only while all four are filled together.
template <class TInfo, class TSet>
void FillRegistry(TSet& set, int32_t nID, const char* pszName, const char* pszDescription) {
  set.m_nSetWord = 0;
  set.m_mapStrToLong.SetAt(pszName, nID);
  set.m_mapLongToStr.SetAt(nID, pszName);
  set.m_listStrings.AddTail(pszName);
  TInfo info;
  info.m_nID = nID;
  info.m_nSecondWord = 0;
  info.m_strName = pszName;
  info.m_strDescription = pszDescription;
  info.m_abyFlags[0] = 1;
  info.m_abyFlags[33] = 1;
  set.m_mapInfos.Add(nID, info);
}

}  // namespace

void FillSampleEventDatabase(CEventRecord& record) {
  record.Clear(true);
  record.m_listDefinitions.m_nListWord = 0;
  record.m_listDataRecords.m_nListWord = 0;

  auto* pOffer = new CEventDefinition;
  pOffer->m_nID = 1;
  pOffer->m_nSecondWord = 0;
  pOffer->m_strName = "MerchantOffer";
  // 10 is also the id that the action registry is given below.
  pOffer->m_anTriggerActions[0] = 10;
  // The count goes with the rows filled below: actions and texts at indices 0 and 1. A third
  // option needs all of them extended.
  pOffer->m_nOptionCount = 2;
  pOffer->m_aanOptionActions[0][0] = 11;
  pOffer->m_aanOptionActions[1][0] = 12;
  pOffer->m_strMainMessage = "[P1] offers [INT1] supplies to [C1] for [INT2] gold.";
  pOffer->m_astrOptionTexts[0] = "Buy the supplies.";
  pOffer->m_astrOptionTexts[1] = "Send him away.";
  pOffer->m_astrOptionResults[0] = "The supplies reach [C1].";
  pOffer->m_anMoreWords[1] = 1;
  pOffer->m_bHasOptions = true;
  record.m_listDefinitions.AddTail(pOffer);

  // Sets neither m_nOptionCount nor m_bHasOptions, so both keep what the constructor and Clear
  // left.
  auto* pStorm = new CEventDefinition;
  pStorm->m_nID = 2;
  pStorm->m_nSecondWord = 0;
  pStorm->m_strName = "StormAtSea";
  pStorm->m_anTriggerActions[0] = 20;
  pStorm->m_anTriggerActions[1] = 21;
  pStorm->m_strMainMessage = "A storm scatters the fleet of [A1].";
  pStorm->m_strMandatoryMessage = "[N1] must repair its ships.";
  pStorm->m_anMoreWords[1] = 1;
  record.m_listDefinitions.AddTail(pStorm);

  auto* pData = new CEventDataRecord;
  pData->m_nID = 1;
  pData->m_nSecondWord = 0;
  pData->m_strFirstText = "MerchantPrices";
  pData->m_dFirstReal = 1.5;
  pData->m_anWords[0] = 100;
  pData->m_dSecondReal = 0.25;
  pData->m_dThirdReal = 2.0;
  pData->m_anMoreWords[0] = 500;
  pData->m_strSecondText = "supplies";
  pData->m_nWord5 = 3;
  pData->m_nWord6 = 1;
  record.m_listDataRecords.AddTail(pData);

  FillRegistry<CActionFnInfo>(record.m_actionSet, 10, "ACTION_OfferSupplies",
                              "Offers supplies to a castle.");
  FillRegistry<CPrecondFnInfo>(record.m_precondSet, 1, "PRECOND_HasCastle",
                               "The nation holds a castle.");
}

bool WriteEventFiles(const std::string& dir, std::string* error) {
  CEventRecord record;
  FillSampleEventDatabase(record);
  CFileStream fs;
  if (!OpenInDir(fs, dir, EVENT_DATABASE_FILE, error)) return false;
  record.Write(fs);
  // Write's outcome is read from the stream, once, after the whole record has gone out.
  if (fs.HasError()) {
    if (error) *error = dir + "/" + EVENT_DATABASE_FILE;
    return false;
  }
  return true;
}

}  // namespace sampledata
