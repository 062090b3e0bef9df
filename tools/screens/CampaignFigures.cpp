/*
 * Flattens a campaign into an ordered list of named text values, so that two states of a game can
 * be compared without knowing their types. The constructor reads everything at once and keeps only
 * strings, so a snapshot no longer depends on the campaign it was taken from. DifferencesFrom then
 * matches two snapshots by figure name alone, which is why names carry the castle's or army's ID
 * and not its place in the list.
 */
#include "screens/CampaignFigures.h"

#include <map>

#include "campaign/CampaignData.h"
#include "campaign/Castle.h"
#include "nations/Nation.h"
#include "nations/WorldArmy.h"
#include "persons/Person.h"

namespace screens {

namespace {
constexpr int kStores = 6;
}  // namespace

CCampaignFigures::CCampaignFigures(const CCampaignData& c) {
  const CDate& d = c.m_date;
  Add("date", std::to_string(d.m_nYear) + "-" + std::to_string(d.m_nMonth) + "-" + std::to_string(d.m_nDay) +
                  " " + std::to_string(d.m_nHour));
  Add("player nation", std::to_string(c.m_nPlayerNationID));
  // Without a nation of that ID the figure is left out, so a comparison reports it as gone or new,
  // not as zero.
  if (const CNation* p = c.m_nationList.GetNationByID(c.m_nPlayerNationID))
    Add("player treasury", std::to_string(p->m_nTreasury));
  int nAlive = 0;
  for (const CPerson* p : c.m_personList.m_lstPersons)
    if (p && p->m_bAlive) ++nAlive;
  Add("living persons", std::to_string(nAlive));
  for (const CCastle* k : c.m_castleList.m_lstCastles) {
    if (!k) continue;
    const std::string castle = "castle " + std::to_string(k->m_nID);
    int nGenerals = 0;
    for (const CPerson* p : k->m_personList.m_lstPersons)
      if (p && (p->m_dwJobFlag & PERSON_JOB_GENERAL) != 0) ++nGenerals;
    Add(castle + " nation", std::to_string(k->GetNationID()));
    Add(castle + " persons", std::to_string(k->m_personList.m_lstPersons.size()));
    Add(castle + " generals", std::to_string(nGenerals));
    Add(castle + " armies", std::to_string(k->m_listArmies.GetCount()));
    for (int s = 0; s < kStores; ++s)
      Add(castle + " store " + std::to_string(s),
          std::to_string(k->GetResourceAmount(s)) + " / " + std::to_string(k->GetResourceCapacity(s, true)));
  }
  // An army is one figure, unlike a castle: moving and losing soldiers together give a single
  // difference.
  for (const CWorldArmy* a : c.m_worldArmyList.m_lstArmies) {
    if (!a) continue;
    CPoint2i at;
    a->GetLocation(at, true);
    Add("army " + std::to_string(a->m_nID),
        "nation " + std::to_string(a->GetNationID()) + " at " + std::to_string(at.m_nX) + "," +
            std::to_string(at.m_nY) + " with " + std::to_string(a->GetTroops(-1)) + " soldiers");
  }
}

void CCampaignFigures::Add(std::string name, std::string value) {
  m_figures.emplace_back(std::move(name), std::move(value));
}

// Names must be unique within a snapshot, as the maps keep just the first value of a repeated
// name. Gone and changed figures come first, in the earlier snapshot's order, then the new ones: a
// castle 3 passing from nation 1 to 2 gives "castle 3 nation reads 2, was 1".
std::vector<std::string> CCampaignFigures::DifferencesFrom(const CCampaignFigures& before) const {
  std::vector<std::string> out;
  const std::map<std::string, std::string> was(before.m_figures.begin(), before.m_figures.end());
  const std::map<std::string, std::string> now(m_figures.begin(), m_figures.end());
  for (const auto& [name, value] : before.m_figures) {
    const auto it = now.find(name);
    if (it == now.end())
      out.push_back(name + " is gone, was " + value);
    else if (it->second != value)
      out.push_back(name + " reads " + it->second + ", was " + value);
  }
  for (const auto& [name, value] : m_figures)
    if (!was.count(name)) out.push_back(name + " is new: " + value);
  return out;
}

}  // namespace screens
