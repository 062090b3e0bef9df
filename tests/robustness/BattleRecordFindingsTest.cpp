// Battle records whose values once hung a reader, were taken though their reader refused them, or
// led to wrapped sums in the battle, each kept with what must happen to it now.

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "army/ArmyAIFixture.h"
#include "army/ArmyInfo.h"
#include "battle/ReplayBttlData.h"
#include "battle/net/BattleMessage.h"
#include "battlefield/BattleInfo.h"
#include "battlefield/Battlefield.h"
#include "battlefield/TerrainObjRecordList.h"
#include "battlefield/WaterWaveList.h"
#include "battlesim/HeadlessBattle.h"
#include "campaign/CampaignData.h"
#include "command/ArmyFormation.h"
#include "command/CommandTypes.h"
#include "command/Order.h"
#include "command/OrderInfo.h"
#include "engine2d/scene/GameFlagsWords.h"
#include "foundation/geometry/Orientation.h"
#include "foundation/io/FileStream.h"
#include "multiplayer/MultiBttlFrameData.h"
#include "sampledata/BattleSetupFile.h"
#include "sampledata/BattlefieldFiles.h"
#include "sampledata/ReplayFile.h"
#include "shell/FileDefs.h"
#include "support/ByteBuilder.h"
#include "support/RecordBytes.h"
#include "support/SampleSet.h"
#include "support/ScopedGlobals.h"
#include "units/UnitTypeData.h"

