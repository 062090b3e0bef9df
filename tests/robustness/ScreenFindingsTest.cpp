// What a peer or a damaged record once did to the screens that take them: a player record lost
// to the lobby, a hand-over record half taken. Each is kept with what must happen to it now.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "battlefield/TctcInfo.h"
#include "deployment/DDModeTctcBrask.h"
#include "foundation/io/FileStream.h"
#include "multiplayer/DDModeMultiSetup.h"
#include "multiplayer/records/MultiPlayerInfo.h"
#include "multiplayer/session/DPlayManager.h"
#include "persons/Person.h"
#include "platform/Clock.h"
#include "platform/DirectPlay8Peer.h"
#include "platform/FileSystem.h"
#include "robustness/Damage.h"
#include "shell/FileDefs.h"
#include "shell/ModeIds.h"
#include "support/RecordBytes.h"
#include "robustness/Fixtures.h"
#include "sampledata/DeploymentFiles.h"
#include "support/SampleSet.h"
#include "support/ScopedGlobals.h"
#include "support/TempWorkDir.h"

namespace {

// A lobby message with the army of one general of the slot's id range.
std::vector<uint8_t> ArmyMessage(int32_t nSlot) {
  CPersonList army;
  auto* p = new CPerson;
  p->m_nID = CDDModeMultiSetup::ArmyIdBase(nSlot);
  army.m_lstPersons.push_back(p);
  const int n = army.GetSerializedSize();
  std::vector<uint8_t> bytes(1 + static_cast<size_t>(n));
  bytes[0] = LOBBY_MSG_ARMY;
  army.SaveToBuffer(bytes.data() + 1, n);
  army.Clear(true);
  return bytes;
}

bool WaitFor(const std::function<bool()>& done) {
  for (int i = 0; i < 500; ++i) {
    if (done()) return true;
    plat::Sleep(10);
  }
  return false;
}

// A host's lobby without a session: its own record and the record of the peer in slot 1. A
// session manager without a session takes its acknowledgements (and sends nothing).
struct LeavingPeerLobby {
  LeavingPeerLobby() {
    g_pDPlayManager = &manager;
    lobby.m_setupInfo.m_bIsHost = true;
    lobby.m_pLocalPlayer = robustness::NewLobbyPlayer(0, 0, plat::DPNPLAYER_LOCAL | plat::DPNPLAYER_HOST);
    pPeer = robustness::NewLobbyPlayer(7, 1, 0);
    lobby.m_listHumanPlayers.m_lstRecords = {lobby.m_pLocalPlayer, pPeer};
  }
  ~LeavingPeerLobby() {
    lobby.m_listHumanPlayers.Clear(true);
    delete lobby.m_pInterModeData;
    lobby.m_pInterModeData = nullptr;
    g_pDPlayManager = nullptr;
  }
  // The session layer reports that the peer left.
  void PeerLeaves() {
    plat::DPNMSG_DESTROY_PLAYER msg;
    msg.pvPlayerContext = pPeer;
    lobby.HandleNetworkMessage(nullptr, plat::DPN_MSGID_DESTROY_PLAYER, &msg);
  }
  int32_t Holds() {
    plat::Lock lock(lobby.m_csPlayers);
    return pPeer->m_nRefCount;
  }

