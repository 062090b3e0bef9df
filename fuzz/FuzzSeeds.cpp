// Writes a seed corpus for every fuzz target into <folder>/<target>/: the suite's fixtures and
// files of the sample set, each with the kind byte its target expects in front.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "RecordSeeds.h"
#include "battle/ReplayBttlData.h"
#include "battle/net/BattleMessage.h"
#include "battlefield/TctcInfo.h"
#include "multiplayer/DDModeMultiSetup.h"
#include "campaign/CampaignData.h"
#include "campaign/CampaignDataList.h"
#include "foundation/io/FileStream.h"
#include "persons/Person.h"
#include "persons/PersonList.h"
#include "support/CampaignFixture.h"
#include "robustness/Fixtures.h"
#include "sampledata/BattleSetupFile.h"
#include "sampledata/CursorFiles.h"
#include "sampledata/DeploymentFiles.h"
#include "sampledata/FontFiles.h"
#include "sampledata/LocalTextFiles.h"
#include "sampledata/MultiArmyFile.h"
#include "sampledata/ReplayFile.h"
#include "sampledata/ShellFiles.h"
#include "support/ByteBuilder.h"

namespace fs = std::filesystem;

namespace {

fs::path g_out;
int g_count = 0;

std::string Slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void Seed(const char* target, const std::string& bytes, int kind = -1) {
  const fs::path dir = g_out / target;
  fs::create_directories(dir);
  std::ofstream out(dir / ("seed" + std::to_string(g_count++)), std::ios::binary);
  if (kind >= 0) out.put(static_cast<char>(kind));
  out << bytes;
}

void SeedFiles(const char* target, const std::vector<std::string>& paths, int kind = -1) {
  for (const std::string& p : paths) Seed(target, Slurp(p), kind);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: fuzz-seeds <folder>\n");
    return 2;
  }
  g_out = fs::absolute(argv[1]);
  const fs::path work = g_out / "work";
  fs::create_directories(work);
  fs::current_path(work);
  const std::string dir = work.string();
  std::string error;
  if (!sampledata::WriteFontFiles(dir, &error) || !sampledata::WriteCursorFiles(dir, &error) ||
      !sampledata::WriteLocalTextFiles(dir, &error) || !sampledata::WriteShellFiles(dir, &error) ||
      !sampledata::WriteMultiArmyFile(dir, &error) || !sampledata::WriteReplayFile(dir, &error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }

  SeedFiles("fuzz_image", robustness::WriteBmpFixtures(), 0);
  SeedFiles("fuzz_image", {"Brask/images/cmn/fonts/cmn_anim_EnglishFontDefault.bmp"}, 0);
  SeedFiles("fuzz_image", robustness::WriteJpegFixtures(), 1);
  SeedFiles("fuzz_image", robustness::WriteMifFixtures(), 2);
  Seed("fuzz_shrinkdata", robustness::ShrinkDataBytes(2, 3));
  Seed("fuzz_shrinkdata", robustness::ShrinkDataBytes(0, 3));
  SeedFiles("fuzz_wave", robustness::WriteWaveFixtures());
  SeedFiles("fuzz_cursor", robustness::WriteCursorFixtures());
  SeedFiles("fuzz_cursor", {"Brask/images/cmn/cursors/Wait.ani"});
  SeedFiles("fuzz_font", {"Brask/data/cmn/fonts/cmn_data_EnglishFontDefault.luf"});
  Seed("fuzz_localtext",
       robustness::FirstLines(Slurp("Brask/data/cmn/fonts/cmn_data_EnglishTextDefs.txt"), 24));
  SeedFiles("fuzz_options", {"Brask/data/cmn/cmn_data_option_settings.opt"});
  const std::vector<std::string> meshes = robustness::WriteMeshFixtures();
  for (const std::string& m : meshes) Seed("fuzz_mesh", Slurp(m), m.ends_with(".mmf") ? 0 : 1);
  Seed("fuzz_mesh", robustness::MeshListBytes(), 2);
  for (int v : {2, 3, 5}) Seed("fuzz_path", robustness::PathMapBytes(v), 0);
  Seed("fuzz_path", robustness::PathDBBytes(), 1);
  Seed("fuzz_path", robustness::GraphBytes(), 2);
  Seed("fuzz_path", robustness::NearbyVertexBytes(), 3);
  for (const auto& [target, file] : fuzz::WriteWireRecordSeeds()) SeedFiles(target, {file});
  SeedFiles("fuzz_armyrecord", {sampledata::kSampleMultiArmyFile});
  SeedFiles("fuzz_replay", {sampledata::kSampleReplayFile});
  {
    // The sample replay is larger than the inputs the fuzzer makes: a small one too, the sample
    // set-up without formation sets and campaign, with an army order and a division order.
    CReplayBttlData replay;
    sampledata::BuildSampleBattleSetup(replay);
    for (int32_t nDivision : {-1, 0}) {
      auto* info = new COrderInfo();
      info->m_nArmyIndex = 0;
      info->m_nDivisionNumber = nDivision;
      info->m_nFrame = 20;
      info->m_pOrder = std::make_unique<COrder>(__LINE__, __FILE__, nDivision == -1 ? 3 : 1, CPoint2i(500, 700), -1,
                                                COrientation(), 512, -1);
      info->m_pOrder->m_bFlag = nDivision == -1 ? 1 : 0;
      replay.m_RecordedOrders.InsertSorted(std::unique_ptr<COrderInfo>(info));
    }
    CFileStream fs;
    if (fs.Open("small.rpd", "wb") && replay.Write(fs)) {
      fs.Close();
      SeedFiles("fuzz_replay", {"small.rpd"});
    }
  }
  {
    // Every battle message type, the frame data with the wire seed's record behind its type byte.
    const std::string frame = Slurp("frame.bin");
    Seed("fuzz_battlemessage", std::string(1, char(BATTLE_MSG_FRAME_DATA)) + frame);
    for (const auto& m : {CBattleMessage::MakeSignal(BATTLE_MSG_READY), CBattleMessage::MakeFrameNumber(BATTLE_MSG_END_FRAME, 300),
                          CBattleMessage::MakeByte(BATTLE_MSG_ACK, BATTLE_MSG_CHAT), CBattleMessage::MakeChat(u"A: hello")})
      Seed("fuzz_battlemessage", std::string(m.begin(), m.end()));
  }

  {
    // The lobby's fixed-size messages; the list bodies come from the player-list seeds.
    std::string chat(LOBBY_CHAT_BYTES, '\0');
    chat[0] = char(LOBBY_MSG_CHAT);
    chat[1] = 'h';
    Seed("fuzz_lobbymessage", chat);
    Seed("fuzz_lobbymessage", std::string{char(LOBBY_MSG_ACK), char(LOBBY_MSG_HUMANS)});
    Seed("fuzz_lobbymessage", std::string(1, char(LOBBY_MSG_START)));
    // The client's army: two generals of its id range.
    CPersonList army;
    for (int i = 0; i < 2; ++i) {
      army.m_lstPersons.push_back(new CPerson);
      army.m_lstPersons.back()->m_nID = CDDModeMultiSetup::ArmyIdBase(1) + i;
    }
    std::string message(1 + static_cast<size_t>(army.GetSerializedSize()), char(LOBBY_MSG_ARMY));
    army.SaveToBuffer(message.data() + 1, static_cast<int>(message.size() - 1));
    army.Clear(true);
    Seed("fuzz_lobbymessage", message);
  }
  for (const std::string& b : robustness::BattleSetupBytes()) Seed("fuzz_battlesetup", b);
  Seed("fuzz_formations", robustness::FormationSetBytes());
  {
    // The fixture campaign in a list of its own.
    CCampaignDataList campaigns;
    campaigns.Add(fixture::MakeCampaign().release());
    CFileStream fs;
    if (fs.Open("fixture.ste", "wb") && campaigns.Write(fs)) {
      fs.Close();
      SeedFiles("fuzz_campaignlist", {"fixture.ste"});
    }
  }
  Seed("fuzz_tacticsrecord", robustness::TacticsRecordBytes());
  {
    // A record that refers to a campaign: the fixture campaign follows its head.
    CTctcInfo record;
    sampledata::BuildSampleTctcInfo(record);
    std::unique_ptr<CCampaignData> campaign = fixture::MakeCampaign();
    record.m_pCampaignData = campaign.get();
    CFileStream fs;
    if (fs.Open("campaign.tci", "wb")) {
      record.Write(fs);
      fs.Close();
      SeedFiles("fuzz_tacticsrecord", {"campaign.tci"});
    }
  }
  for (int part = 0; part < robustness::kBattlefieldParts; ++part)
    for (const std::string& b : robustness::BattlefieldBytes(part))
      Seed("fuzz_battlefield", b, part);
  {
    // Terrain object records of one id, as many as an input holds: every one but the first is
    // renumbered.
    ByteBuilder b;
    b.I32(1).I32(2300);
    for (int i = 0; i < 2300; ++i) b.I32(1).I32(0).I32(3).I32(i).I32(0).I32(2).F32(0.0f);
    Seed("fuzz_battlefield", b.Str(), 1);
  }
  // A 5 x 3 picture record with a pitch of 256 MiB and the pixel count that goes with it.
  {
    ByteBuilder mif;
    mif.I32(1).U8(0).I32(5).I32(3).I32(25).U32(0).I32(1 << 28).U8(0).I32(0).I32(3 << 28);
    Seed("fuzz_image", mif.Bytes(std::string(9, '\5')).Str(), 2);
  }

  fs::current_path(g_out);
  fs::remove_all(work);
  std::printf("%d seeds under %s\n", g_count, g_out.c_str());
  return 0;
}
