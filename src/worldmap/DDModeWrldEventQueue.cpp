// The queue of campaign events on the map: the next queued event is taken, its subject looked up,
// its trigger actions run and its texts built; and the actions an event can carry out on its
// subject (ratings, popularity, gold, a new family member or child, a rebel's own nation).
#include <algorithm>
#include <cmath>

#include "campaign/CampaignData.h"
#include "campaign/Castle.h"
#include "dialogs/DialogParts.h"
#include "engine2d/scene/TextBlock.h"
#include "foundation/io/Log.h"
#include "foundation/math/RandStream.h"
#include "nations/EventQueue.h"
#include "nations/EventRecord.h"
#include "nations/Nation.h"
#include "nations/WorldArmy.h"
#include "persons/Person.h"
#include "shell/FileDefs.h"
#include "shell/NameLookup.h"
#include "worldmap/DDModeWrld.h"

namespace {

constexpr int kEventTextUnits = 2048;
constexpr int kDisplayKindHidden = 4;
constexpr uint32_t kJobFamily = 128;
// A government person rebels by an event only when no more loyal than this.
constexpr int kEventRebelLoyalty = 59;

// The nation of an event's subject; false when the subject is gone or of no known kind.
bool SubjectNation(const CCampaignData& c, const CEventQueueEntry& e, int32_t& nNation) {
  switch (e.m_nSubjectKind) {
    case EVENT_SUBJECT_WORLD_ARMY:
      if (const CWorldArmy* p = c.m_worldArmyList.FindByID(e.m_nSubjectID)) return nNation = p->GetNationID(), true;
      return false;
    case EVENT_SUBJECT_PERSON:
      if (const CPerson* p = c.m_personList.FindById(e.m_nSubjectID)) return nNation = p->m_nNationID, true;
      LogMessage(99, "Warning: could not find event subject with personid:%d\n", e.m_nSubjectID);
      return false;
    case EVENT_SUBJECT_CASTLE:
      if (const CCastle* p = c.m_castleList.FindByID(e.m_nSubjectID)) return nNation = p->GetNationID(), true;
      return false;
    case EVENT_SUBJECT_NATION:
      if (c.m_nationList.GetNationByID(e.m_nSubjectID)) return nNation = e.m_nSubjectID, true;
      return false;
    default:
      return false;
  }
}

std::u16string Substituted(const CEventTextParams& params, const char16_t* pszSource) {
  if (!pszSource) return {};
  std::u16string out(kEventTextUnits, u'\0');
  params.Substitute(pszSource, out.data(), out.size());
  out.resize(std::char_traits<char16_t>::length(out.c_str()));
  return out;
}

}  // namespace

void CDDModeWrld::TriggerNextEvent() {
  // Entries whose subject is gone, or that concern another nation, are passed over.
  for (;;) {
    LogMessage(99, "CDDModeWrld::TriggerNextEvent - Popping event data\n");
    m_pCurrentEvent.reset(m_eventQueue.PopFront());
    m_pCurrentEventDefinition = nullptr;
    if (!m_pCurrentEvent || !m_pCampaignData) return;
    CCampaignData& c = *m_pCampaignData;
    const CEventQueueEntry& e = *m_pCurrentEvent;
    m_pCurrentEventDefinition = c.m_eventRecord.m_listDefinitions.FindByID(e.m_nDefinitionID);
    int32_t nNation = -1;
    if (!SubjectNation(c, e, nNation) || !m_pCurrentEventDefinition) continue;
    const CEventDefinition& d = *m_pCurrentEventDefinition;
    for (int32_t nAction : d.m_anTriggerActions) {
      if (nAction == -1) break;
      ExecuteEventAction(nAction);
    }
    if (!m_pCurrentEvent) return;  // an action ended the campaign's hold on it
    const bool bShown = d.m_anMoreWords[1] != kDisplayKindHidden;
    if (nNation != c.m_nPlayerNationID && !(e.m_nDefinitionID == 1 && bShown)) continue;
    m_strEventMessage.clear();
    m_listEventOptionTexts.clear();
    const CEventTextParams& params = c.m_eventRecord.m_textParams;
    if (d.m_bHasOptions) {
      FillEventTextParams();
      m_strEventMessage = Substituted(params, GAME_GetEventMessageText(0, d.m_nID));
      for (int n = 1; n <= std::min(d.m_nOptionCount, 3); ++n)
        m_listEventOptionTexts.push_back(Substituted(params, GAME_GetEventMessageText(n, d.m_nID)));
    } else if (d.m_strMainMessage.GetLength() > 0 && bShown) {
      FillEventTextParams();
      m_strEventMessage = Substituted(params, GAME_GetEventMessageText(7, d.m_nID));
    }
    return;
  }
}

