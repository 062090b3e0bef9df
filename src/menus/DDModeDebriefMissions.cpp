// The thirty scripted missions of the Ulvo campaign as the debriefing knows them: battlefields,
// sides, dates, pictures, conversations, special items and how the persons are trained for each.
#include <cstdio>

#include "campaign/CampaignData.h"
#include "campaign/Castle.h"
#include "menus/DDModeDebrief.h"
#include "nations/Nation.h"
#include "persons/Person.h"
#include "shell/FileDefs.h"

namespace {

constexpr int32_t kFirstMission = 1;
constexpr int32_t kLastMission = 30;

struct SMissionRow {
  int nBackground;  // 1, 2, 3 or 5
  const char* pszTerrain;
  bool bCastle;
  // Nation ids. The enemy is stored on its own because it need not be one of the sides: mission 12
  // sets 1 against 4 and names 8.
  int32_t nSideA, nSideB, nEnemy;
  int32_t nYear, nMonth;
};

// Row m - 1 belongs to mission m, so the order must not change. The dates do not rise with the
// number: mission 7 is in year 201, mission 8 in 196.
const SMissionRow kMissions[kLastMission] = {
    {1, "Field4", false, 1, 7, 7, 184, 6},    {2, "Castle3", true, 1, 3, 3, 189, 0},
    {3, "Field9", false, 2, 1, 2, 196, 6},    {3, "Castle1", true, 3, 1, 3, 198, 0},
    {5, "Field6", false, 1, 2, 2, 199, 3},    {2, "Castle9", true, 8, 1, 8, 200, 0},
    {1, "Field5", false, 8, 1, 8, 201, 8},    {2, "Castle2", true, 1, 3, 3, 196, 8},
    {1, "Field14", false, 1, 4, 4, 199, 0},   {1, "Field6", false, 1, 2, 2, 199, 3},
    {2, "Castle2", true, 8, 1, 8, 199, 8},    {1, "Field15", false, 1, 4, 8, 200, 0},
    {5, "Field2", false, 8, 1, 8, 207, 6},    {1, "Field7", false, 8, 1, 8, 208, 6},
    {5, "Valley2", false, 8, 1, 8, 208, 7},   {5, "River6", false, 1, 8, 8, 208, 9},
    {5, "Field10", false, 1, 6, 6, 209, 3},   {2, "Field11", false, 1, 6, 6, 212, 9},
    {1, "Field8", false, 1, 8, 8, 218, 7},    {1, "Field18", false, 1, 8, 8, 219, 3},
    {2, "Castle6", true, 1, 8, 8, 212, 3},    {5, "Field2", false, 1, 8, 8, 215, 6},
    {1, "Field6", false, 1, 8, 8, 217, 8},    {2, "Castle6", true, 6, 1, 8, 219, 0},
    {3, "Field7", false, 1, 8, 8, 219, 4},    {5, "Field12", false, 8, 1, 8, 219, 6},
    {1, "Field13", false, 1, 8, 8, 219, 5},   {1, "Castle3", true, 1, 8, 8, 220, 3},
    {2, "Castle8", true, 1, 8, 8, 220, 0},    {2, "Castle7", true, 1, 8, 8, 220, 6},
};

// Any other number: the first mission's pictures and field, both sides the player's, enemy 2.
const SMissionRow kOtherMission = {1, "Field4", false, 1, 1, 2, 0, 0};

bool IsMission(int32_t m) { return m >= kFirstMission && m <= kLastMission; }
// Keeps the index in range for every number: 30 reads kMissions[29], while 0, 31 or the -1 of a
// screen without a campaign get kOtherMission.
const SMissionRow& RowOf(int32_t m) { return IsMission(m) ? kMissions[m - 1] : kOtherMission; }

// The speakers of the missions that have more than their description; 'R' right, 'L' left,
// 'N' no speaker. A key's number is appended to "LOCALTEXT_Ulvo_DEBRIEFnn_".
struct SLineRow {
  int32_t nSpeaker;
  char cSide;
  const char* pszSuffix;
};
struct SConversationRow {
  int32_t nMission;
  std::vector<SLineRow> lines;
};

// Lines are shown in the order written here. The side belongs to the line and not to the person:
// 10060 stands left and later right in mission 2. A mission without a row has its description
// only.
const SConversationRow kConversations[] = {
    {2,
     {{10273, 'R', "CONVERSATION_01"}, {10282, 'L', "CONVERSATION_02"}, {10309, 'R', "CONVERSATION_03"},
      {10282, 'L', "CONVERSATION_04"}, {10309, 'R', "CONVERSATION_05"}, {-1, 'N', "DESCRIPTION_02"},
      {10060, 'L', "CONVERSATION_06"}, {10033, 'R', "CONVERSATION_07"}, {10147, 'L', "CONVERSATION_08"},
      {10147, 'L', "CONVERSATION_09"}, {10060, 'R', "CONVERSATION_10"}, {-1, 'N', "DESCRIPTION_03"}}},
    {3,
     {{10060, 'R', "CONVERSATION_01"}, {10257, 'L', "CONVERSATION_02"}, {10173, 'R', "CONVERSATION_03"},
      {10257, 'L', "CONVERSATION_04"}, {10173, 'R', "CONVERSATION_05"}, {10257, 'L', "CONVERSATION_06"}}},
    {4, {{10173, 'R', "CONVERSATION_01"}, {10060, 'L', "CONVERSATION_02"}}},
    {8, {{10060, 'R', "CONVERSATION_01"}, {10173, 'L', "CONVERSATION_02"}}},
    {10, {{10257, 'R', "CONVERSATION_01"}}},
    {11, {{10257, 'R', "CONVERSATION_01"}, {10060, 'L', "CONVERSATION_02"}}},
    {21, {{10060, 'R', "CONVERSATION_01"}}},
    {22, {{10257, 'R', "CONVERSATION_01"}}},
    {23, {{10128, 'R', "CONVERSATION_01"}, {10257, 'R', "CONVERSATION_02"}, {10060, 'R', "CONVERSATION_03"}}},
    {24, {{10060, 'R', "CONVERSATION_01"}}},
    {26, {{10147, 'R', "CONVERSATION_02"}, {10147, 'R', "CONVERSATION_03"}}},
    {29, {{10152, 'R', "CONVERSATION_01"}, {10159, 'R', "CONVERSATION_02"}}},
};

// Mission 2 with "CONVERSATION_01" gives "LOCALTEXT_Ulvo_DEBRIEF02_CONVERSATION_01"; the number is
// padded to two digits.
std::string DebriefKey(int32_t m, const char* pszSuffix) {
  char sz[80];
  std::snprintf(sz, sizeof sz, "LOCALTEXT_Ulvo_DEBRIEF%02d_%s", m, pszSuffix);
  return sz;
}

// The eight unit-skill values: the four troop types' skills in the skill and the rating record.
void ScaleUnitSkills(CPerson& p, double dFactor) {
  // The product is cut towards zero, so 55 at 0.7 is 38.5 and is stored as 38. The callers'
  // factors do not exceed 1, which keeps the result within int8_t. The values are changed in
  // place, so a second call scales them again.
  for (CTable* t : {&p.m_tableSkills, &p.m_tableRatings})
    for (int8_t* a : {&t->m_nUnitSkill0, &t->m_nUnitSkill1, &t->m_nUnitSkill2, &t->m_nUnitSkill3})
      *a = static_cast<int8_t>(static_cast<int>(*a * dFactor));
}

// The missions for which the player's persons based away from the capital are trained. The list is
// no plain test for even numbers: 7 is in it, 12, 28 and 30 are not.
bool TrainsAbroad(int32_t m) {
  for (int32_t n : {2, 4, 6, 7, 8, 10, 14, 16, 18, 20, 22, 24, 26})
    if (n == m) return true;
  return false;
}

}  // namespace

