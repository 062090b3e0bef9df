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
    default:
      // The other actions are the campaign's: the turn carries them out.
      m_turn.ExecuteEventAction(e, nAction);
      break;
  }
}