namespace {

// The heading every record below is written with, found again in its bytes by its record.
constexpr float kMarkHeading = 123.25f;

// The bytes with the one heading record of kMarkHeading given another heading.
std::string WithHeading(std::string bytes, float heading) {
  const std::string mark = Ints({2}) + Floats({kMarkHeading});
  const size_t at = bytes.find(mark);
  EXPECT_NE(at, std::string::npos);
  EXPECT_EQ(bytes.find(mark, at + 1), std::string::npos) << "the mark must be unique";
  if (at != std::string::npos) bytes.replace(at + 4, 4, Floats({heading}));
  return bytes;
}

class BattleRecordFindingsTest : public WorkDirTest {
 protected:
  ScopedGameFlags m_flags{GAMEFLAG_BRASK};
};

// An order of army 0 on a frame: an army order (division -1) or one for a division.
struct SOrder {
  int32_t nFrame;
  int32_t nDivision;
  int32_t nType;
  CPoint2i target;
};

std::unique_ptr<COrderInfo> MakeOrderRecord(const SOrder& o) {
  auto info = std::make_unique<COrderInfo>();
  info->m_nArmyIndex = 0;
  info->m_nDivisionNumber = o.nDivision;
  info->m_nFrame = o.nFrame;
  info->m_pOrder = std::make_unique<COrder>(__LINE__, __FILE__, o.nType, o.target, -1,
                                            COrientation(), ORDER_NEW, -1);
  info->m_pOrder->m_bFlag = o.nDivision == -1 ? 1 : 0;
  return info;
}

// The sample replay with its orders replaced, written under the name in the working folder.
void WriteReplayWithOrders(const std::string& name, std::initializer_list<SOrder> orders) {
  CReplayBttlData replay;
  {
    CFileStream in;
    ASSERT_TRUE(in.Open(sampledata::kSampleReplayFile, "rb") && replay.Read(in));
  }
  const std::unique_ptr<CCampaignData> campaign(replay.m_pCampaignData);
  replay.m_RecordedOrders.Clear();
  for (const SOrder& o : orders) replay.m_RecordedOrders.InsertSorted(MakeOrderRecord(o));
  CFileStream out;
  EXPECT_TRUE(out.Open(name.c_str(), "wb") && replay.Write(out));
  replay.m_pCampaignData = nullptr;
}

// A heading near +-3e38 once kept the wrap stepping forever (four bytes changed in a sample file
// were enough). Each reader of a heading takes the ones a writer stores or could, wrapped, and
// refuses the rest at once, keeping what it held.
TEST_F(BattleRecordFindingsTest, HeadingsFarOutOrNotFiniteAreRefusedAtOnce) {
  constexpr float kInf = std::numeric_limits<float>::infinity();
  struct Case {
    float heading;
    bool taken;
  };
  const Case cases[] = {{0.0f, true},   {359.99f, true}, {360.0f, true},  {-1e-3f, true},
                        {3e38f, false}, {-3e38f, false}, {kInf, false},   {-kInf, false},
                        {std::nanf(""), false}};

  CBattleInfo setup;
  sampledata::BuildSampleBattleSetup(setup);
  setup.m_aArmyInfo[1].m_Orientation.SetHeading(kMarkHeading);
  const std::string setupBytes = WrittenBytes(m_dir, [&](CFileStream& fs) { setup.Write(fs); });

  CArmyFormation formation(7);
  formation.m_aSlotOrientation[3].SetHeading(kMarkHeading);
  const std::string formationBytes =
      WrittenBytes(m_dir, [&](CFileStream& fs) { formation.Write(fs); });

  CWaterWave wave;
  wave.m_Orientation.SetHeading(kMarkHeading);
  const std::string waveBytes = WrittenBytes(m_dir, [&](CFileStream& fs) { wave.Write(fs); });

  for (const Case& c : cases) {
    SCOPED_TRACE(c.heading);
    COrientation expected;
    expected.SetHeading(c.taken ? c.heading : 45.0f);

    CBattleInfo readSetup;
    readSetup.m_aArmyInfo[1].m_Orientation.SetHeading(45.0f);
    EXPECT_EQ(ReadFromBytes(m_dir, WithHeading(setupBytes, c.heading),
                            [&](CFileStream& fs) { return readSetup.Read(fs); }),
              c.taken);
    EXPECT_EQ(readSetup.m_aArmyInfo[1].m_Orientation.GetHeading(), expected.GetHeading());

    CArmyFormation readFormation(0);
    readFormation.m_aSlotOrientation[3].SetHeading(45.0f);
    EXPECT_EQ(ReadFromBytes(m_dir, WithHeading(formationBytes, c.heading),
                            [&](CFileStream& fs) { return readFormation.Read(fs); }),
              c.taken);
    EXPECT_EQ(readFormation.m_aSlotOrientation[3].GetHeading(), expected.GetHeading());

    CWaterWave readWave;
    readWave.m_Orientation.SetHeading(45.0f);
    EXPECT_EQ(ReadFromBytes(m_dir, WithHeading(waveBytes, c.heading),
                            [&](CFileStream& fs) { return readWave.Read(fs); }),
              c.taken);
    EXPECT_EQ(readWave.m_Orientation.GetHeading(), expected.GetHeading());
  }
}

// Start positions of +-1.3e9 to 2e9 were taken, and the army flag's placement then wrapped a
// rectangle centre. Positions far off any field are refused; those at the limit are taken.
TEST_F(BattleRecordFindingsTest, StartPositionsFarOffAnyFieldAreRefused) {
  CBattleInfo setup;
  sampledata::BuildSampleBattleSetup(setup);
  struct Case {
    CPoint2i start;
    bool taken;
  };
  const int kLimit = ARMY_MAX_START_COORDINATE;
  for (const Case& c : {Case{CPoint2i(kLimit, -kLimit), true}, Case{CPoint2i(-kLimit, 0), true},
                        Case{CPoint2i(kLimit + 1, 0), false}, Case{CPoint2i(0, -kLimit - 1), false},
                        Case{CPoint2i(2000000000, 10), false},
                        Case{CPoint2i(10, -2000000000), false},
                        Case{CPoint2i(INT_MIN, INT_MIN), false}}) {
    SCOPED_TRACE(testing::Message() << c.start.m_nX << ", " << c.start.m_nY);
    setup.m_aArmyInfo[0].m_ptStartPosition = c.start;
    const std::string bytes = WrittenBytes(m_dir, [&](CFileStream& fs) { setup.Write(fs); });
    CBattleInfo read;
    read.m_nRandomSeed = 99;
    EXPECT_EQ(ReadFromBytes(m_dir, bytes, [&](CFileStream& fs) { return read.Read(fs); }),
              c.taken);
    if (c.taken) {
      EXPECT_EQ(read.m_aArmyInfo[0].m_ptStartPosition, c.start);
    } else {
      EXPECT_EQ(read.m_nRandomSeed, 99) << "a refused record changes nothing";
    }
  }
}

// A maximum strength of -570,425,144 was taken. Whole-number statistics below 0 or past 2^30
// and values that are no numbers are refused, and the record keeps what it held.
TEST_F(BattleRecordFindingsTest, UnitTypesWithImpossibleValuesAreRefused) {
  CUnitTypeData good;
  ASSERT_TRUE(good.SetBuiltInStatistics(9, 0));
  auto reads = [&](CUnitTypeData d) {
    const std::string bytes = WrittenBytes(m_dir, [&](CFileStream& fs) { d.Write(fs); });
    CUnitTypeData read;
    read.m_nMaxStrength = 7;
    const bool taken = ReadFromBytes(m_dir, bytes, [&](CFileStream& fs) { return read.Read(fs); });
    EXPECT_EQ(read.m_nMaxStrength, taken ? d.m_nMaxStrength : 7);
    return taken;
  };
  EXPECT_TRUE(reads(good));
  CUnitTypeData edge = good;
  edge.m_nMaxStrength = 1 << 30;
  edge.m_nRange = 0;
  EXPECT_TRUE(reads(edge));

  using Field = int32_t CUnitTypeData::*;
  for (Field f : {&CUnitTypeData::m_nMaxStrength, &CUnitTypeData::m_nAttack,
                  &CUnitTypeData::m_nMissileDamage, &CUnitTypeData::m_nDefence,
                  &CUnitTypeData::m_nRange, &CUnitTypeData::m_nReloadFrames}) {
    for (int32_t v : {-570425144, -1, (1 << 30) + 1, INT_MAX}) {
      CUnitTypeData bad = good;
      bad.*f = v;
      EXPECT_FALSE(reads(bad)) << v;
    }
  }
  CUnitTypeData nan = good;
  nan.m_dBaseSpeed = std::nan("");
  EXPECT_FALSE(reads(nan));
  CUnitTypeData inf = good;
  inf.m_dMorale = -std::numeric_limits<double>::infinity();
  EXPECT_FALSE(reads(inf));
}

// A joiner's order to (2^31 - 1, 2^31 - 1) made the host's army advance wrap its sums, and in a
// replay the same order wrapped a division's placement at its target and the length of its path.
// A replay or a peer's frame with an order whose target lies farther than
// ORDER_MAX_TARGET_COORDINATE from the origin is refused whole (the peer's message is dropped);
// orders at the limit are taken, and the battle carries them out without wrapping.
TEST_F(BattleRecordFindingsTest, OrdersToFarOffPointsAreRefused) {
  CopySampleSet(m_dir.Path(), {"Brask"});
  const int L = ORDER_MAX_TARGET_COORDINATE;
  struct Case {
    CPoint2i target;
    bool taken;
  };
  for (const Case& c :
       {Case{CPoint2i(L, -L), true}, Case{CPoint2i(-1000, -1000), true},
        Case{CPoint2i(L + 1, 0), false}, Case{CPoint2i(0, -L - 1), false},
        Case{CPoint2i(INT_MAX, INT_MAX), false}, Case{CPoint2i(INT_MIN, 7), false}}) {
    SCOPED_TRACE(testing::Message() << c.target.m_nX << ", " << c.target.m_nY);
    // An army's move (its target the offset) and a division's charge, in a replay.
    WriteReplayWithOrders("case.rpd", {{10, -1, 3, c.target}, {20, 0, ORDER_CHARGE, c.target}});
    CReplayBttlData replay;
    {
      CFileStream fs;
      ASSERT_TRUE(fs.Open("case.rpd", "rb"));
      EXPECT_EQ(replay.Read(fs), c.taken);
    }
    delete replay.m_pCampaignData;
    EXPECT_EQ(replay.m_RecordedOrders.GetCount(), c.taken ? 2 : 0);
    if (!c.taken) {
      battlesim::CHeadlessBattle battle;
      battlesim::SOptions options;
      options.strDataDir = m_dir.Path();
      options.strReplayFile = "case.rpd";
      std::string error;
      EXPECT_FALSE(battle.Load(options, &error));
      EXPECT_NE(error.find("case.rpd"), std::string::npos) << error;
    }

    // The same orders in a peer's frame: refused, the frame goes on without them.
    CMultiBttlFrameData frame;
    frame.m_nFrame = 40;
    frame.m_Orders.InsertSorted(MakeOrderRecord({40, -1, 3, c.target}));
    frame.m_Orders.InsertSorted(MakeOrderRecord({40, 1, ORDER_CHARGE, c.target}));
    const std::vector<uint8_t> bytes = CBattleMessage::MakeFrameData(frame);
    CBattleMessage message;
    ASSERT_TRUE(message.Read(bytes.data(), static_cast<uint32_t>(bytes.size())));
    ASSERT_NE(message.m_pFrameData, nullptr);
    EXPECT_EQ(message.m_pFrameData->m_nFrame, 40);
    EXPECT_EQ(message.m_bOrdersRefused, !c.taken);
    EXPECT_EQ(message.m_pFrameData->m_Orders.GetCount(), c.taken ? 2 : 0);
  }

  // Every kind of order with a target at the corners of the range, carried out by the battle.
  WriteReplayWithOrders("limits.rpd", {{5, -1, 3, CPoint2i(L, L)},
                                       {10, -1, 4, CPoint2i(-L, -L)},
                                       {15, 0, ORDER_CHARGE, CPoint2i(L, -L)},
                                       {15, 1, ORDER_MOVE, CPoint2i(-L, L)},
                                       {15, 2, ORDER_RETREAT, CPoint2i(-L, -L)},
                                       {20, -1, 0, CPoint2i(L, L)},
                                       {25, -1, 10, CPoint2i(-L, L)}});
  battlesim::CHeadlessBattle battle;
  battlesim::SOptions options;
  options.strDataDir = m_dir.Path();
  options.strReplayFile = "limits.rpd";
  std::string error;
  ASSERT_TRUE(battle.Load(options, &error)) << error;
  for (int f = 1; f <= 80 && !battle.IsOver(); ++f) battle.RunFrame();
  EXPECT_TRUE(battle.m_Orders.m_lstRecords.empty()) << "every order was carried out";
}

// What the readers now refuse, put straight into the battle: the flag placement beside an army
// far out and the strength survey of units however strong add up without wrapping (the sanitizer
// build stops at a wrapped int).
TEST_F(BattleRecordFindingsTest, FarArmiesAndStrongUnitsDoNotWrapTheBattleSums) {
  EXPECT_EQ(CRect2i(INT_MAX - 10, INT_MIN, INT_MAX, INT_MIN + 11).GetCentre(),
            CPoint2i(INT_MAX - 5, INT_MIN + 5));
  EXPECT_EQ(CRect2i(-7, -7, 0, 0).GetCentre(), CPoint2i(-4, -4)) << "rounds down as before";

  ArmyAIField f(0.0f, 180.0f);
  for (const CPoint2i& start : {CPoint2i(2000000000, 2000000000), CPoint2i(-2000000000, 10)}) {
    f.Army(1).m_ptStart = start;
    CFlag* flag = f.Army(1).CreateArmyFlag(7, 1, CPoint2i(-1000, -1000));
    ASSERT_NE(flag, nullptr);
    // Facing 180 the flag stands 157 right and 65 up of the start point; off the field no spot
    // is free, and the flag stays where it was put.
    EXPECT_EQ(flag->m_ptPosition, start + CPoint2i(157, -65));
    delete flag;
    f.Army(1).m_apFlags[1] = nullptr;
  }

  // Four friends of the greatest strength in one sector, three foes in another.
  for (int i = 0; i < 4; ++i) f.AddLooseUnit(0, CPoint2i(100 + i, 100))->m_nStrength = INT_MAX;
  for (int i = 0; i < 3; ++i) f.AddLooseUnit(1, CPoint2i(1300 + i, 2300))->m_nStrength = INT_MAX;
  CArmy& a = f.Army(0);
  a.SurveySectors();
  EXPECT_EQ(a.m_nFriendlyTotal, INT_MAX);
  EXPECT_EQ(a.m_nHostileTotal, INT_MAX);
  int friendly = 0;
  int hostile = 0;
  const float share = f.Field().GetStrengthRatioInRect(0, CRect2i(0, 0, 2400, 2400), &friendly,
                                                       nullptr, &hostile, nullptr);
  EXPECT_EQ(friendly, INT_MAX);
  EXPECT_EQ(hostile, INT_MAX);
  EXPECT_FLOAT_EQ(share, 4.0f / 7.0f);
}

// Every duplicate of a terrain object's id once sorted the whole list again, twice over: a list of
// 3,200 records of one id took more than a minute. The duplicates are renumbered after one sort
// now, to the ids and in the order that the old renumbering gave these lists.
TEST_F(BattleRecordFindingsTest, DuplicateTerrainObjectIdsAreRenumberedAfterOneSort) {
  const struct {
    std::vector<int32_t> ids;
    std::vector<std::pair<int32_t, int32_t>> after;  // (index read, id) in list order
  } cases[] = {
      {{4, 4}, {{0, 4}, {1, 5}}},
      {{5, 3, 5, 8, 3, 3, 6}, {{3, 8}, {4, 7}, {6, 6}, {0, 5}, {2, 4}, {1, 3}, {5, 9}}},
      // Past the largest int the next id wraps to the smallest.
      {{INT_MAX, INT_MAX, INT_MAX - 1, INT_MAX},
       {{0, INT_MAX}, {3, INT_MIN + 1}, {2, INT_MAX - 1}, {1, INT_MIN}}},
      {{-2, 7, -2, 0, 7, -1, 7}, {{1, 7}, {6, 2}, {4, 1}, {3, 0}, {5, -1}, {0, -2}, {2, 3}}},
      {{1, 2, 3}, {{2, 3}, {1, 2}, {0, 1}}},
  };
  for (const auto& c : cases) {
    CTerrainObjRecordList list;
    for (size_t i = 0; i < c.ids.size(); ++i) {
      auto* r = new CTerrainObjRecord;
      r->m_nID = c.ids[i];
      r->m_nValue = static_cast<int32_t>(i);
      list.Append(r);
    }
    list.RenumberDuplicateIDs();
    std::vector<std::pair<int32_t, int32_t>> got;
    for (const CTerrainObjRecord* r : list.m_lstRecords) got.emplace_back(r->m_nValue, r->m_nID);
    EXPECT_EQ(got, c.after);
  }

  // 20,000 records of id 7, as a description holds them: they take the ids 7 to 20,006.
  constexpr int32_t kCount = 20000;
  ByteBuilder b;
  b.I32(1).I32(kCount);
  for (int32_t i = 0; i < kCount; ++i) b.I32(1).I32(7).I32(3).I32(i).I32(0).I32(2).F32(0.0f);
  CTerrainObjRecordList list;
  ASSERT_TRUE(ReadFromBytes(m_dir, b.Str(), [&](CFileStream& fs) { return list.Read(fs); }));
  ASSERT_EQ(list.GetCount(), kCount);
  std::vector<int32_t> ids;
  for (const CTerrainObjRecord* r : list.m_lstRecords) ids.push_back(r->m_nID);
  std::sort(ids.begin(), ids.end());
  for (int32_t i = 0; i < kCount; ++i) ASSERT_EQ(ids[static_cast<size_t>(i)], 7 + i);
}

// A description its reader refuses (cut short, of an unknown version) once loaded as an empty
// 0 x 0 field, or left a path map of 100 x 100 without cells; now the battlefield is refused, and
// one loaded before leaves nothing behind.
TEST_F(BattleRecordFindingsTest, RefusedBattlefieldDescriptionFailsInit) {
  CopySampleSet(m_dir.Path(), {"Brask"});
  std::string path = std::string(FILE_GetTerrainFolder()) + sampledata::kOpenFieldName + ".ted";
  std::replace(path.begin(), path.end(), '\\', '/');
  const std::string good = m_dir.ReadAll(path);
  ASSERT_GT(good.size(), 1000u);

  CBattlefield bf;
  ASSERT_TRUE(bf.Init(sampledata::kOpenFieldName));
  ASSERT_TRUE(bf.HasGrid());
  const std::string damaged[] = {good.substr(0, good.size() / 2), good.substr(0, good.size() - 3),
                                 good.substr(0, 40), Ints({999}) + good.substr(4), ""};
  for (const std::string& bytes : damaged) {
    SCOPED_TRACE(bytes.size());
    m_dir.WriteAll(path, bytes);
    EXPECT_FALSE(bf.Init(sampledata::kOpenFieldName));
    EXPECT_FALSE(bf.HasGrid());
    const CPathMapInformation& map = bf.m_Info.m_PathController[0].m_PathMap;
    EXPECT_EQ(map.GetColumns(), 0);
    EXPECT_EQ(map.GetRows(), 0);
    EXPECT_TRUE(map.m_ppCodes.empty());
  }
  m_dir.WriteAll(path, good);
  EXPECT_TRUE(bf.Init(sampledata::kOpenFieldName));
  EXPECT_EQ(bf.GetColumnCount(), 100);
}

}  // namespace