std::string CDDModeDebriefUlvo::GetBackgroundFileName(int32_t nMission) const {
  char sz[64];
  std::snprintf(sz, sizeof sz, "images\\debrief\\debrief_Bkgnd%02d.bmp", RowOf(nMission).nBackground);
  return FILE_AddVariantFolder(sz);
}

std::string CDDModeDebriefUlvo::GetBlurredBackgroundName(int32_t nMission) const {
  const std::string strPlain = GetBackgroundFileName(nMission);
  // Cuts the four characters of ".bmp", so debrief_Bkgnd02.bmp becomes
  // debrief_Bkgnd02_blurred.bmp. The plain name has to keep an extension of that length.
  return strPlain.substr(0, strPlain.size() - 4) + "_blurred.bmp";
}

std::string CDDModeDebriefUlvo::GetMissionMapName(int32_t nMission) {
  char sz[64];
  // Here the mission number itself goes into the name, unpadded and without the fallback row that
  // the backgrounds use.
  std::snprintf(sz, sizeof sz, "Images\\debrief\\debrief_map_mission%d.bmp", nMission);
  return FILE_AddVariantFolder(sz);
}

std::string CDDModeDebriefUlvo::GetMissionNameImage(int32_t nMission) {
  // The bare file name, without a folder; an empty string means that the number has no name
  // picture.
  return IsMission(nMission) ? "mission" + std::to_string(nMission) + "_name.bmp" : std::string();
}