  CDPlayManager manager;
  CDDModeMultiSetup lobby{nullptr};
  CMultiPlayerInfo* pPeer;
};

class ScreenFindingsTest : public LogFileTest {};

// A peer that left while the lobby handled one of its messages kept its record (88 bytes) for
// good: the message let go of its hold without deleting, and the leave deleted only when its own
// release was the last. Whoever lets go last deletes the record now, once.
TEST_F(ScreenFindingsTest, APlayerWhoLeavesWhileHisMessageIsHandledIsDeletedOnce) {
  const std::vector<uint8_t> army = ArmyMessage(1);
  {
    LeavingPeerLobby host;
    robustness::WatchBlock(host.pPeer);
    std::thread handling;
    {
      // The message stops at the armies' lock, holding the sender's record.
      plat::Lock armies(host.lobby.m_csArmies);
      handling = std::thread([&] {
        EXPECT_TRUE(host.lobby.ProcessPendingMessage(army.data(), static_cast<uint32_t>(army.size()), 7));
      });
      ASSERT_TRUE(WaitFor([&] { return host.Holds() == 2; }));
      host.PeerLeaves();
      EXPECT_EQ(host.lobby.m_listHumanPlayers.GetCount(), 1);
      EXPECT_FALSE(robustness::BlockReleased()) << "the message still holds the record";
    }
    handling.join();
    EXPECT_TRUE(robustness::BlockReleased()) << "the message let go last";
  }
  {
    // The message is handled before the peer leaves: the leave lets go last.
    LeavingPeerLobby host;
    robustness::WatchBlock(host.pPeer);
    EXPECT_TRUE(host.lobby.ProcessPendingMessage(army.data(), static_cast<uint32_t>(army.size()), 7));
    EXPECT_EQ(host.Holds(), 1);
    EXPECT_FALSE(robustness::BlockReleased());
    host.PeerLeaves();
    EXPECT_TRUE(robustness::BlockReleased());
  }
}

// A tactics hand-over record with its last byte, the battle switch (0 or 1), at 127 was taken: it
// stayed 127 through a load and a save, and came back as 1 after the battle. A record holding a
// value no record can is refused whole now, as one cut short; and the deployment screen that finds
// no record it can read, or no battlefield for it, goes back to the screen that opened it.
TEST_F(ScreenFindingsTest, ADamagedTacticsRecordIsRefusedAndTheDeploymentScreenGoesBack) {
  CopySampleSet(m_dir.Path(), {"Brask"});
  ScopedGameFlags flags(GAMEFLAG_BRASK);
  const std::string autosave = plat::ResolvePath(FILE_GetFileName(TCTC_FILE_AUTOSAVE).c_str());
  std::string good;
  {
    std::ifstream in(plat::ResolvePath(sampledata::SampleTctcRecordPath().c_str()),
                     std::ios::binary);
    good.assign(std::istreambuf_iterator<char>(in), {});
  }
  ASSERT_EQ(good.substr(0, 4), Ints({5})) << "the sample record refers to no campaign";
  auto written = [&](CTctcInfo& t) {
    return WrittenBytes(m_dir, [&](CFileStream& fs) { t.Write(fs); });
  };
  auto with = [&](size_t at, const std::string& bytes) {
    std::string damaged = good;
    damaged.replace(at, bytes.size(), bytes);
    return damaged;
  };
  // Offsets: the players' images from 20 (60 bytes each, relations from 16 in an image), the
  // battle kind at 264, then per army 36 bytes from 268 (morale 12 bytes in).
  const struct {
    const char* what;
    std::string bytes;
  } damaged[] = {
      {"battle switch 127", with(good.size() - 1, std::string(1, '\x7f'))},
      {"battle kind 5", with(264, Ints({5}))},
      {"morale 101", with(268 + 12, Ints({101}))},
      {"relation 2", with(20 + 60 + 16, Ints({2}))},
      {"cut short", good.substr(0, good.size() - 1)},
  };
  CTctcInfo read;
  ASSERT_TRUE(ReadFromBytes(m_dir, good, [&](CFileStream& fs) { return read.Read(fs); }));
  ASSERT_EQ(written(read), good);
  for (const auto& d : damaged) {
    SCOPED_TRACE(d.what);
    EXPECT_FALSE(ReadFromBytes(m_dir, d.bytes, [&](CFileStream& fs) { return read.Read(fs); }));
    EXPECT_EQ(written(read), good) << "the record keeps what it held";
  }

  // The screen, opened from the debug menu without a record: the record it reads back is
  // damaged, or missing (its defaults name no battlefield).
  ScopedValue<int32_t> opener(g_nCurrentModeId, MODE_DMENU);
  ScopedLogThreshold threshold(LOG_WARNING);
  for (const bool bMissing : {false, true}) {
    SCOPED_TRACE(bMissing ? "no record" : "damaged record");
    if (bMissing)
      std::filesystem::remove(autosave);
    else
      m_dir.WriteAll(autosave, damaged[0].bytes);
    NewLog();
    g_nCurrentModeId = MODE_DMENU;  // a screen made sets its own
    CDDModeTctcBrask screen(nullptr);
    EXPECT_EQ(screen.Init(), 0);
    ASSERT_TRUE(screen.m_bModeChangeSignalled);
    EXPECT_EQ(screen.m_pInterModeData->m_nNextMode, MODE_DMENU);
    EXPECT_NE(NewLog().find("Error: invalid prevmodedata passed in\n"), std::string::npos);
    EXPECT_EQ(screen.m_pScene, nullptr) << "nothing built";
    delete screen.m_pInterModeData;
    screen.m_pInterModeData = nullptr;
  }
  m_dir.WriteAll(autosave, good);
  CDDModeTctcBrask screen(nullptr);
  EXPECT_FALSE(screen.m_bRefused);
  EXPECT_EQ(written(screen.m_TctcInfo), good);
  delete screen.m_pInterModeData; screen.m_pInterModeData = nullptr;  // the shell's to delete
  screen.m_pInterModeData = nullptr;
}

}  // namespace
