// Person records whose values once ran the campaign's arithmetic out of the int range, from a
// saved campaign or from a peer's lobby army, each kept with what must happen to it now.

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "campaign/CampaignData.h"
#include "campaign/CampaignDataList.h"
#include "campaign/SavedGameSlotInfo.h"
#include "engine2d/scene/GameFlagsWords.h"
#include "foundation/io/FileStream.h"
#include "foundation/math/RandStream.h"
#include "menus/records/WorldInfo.h"
#include "multiplayer/DDModeMultiSetup.h"
#include "multiplayer/records/MultiPlayerInfo.h"
#include "persons/Person.h"
#include "persons/PersonList.h"
#include "platform/DirectPlay8Peer.h"
#include "sampledata/MenuFiles.h"
#include "shell/FileDefs.h"
#include "robustness/Fixtures.h"
#include "support/CampaignFixture.h"
#include "support/RecordBytes.h"
#include "support/SampleSet.h"
#include "support/ScopedGlobals.h"
#include "worldmap/DDModeWrld.h"

namespace {

class PersonRecordFindingsTest : public WorkDirTest {
 protected:
  ScopedGameFlags m_flags{GAMEFLAG_BRASK};
};

// Every ranged value of the person at its bound times the sign, the boldness factor too; with
// bKeepLife his years, life expectancy and busy turns stay (at their bounds everyone would be
// unborn, dead within the month or away for good, and most rules would pass him by).
void PutValuesAtTheirBounds(CPerson& p, int nSign, bool bKeepLife = false) {
  for (const SPersonValueRange& r : CPerson::GetValueRanges()) {
    const bool bLife = r.pMember == &CPerson::m_nBirthYear || r.pMember == &CPerson::m_nDeathYear ||
                       r.pMember == &CPerson::m_nEntryYear ||
                       r.pMember == &CPerson::m_nSpareRollF || r.pMember == &CPerson::m_nBusyTurns;
    if (!bKeepLife || !bLife) p.*r.pMember = nSign * r.nBound;
  }
  p.m_fBoldnessFactor = static_cast<float>(nSign) * PERSON_MAX_BOLDNESS_FACTOR;
}

bool ReadsBack(const TempWorkDir& dir, CPerson& written) {
  const std::string bytes = WrittenBytes(dir, [&](CFileStream& fs) { written.Write(fs); });
  CPerson read;
  return ReadFromBytes(dir, bytes, [&](CFileStream& fs) { return read.Read(fs); });
}

// Each value the rules compute with is taken at its bound either way and refused past it, and a
// boldness factor that is no number or past its bound is refused: the record is dropped, as one
// cut short is.
TEST_F(PersonRecordFindingsTest, ValuesFarOutOfTheirRangesRefuseTheRecord) {
  for (int nSign : {1, -1}) {
    CPerson edge;
    PutValuesAtTheirBounds(edge, nSign);
    EXPECT_TRUE(ReadsBack(m_dir, edge)) << nSign;
  }
  for (const SPersonValueRange& r : CPerson::GetValueRanges()) {
    for (int32_t v : {r.nBound + 1, INT_MAX}) {
      CPerson p;
      p.*r.pMember = v;
      EXPECT_FALSE(ReadsBack(m_dir, p)) << r.pszName << " = " << v;
    }
  }
  constexpr float kInf = std::numeric_limits<float>::infinity();
  for (float f : {std::nanf(""), kInf, -kInf, PERSON_MAX_BOLDNESS_FACTOR * 1.01f}) {
    CPerson p;
    p.m_fBoldnessFactor = f;
    EXPECT_FALSE(ReadsBack(m_dir, p)) << f;
  }
}

// One 4-byte change in a saved campaign list, a life expectancy of -2^31, was taken, and the
// first month's deaths of old age squared it past 64 bits. The list is refused now; at the bounds
// of the range a year of months runs in range.
TEST_F(PersonRecordFindingsTest, AnImpossibleLifeExpectancyRefusesTheSavedCampaign) {
  constexpr int32_t kMark = 6173;
  std::string bytes;
  {
    CCampaignDataList list;
    list.Add(fixture::MakeCampaign().release());
    list.m_lstCampaigns.front()->m_personList.FindById(fixture::kGeneral)->m_nSpareRollF = kMark;
    bytes = WrittenBytes(m_dir, [&](CFileStream& fs) { EXPECT_TRUE(list.Write(fs)); });
  }
  const size_t at = bytes.find(Ints({kMark}));
  ASSERT_NE(at, std::string::npos);
  ASSERT_EQ(bytes.find(Ints({kMark}), at + 1), std::string::npos) << "the mark must be unique";
  struct Case {
    int32_t nLifeExpectancy;
    bool taken;
  };
  for (const Case& c :
       {Case{INT_MIN, false}, Case{INT_MAX, false}, Case{-PERSON_MAX_RATING - 1, false},
        Case{-PERSON_MAX_RATING, true}, Case{PERSON_MAX_RATING, true}, Case{60, true}}) {
    SCOPED_TRACE(c.nLifeExpectancy);
    std::string changed = bytes;
    changed.replace(at, 4, Ints({c.nLifeExpectancy}));
    CCampaignDataList list;
    const bool bRead =
        ReadFromBytes(m_dir, changed, [&](CFileStream& fs) { return list.Read(fs); });
    EXPECT_EQ(bRead, c.taken);
    if (!bRead) {
      EXPECT_EQ(list.GetCount(), 0);
      continue;
    }
    ASSERT_EQ(list.GetCount(), 1);
    CCampaignData& campaign = *list.m_lstCampaigns.front();
    const CPerson* pGeneral = campaign.m_personList.FindById(fixture::kGeneral);
    ASSERT_NE(pGeneral, nullptr);
    EXPECT_EQ(pGeneral->m_nSpareRollF, c.nLifeExpectancy);
    for (int s = 0; s < RANDOM_STREAM_COUNT; ++s) SeedRandomStream(s, 9);
    campaign.AdvanceMonths(12);
  }
}

// Deletes the screen and, as the shell does for a mode it ran, its hand-over record.
struct DeleteAsTheShell {
  void operator()(CDDModeWrld* p) const {
    delete p->m_pInterModeData;
    p->m_pInterModeData = nullptr;
    delete p;
  }
};
using WorldScreen = std::unique_ptr<CDDModeWrld, DeleteAsTheShell>;

// The campaign screen entered for the saved campaign list of the data-file id, its campaign read.
WorldScreen EnterSavedGame(int32_t nFileId) {
  auto* pInfo = new CWorldInfo;
  pInfo->m_eEntryKind = WORLD_ENTRY_SAVED_GAME;
  pInfo->m_nCampaignID = -1;
  pInfo->m_pSavedGame = new CSavedCampaignRef{-1, nFileId};
  WorldScreen w(new CDDModeWrld(pInfo));
  EXPECT_TRUE(w->InitCampaignData());
  return w;
}

// What a record may hold, every person of the sample save at the bounds of every range at once,
// saved and loaded: the campaign's whole cycle, its persons' rules among them, stays in range.
TEST_F(PersonRecordFindingsTest, PersonsAtTheBoundsOfTheirRangesKeepTheCampaignCycleInRange) {
  CopySampleSet(m_dir.Path(), {"Brask"});
  const int32_t nSlotFile = SAVEDSLOT_CAMPAIGN_FILE_ID + sampledata::kSampleSavedSlots[0];
  const int32_t nEdgeFile = SAVEDSLOT_CAMPAIGN_FILE_ID + sampledata::kSampleSavedSlots[1];
  struct Variant {
    int nSign;
    bool bKeepLife;
  };
  for (const Variant& v :
       {Variant{1, true}, Variant{-1, true}, Variant{1, false}, Variant{-1, false}}) {
    SCOPED_TRACE(testing::Message() << v.nSign << (v.bKeepLife ? " keeping their lives" : ""));
    {
      WorldScreen w = EnterSavedGame(nSlotFile);
      ASSERT_NE(w->m_pCampaignData, nullptr);
      for (CPerson* p : w->m_pCampaignData->m_personList.m_lstPersons)
        PutValuesAtTheirBounds(*p, v.nSign, v.bKeepLife);
      ASSERT_TRUE(w->SaveCampaignToFile(nEdgeFile));
    }
    WorldScreen w = EnterSavedGame(nEdgeFile);
    ASSERT_NE(w->m_pCampaignData, nullptr) << "the persons at their bounds are read";
    for (int s = 0; s < RANDOM_STREAM_COUNT; ++s) SeedRandomStream(s, 1542);
    for (int i = 0; i < 3; ++i) w->m_turn.RunCampaignCycle();
  }
}

// A lobby as a host whose client (id 7) sits in slot 1.
struct HostLobby : CDDModeMultiSetup {
  HostLobby() : CDDModeMultiSetup(nullptr) {
    m_setupInfo.m_bIsHost = true;
    m_pLocalPlayer = robustness::NewLobbyPlayer(0, 0, plat::DPNPLAYER_LOCAL | plat::DPNPLAYER_HOST);
    m_listHumanPlayers.m_lstRecords = {m_pLocalPlayer, robustness::NewLobbyPlayer(7, 1, 0)};
  }
  ~HostLobby() override {
    m_listHumanPlayers.Clear(true);
    delete m_pInterModeData;
    m_pInterModeData = nullptr;
  }
  // The client's army message: two generals of its id range, the second changed by the caller.
  bool ReceiveArmy(const std::function<void(CPerson&)>& change) {
    CPersonList army;
    for (int i = 0; i < 2; ++i) {
      army.m_lstPersons.push_back(new CPerson);
      army.m_lstPersons.back()->m_nID = ArmyIdBase(1) + i;
    }
    change(*army.m_lstPersons.back());
    const int n = army.GetSerializedSize();
    std::vector<uint8_t> bytes(1 + static_cast<size_t>(n));
    bytes[0] = LOBBY_MSG_ARMY;
    army.SaveToBuffer(bytes.data() + 1, n);
    army.Clear(true);
    return ProcessPendingMessage(bytes.data(), static_cast<uint32_t>(bytes.size()), 7);
  }
};

// A client's army may carry person records a game never wrote. The lobby refuses the message
// through the same check a saved campaign's persons pass, and keeps the army it had; persons at
// the bounds are taken, and the persons file the battle's deployment reads holds them readably.
TEST_F(PersonRecordFindingsTest, HostilePersonsInALobbyArmyAreRefused) {
  CopySampleSet(m_dir.Path(), {"Brask"});
  HostLobby lobby;
  ASSERT_TRUE(lobby.ReceiveArmy([](CPerson&) {}));
  ASSERT_EQ(lobby.m_aSlotArmies[1].m_lstPersons.size(), 2u);
  const std::function<void(CPerson&)> hostile[] = {
      [](CPerson& p) { p.m_nSpareRollF = INT_MIN; },
      [](CPerson& p) { p.m_nTroopCount = INT_MAX; },
      [](CPerson& p) { p.m_nPopularity = -2000000000; },
      [](CPerson& p) { p.m_nBirthYear = INT_MAX; },
      [](CPerson& p) { p.m_fBoldnessFactor = std::nanf(""); },
  };
  const int nDropped = lobby.m_nDroppedMessages;
  for (size_t i = 0; i < std::size(hostile); ++i) {
    EXPECT_FALSE(lobby.ReceiveArmy(hostile[i])) << i;
    EXPECT_EQ(lobby.m_aSlotArmies[1].m_lstPersons.size(), 2u) << i;
    for (const CPerson* p : lobby.m_aSlotArmies[1].m_lstPersons)
      EXPECT_EQ(p->FindValueOutOfRange(), nullptr);
  }
  EXPECT_EQ(lobby.m_nDroppedMessages, nDropped + static_cast<int>(std::size(hostile)));

  for (int nSign : {1, -1}) {
    SCOPED_TRACE(nSign);
    ASSERT_TRUE(lobby.ReceiveArmy([nSign](CPerson& p) { PutValuesAtTheirBounds(p, nSign); }));
    ASSERT_TRUE(lobby.WriteBattlePersons());
    CPersonList persons;
    CFileStream fs;
    ASSERT_TRUE(FILE_Open(fs, 3733, "rb") && persons.Read(fs, false));
    EXPECT_EQ(persons.m_lstPersons.size(), 2u);
    persons.Clear(true);
  }
  lobby.m_aSlotArmies[1].Clear(true);
}

}  // namespace