void CDDModeWrld::ExecuteEventAction(int nAction) {
  if (!m_pCurrentEvent || !m_pCampaignData) return;
  CCampaignData& c = *m_pCampaignData;
  CEventQueueEntry& e = *m_pCurrentEvent;
  CPerson* pSubject = c.m_personList.FindById(e.m_nSubjectID);
  const int32_t nAmount = e.m_anInts[0];
  switch (nAction) {
    case 0:
      // The castle's display name becomes the event texts' first castle parameter, where the
      // texts read it (castles off the map have none). The entry's castle, when it names one,
      // still takes that parameter when the texts are filled.
      if (const CCastle* pCastle = c.m_castleList.FindByID(e.m_nSubjectID); pCastle && !pCastle->IsSpecialCastle()) {
        const CTextBlock* pName = DLG_GetTextBlock(GAME_GetCityDisplayName(pCastle->m_strName));
        std::u16string s = pName && pName->HasText() ? std::u16string(pName->GetText()) : std::u16string();
        if (s.size() > 512) s.resize(512);
        if (!s.empty() && s.back() == u'\n') s.pop_back();
        c.m_eventRecord.m_textParams.m_aParams[0] = s.c_str();
      }
      break;
    case 1:
      if (!pSubject) {
        LogMessage(99, "Government Person rebel event triggered, but person not found!(id:%d)\n", e.m_nSubjectID);
        LogMessage(99, "Warning: Government Person rebel event triggered for personid%d, but no such person found\n",
                   e.m_nSubjectID);
      } else {
        // Months since the calendar's first day, for reading the log against the campaign.
        const int nMonths = c.m_date.GetMonthsSince(CDate(CAMPAIGN_GetStartYear(), 0, 1, 0, 0));
        if (!pSubject->MightRebel(kEventRebelLoyalty)) {
          LogMessage(99,
                     "Warning: Government Person rebel event triggered, but person not able to do "
                     "so!(name:%s,id:%d,job:%u,monthssincestartoftime:%d)\n",
                     pSubject->GetPersonalName(), pSubject->m_nID, pSubject->m_dwJobFlag, nMonths);
          break;
        }
        LogMessage(99,
                   "Government Person rebel event triggered, for "
                   "person:(name:%s,id:%d,job:%u,monthssincestartoftime:%d)\n",
                   pSubject->GetPersonalName(), pSubject->m_nID, pSubject->m_dwJobFlag, nMonths);
        (void)CreateNewNationWithRuler(pSubject, SRebellionRecord{});
      }
      break;
    case 2:
      if (pSubject) pSubject->m_nTraitA += nAmount;
      break;
    case 3:
      if (pSubject) pSubject->m_nAmbition = std::clamp(pSubject->m_nAmbition + nAmount, 1, 99);
      break;
    case 4:
      if (pSubject) pSubject->AdjustPopularity(nAmount, 3);
      break;
    case 5:
      // The rating a rebel must keep at most 90.
      if (pSubject) pSubject->m_nIntegrity += nAmount;
      break;
    case 6:
      if (const CCastle* pCastle = c.m_castleList.FindByID(e.m_anCastleIDs[0]))
        if (CNation* pNation = pCastle->m_pNation) pNation->m_nTreasury += nAmount;
      break;
    case 7:
      if (pSubject && !m_turn.m_bAutoPlay)
        if (CPerson* pNew = CreateFamilyMember(*pSubject)) e.m_anPersonIDs[1] = pNew->m_nID;
      break;
    case 10:
      if (pSubject)
        if (CPerson* pChild = pSubject->CreateChild(0)) e.m_anPersonIDs[1] = pChild->m_nID;
      break;
    default:
      break;
  }
}

CPerson* CDDModeWrld::CreateFamilyMember(CPerson& subject) {
  if (!m_pCampaignData) return nullptr;
  CCampaignData& c = *m_pCampaignData;
  CNation* pNation = subject.GetNation();
  if (!pNation) return nullptr;
  CCastle* pCastle = nullptr;
  for (CCastle* p : pNation->m_castleList.m_lstCastles) {
    if (!p || p->IsSpecialCastle()) continue;
    if (RandomInt(1, 1000, 0, __FILE__, __LINE__) <= 200) {
      pCastle = p;
      break;
    }
  }
  if (!pCastle) pCastle = pNation->GetCapital();
  if (!pCastle) return nullptr;
  CPerson* pNew = c.CreatePerson(-1);
  if (!pNew) return nullptr;
  const int nAge = static_cast<int>(RandomGaussian(22.0, 1.0, 0, __FILE__, __LINE__, true, 15.0, 30.0));
  pNew->CreateRandomCharacter(pNew->m_nID, FILE_AddVariantFolder("data\\cmn").c_str(), pCastle, &c, -1, true, nullptr,
                              subject.m_bMale != 0 ? 1 : 0, nAge, nullptr);
  pCastle->m_listReserveGenerals.RemovePerson(pNew, false);
  pNew->m_nNationID = pNation->m_nID;
  pNew->m_nBaseCastleID = pCastle->m_nID;
  if (RandomInt(1, 100, 0, __FILE__, __LINE__) < 70) {
    pNew->m_dwJobFlag = kJobFamily;
    pNew->MarkChanged();
    pNew->m_nSpouseID = subject.m_nID;
  }
  return pNew;
}