std::string CDDModeDebriefUlvo::GetMissionNameImageEnglish(int32_t nMission) {
  return IsMission(nMission) ? "mission" + std::to_string(nMission) + "_name_eng.bmp" : std::string();
}

const char* CDDModeDebriefUlvo::GetTerrainDataName(int32_t nMission) const {
  // The buffer is shared by all calls, so the returned text lasts only until the next one. Copy it
  // before asking for another mission.
  static char sz[64];
  std::snprintf(sz, sizeof sz, "bttl_data_TerrainData_Ulvo_%s", RowOf(nMission).pszTerrain);
  return sz;
}

bool CDDModeDebriefUlvo::IsCastleMission(int32_t nMission) const { return RowOf(nMission).bCastle; }

int32_t CDDModeDebriefUlvo::GetEnemyNationID(int32_t nMission) const { return RowOf(nMission).nEnemy; }

int32_t CDDModeDebriefUlvo::GetSideNationID(int32_t nMission, bool bSideA) const {
  return bSideA ? RowOf(nMission).nSideA : RowOf(nMission).nSideB;
}

void CDDModeDebriefUlvo::GetConversation(int32_t nMission, std::vector<SDebriefLine>& lines) const {
  // Lines are appended and the vector is not cleared; for any other number it stays as it came.
  if (!IsMission(nMission)) return;
  // The description comes first and has neither speaker nor portrait. Mission 4 thus yields three
  // lines: the description, 10173 on the right and 10060 on the left.
  lines.push_back({DEBRIEF_SPEAKER_NONE, DebriefKey(nMission, "DESCRIPTION"), CPoint2i()});
  for (const SConversationRow& row : kConversations) {
    if (row.nMission != nMission) continue;
    for (const SLineRow& l : row.lines) {
      // Any letter but 'R' and 'L' leaves the point at (0, 0), which stands for no portrait.
      const CPoint2i pt = l.cSide == 'R' ? DEBRIEF_PORTRAIT_RIGHT : l.cSide == 'L' ? DEBRIEF_PORTRAIT_LEFT : CPoint2i();
      lines.push_back({l.nSpeaker, DebriefKey(nMission, l.pszSuffix), pt});
    }
  }
}

const char* CDDModeDebriefUlvo::GetDefaultConversationKey(int32_t /*nMission*/) const {
  // Every number gets the one default line: the campaign has no other.
  return "LOCALTEXT_Ulvo_BTTL_POPUP_SPORDER_STOP_ENEMY_COMMUNICATION_SUCCESS_3";
}

void CDDModeDebriefUlvo::SetMissionDate(int32_t nMission) {
  CCampaignData* c = GetCampaign();
  // Without the number check, the year 0 and month 0 of kOtherMission would be written into the
  // campaign.
  if (!c || !IsMission(nMission)) return;
  c->m_date.SetYear(RowOf(nMission).nYear);
  c->m_date.SetMonth(RowOf(nMission).nMonth);
}

// Works in one of three ways: the first mission only weakens the unit skills, a campaign that
// starts later catches up in one go, and a running campaign trains by nation and base. Each call
// changes the persons again, so it belongs once to each mission.
void CDDModeDebriefUlvo::TrainPersonsForMission(int32_t m) {
  CCampaignData* c = GetCampaign();
  if (!c || !IsMission(m)) return;
  if (m == 1) {
    for (CPerson* p : c->m_personList.m_lstPersons)
      if (p) ScaleUnitSkills(*p, 0.7);
    return;
  }
  if (c->m_nMissionNumber == -1) {
    // The campaign starts at this mission: the persons catch up with the missions before it.
    for (CPerson* p : c->m_personList.m_lstPersons) {
      if (!p) continue;
      // One round for each even number up to the mission: mission 7 gives three rounds, for 2, 4
      // and 6.
      for (int i = 2; i <= m; i += 2) c->ImprovePersonAttributes(p, 0, 100);
      // The factor grows with the mission, from 0.72 at mission 2 to 0.77 at 7 and 1.0 at 30,
      // where the skills keep their full value.
      ScaleUnitSkills(*p, 0.7 + 0.3 * m / 30.0);
    }
    return;
  }
  const CNation* pPlayer = c->m_nationList.GetNationByID(DEBRIEF_PLAYER_NATION);
  // Without a capital nobody counts as based there, and TrainsAbroad alone decides for the
  // player's persons.
  const CCastle* pCapital = pPlayer ? pPlayer->GetCapital() : nullptr;
  for (CPerson* p : c->m_personList.m_lstPersons) {
    if (!p) continue;
    if (p->m_nNationID == DEBRIEF_PLAYER_NATION) {
      const bool bAtCapital = pCapital && p->m_nBaseCastleID == pCapital->m_nID;
      // The player's persons at the capital are passed over here in every mission, the others in
      // those that TrainsAbroad does not list.
      if (bAtCapital || !TrainsAbroad(m)) continue;
      c->ImprovePersonAttributes(p, 0, 100);
      c->TryImproveUnitSkills(p, 100, p->m_nTroopType);
    } else {
      // Persons of the other nations train for every mission from the second on, but with 50 and
      // 80 where the player's get 100.
      c->ImprovePersonAttributes(p, 0, 50);
      c->TryImproveUnitSkills(p, 80, p->m_nTroopType);
    }
  }
}

void CDDModeDebriefUlvo::CollectSpecialItems(int32_t m, int32_t nLastMission) {
  auto add = [&](std::initializer_list<int32_t> ids) {
    // Ids are added to what the list already holds, with no check for duplicates, so a second call
    // would enter them twice.
    for (int32_t id : ids) m_listSpecialItemIDs.AddTail(id);
  };
  switch (m) {
    case 2: add({27}); break;
    case 7:
      // The mission before decides: after 12 comes item 29, after 6 item 4, and after any other
      // nothing.
      if (nLastMission == 12) add({29});
      else if (nLastMission == 6) add({4});
      break;
    case 9: add({12, 4}); break;
    case 10:
      // Mission 9 brings 12 and 4 itself, so coming from there adds 30 instead of the same two
      // again.
      if (nLastMission == 9) add({30});
      else add({12, 4});
      break;
    case 13: add({7}); break;
    case 17:
    case 21: add({16}); break;
    case 19: add({35}); break;
    case 23: add({36}); break;
    case 24: add({37}); break;
    case 25:
      if (nLastMission == 24) add({17});
      break;
    case 26:
      add({28});
      // Item 28 comes in any case; coming from mission 27 adds 2 to it.
      if (nLastMission == 27) add({2});
      break;
    default: break;
  }
  // The label is filled only when there are items and none has been set, so an earlier label is
  // kept.
  if (m_listSpecialItemIDs.GetCount() > 0 && m_szSpecialItemLabel[0] == '\0')
    std::snprintf(m_szSpecialItemLabel, sizeof m_szSpecialItemLabel, "%s",
                  "LOCALTEXT_Ulvo_DIALOG_SPECIALITEMS_LIST_LABEL_DEFAULT");
}
