// Two processes of this program fight one network battle over 127.0.0.1: each runs the real battle
// mode (offscreen driver) on the same battle-type-2 set-up with the same seed, gives its own army
// scripted orders at set frames through the battle's order operations, and with --dump writes its
// debug dump "multiplayDump-playerWithSlotIndex<slot>.txt" into its data folder; the run script
// compares the two dumps line by line. Exit code 0 when the battle ran to its end, 3 when the two
// battles were found to differ (a desync), 4 when the other player dropped this one after it was
// stopped too long.
//
//   dravolen-mpbattle host PORTFILE DATADIR [options]
//                                  hosts on a free port (written to PORTFILE), commands army 0;
//                                  its player ends the battle at frame F (--end-at F, default
//                                  1500) unless the battle's end dialog comes first
//   dravolen-mpbattle join PORT DATADIR [options]
//                                  joins, commands army 1
// Options of both: --frames N (stop there), --dump (write the dump), --die-at F (kill itself at
// frame F), --extra-draw-at F (one draw of its own from the battle's stream at frame F: the
// battles part), --start-delay MS (the battle screen comes up that much later than the session),
// --mark-at F (prints "reached frame F" once there, for the run script to act on), --idle-limit MS
// (the session's limit of silence), --order-at F (one more order: the army retreats in the turn
// after the one starting at frame F; exit code 5 when that turn went by first),
// --hold-at F (at frame F the battle steps no frame, its network side still running, until the
// other player has left the session: a peer that fell behind; at most 30 s),
// --far-order-at F (at frame F a division order to (2^31-1, 2^31-1) goes straight into this side's
// next frame record, past the battle's own check: a record the other side cannot read),
// --foreign-order-at F (at frame F an order for the other player's army goes into this side's next
// frame record), --false-desync-at F (at frame F this side claims a desync at frame 99,999),
// --unit-value "REC FIELD VALUE" or REC:FIELD:VALUE (before the battle, this side's copy of the unit-type table gets
// VALUE in FIELD, morale or attack, of record REC: a data set that differs from the other's).
// Each side prints "ready at T" when its battle screen starts and "started at T" when the battle
// begins (T: milliseconds of the wall clock).
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "army/Army.h"
#include "battle/DDModeBattle3D.h"
#include "battle/net/BattleMessage.h"
#include "battlefield/BattleFrame.h"
#include "battlefield/BattleInfo.h"
#include "command/CommandTypes.h"
#include "command/Division.h"
#include "command/Order.h"
#include "command/OrderInfo.h"
#include "multiplayer/MultiBttlFrameData.h"
#include "engine2d/render/GLRenderer.h"
#include "foundation/containers/IntList.h"
#include "foundation/io/DebugDump.h"
#include "foundation/io/FileStream.h"
#include "foundation/io/Log.h"
#include "foundation/math/RandStream.h"
#include "multiplayer/records/MultiPlayerInfo.h"
#include "multiplayer/session/DPlayManager.h"
#include "platform/Clock.h"
#include "platform/DirectPlay8Peer.h"
#include "platform/Messages.h"
#include "platform/Window.h"
#include "sampledata/BattleSetupFile.h"
#include "units/UnitTypeData.h"
#include "shell/GameFlags.h"

namespace {

constexpr plat::Guid kApp{0x3B1DA7E5u, 0x6B2C, 0x4A77, {0x91, 0x0E, 0x5D, 0x22, 0x7F, 0x01, 0xC4, 0x38}};
constexpr uint32_t kWaitMs = 20000;
// The seed both peers start the battle from (the lobby's host hands it over in a real game).
constexpr int32_t kBattleSeed = 20261215;

struct SState {
  std::mutex mutex;
  CMultiPlayerInfo records[2];
  plat::DPNID ids[2] = {0, 0};
  int nCreated = 0;
  std::atomic<CDDModeBattle3D*> pMode{nullptr};
} g;

HRESULT Handler(void* pContext, DWORD id, void* pMsg) {
  if (id == plat::DPN_MSGID_CREATE_PLAYER) {
    std::lock_guard<std::mutex> lock(g.mutex);
    auto* m = static_cast<plat::DPNMSG_CREATE_PLAYER*>(pMsg);
    if (g.nCreated < 2) {
      g.ids[g.nCreated] = m->dpnidPlayer;
      m->pvPlayerContext = &g.records[g.nCreated];
      ++g.nCreated;
    }
    return plat::DPN_OK;
  }
  if (CDDModeBattle3D* p = g.pMode.load()) return p->HandleNetworkMessage(pContext, id, pMsg);
  return plat::DPN_OK;
}

plat::DirectPlay8Address* Address(uint32_t port) {
  plat::DirectPlay8Address* a = nullptr;
  plat::DirectPlay8Address::Create(&a);
  a->SetSP(plat::CLSID_DP8SP_TCPIP);
  const char16_t host[] = u"127.0.0.1";
  a->AddComponent(u"hostname", host, sizeof host, plat::DPNA_DATATYPE_STRING);
  a->AddComponent(u"port", &port, 4, plat::DPNA_DATATYPE_DWORD);
  return a;
}

LRESULT WindowProc(plat::HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return plat::DefWindowProc(hwnd, message, wParam, lParam);
}

// Makes the session and fills the two player records: host in slot 0 with army 0, the joiner in
// slot 1 with army 1. 0 on success.
int Connect(CDPlayManager& manager, bool bHost, const char* pszPortFile, uint32_t port) {
  manager.m_pDPPeer = new plat::DirectPlay8Peer;
  plat::DirectPlay8Peer& peer = *manager.m_pDPPeer;
  if (FAILED(peer.Initialize(nullptr, Handler, 0))) return 2;
  plat::DPN_APPLICATION_DESC d;
  d.guidApplication = kApp;
  if (bHost) {
    d.dwMaxPlayers = 2;
    d.pwszSessionName = u"mpbattle";
    plat::DirectPlay8Address* dev = Address(0);
    const HRESULT hr = peer.Host(&d, &dev, 1, nullptr, 0);
    dev->Release();
    if (FAILED(hr)) return 3;
    const std::string tmp = std::string(pszPortFile) + ".part";
    FILE* f = std::fopen(tmp.c_str(), "w");
    if (!f) return 4;
    std::fprintf(f, "%u\n", peer.GetHostPort());
    std::fclose(f);
    std::rename(tmp.c_str(), pszPortFile);
    manager.m_bIsHost = true;
  } else {
    plat::DirectPlay8Address* a = Address(port);
    const HRESULT hr = peer.Connect(&d, a, nullptr, nullptr, 0, nullptr, nullptr, nullptr, 0);
    a->Release();
    if (FAILED(hr)) return 5;
  }
  for (uint32_t waited = 0; waited < kWaitMs; waited += 10) {
    {
      std::lock_guard<std::mutex> lock(g.mutex);
      if (g.nCreated == 2) break;
    }
    usleep(10000);
  }
  std::lock_guard<std::mutex> lock(g.mutex);
  if (g.nCreated < 2) return 6;
  for (int i = 0; i < 2; ++i) {
    plat::DPN_PLAYER_INFO probe;
    DWORD size = 0;
    peer.GetPeerInfo(g.ids[i], nullptr, &size, 0);
    std::vector<uint8_t> buffer(size > sizeof probe ? size : sizeof probe);
    auto* pInfo = reinterpret_cast<plat::DPN_PLAYER_INFO*>(buffer.data());
    *pInfo = probe;
    if (FAILED(peer.GetPeerInfo(g.ids[i], pInfo, &size, 0))) return 7;
    CMultiPlayerInfo& r = g.records[i];
    r.m_dwPlayerID = static_cast<int32_t>(g.ids[i]);
    r.m_pPeerInfo = new plat::DPN_PLAYER_INFO;
    r.m_pPeerInfo->pwszName = u"";
    r.m_pPeerInfo->dwPlayerFlags = pInfo->dwPlayerFlags;
    const bool bLocal = (pInfo->dwPlayerFlags & plat::DPNPLAYER_LOCAL) != 0;
    if (bLocal) manager.m_dwLocalPlayerID = g.ids[i];
    const bool bHostRecord = bLocal == bHost;
    r.m_nSlot = bHostRecord ? 0 : 1;
    r.m_nArmyIndex = bHostRecord ? 0 : 1;
  }
  return 0;
}

// The sample battle as a network battle of the two players.
CBattleInfo* MakeSetup() {
  auto* pInfo = new CBattleInfo;
  CFileStream fs;
  if (!fs.Open(sampledata::kSampleBattleSetupFile, "rb") || !pInfo->Read(fs)) {
    delete pInfo;
    return nullptr;
  }
  pInfo->m_nBattleType = BATTLE_TYPE_MULTIPLAYER;
  pInfo->m_nRandomSeed = kBattleSeed;
  for (CMultiPlayerInfo& r : g.records) {
    CPlayer& player = pInfo->m_aArmyInfo[r.m_nArmyIndex].m_Player;
    player.m_nControlType = 0;
    // Numbered by slot, as the lobby hands the battle over.
    player.m_nPlayerID = r.m_nSlot;
    if (static_cast<plat::DPNID>(r.m_dwPlayerID) == g_pDPlayManager->GetLocalPlayerId()) g_nLocalPlayerID = r.m_nSlot;
    pInfo->m_MultiSetup.m_listHumanPlayers.InsertBySlot(&r);
  }
  return pInfo;
}

// The scripted orders of each side: (frame, army order type, or -1: every division charges the
// other army's set-up point).
struct SScripted {
  int nFrame;
  int32_t nArmyOrder;
};
const SScripted kHostOrders[] = {{60, 3}, {230, -1}};
const SScripted kJoinOrders[] = {{90, 3}, {250, -1}};

void ChargeWithEveryDivision(CDDModeBattle3D& mode, int nArmy) {
  CArmy* pOwn = mode.FindArmy(nArmy);
  CArmy* pOther = mode.FindArmy(1 - nArmy);
  if (!pOwn || !pOther) return;
  for (CDivision* d : pOwn->m_listDivisions.m_lstDivisions) {
    if (!d) continue;
    mode.QueueOrderRecord(nArmy, d->m_nDivID,
                          std::make_unique<COrder>(__LINE__, __FILE__, ORDER_CHARGE,
                                                   pOther->m_ptStart, -1, COrientation(), 512, -1));
  }
}

// Sets one field of one record of the data folder's unit-type table, the rest written back as read.
bool ChangeUnitValue(const std::string& strChange) {
  int nRecord = -1;
  char szField[32] = {};
  double dValue = 0;
  // "REC FIELD VALUE", or with colons for a shell that splits words: "REC:FIELD:VALUE".
  if (std::sscanf(strChange.c_str(), "%d%*[ :]%31[a-z]%*[ :]%lf", &nRecord, szField, &dValue) != 3 || nRecord < 0 ||
      nRecord >= UNIT_TYPE_TABLE_SIZE)
    return false;
  const char* pszFile = "Brask/data/bttl/civ_unittype_data.udb";
  std::vector<CUnitTypeData> table(UNIT_TYPE_TABLE_SIZE);
  {
    CFileStream fs;
    if (!fs.Open(pszFile, "rb")) return false;
    for (CUnitTypeData& r : table)
      if (!r.Read(fs)) return false;
  }
  CUnitTypeData& r = table[static_cast<size_t>(nRecord)];
  if (!std::strcmp(szField, "morale"))
    r.m_dMorale = dValue;
  else if (!std::strcmp(szField, "attack"))
    r.m_nAttack = static_cast<int32_t>(dValue);
  else
    return false;
  CFileStream fs;
  if (!fs.Open(pszFile, "wb")) return false;
  for (CUnitTypeData& record : table)
    if (!record.Write(fs)) return false;
  return true;
}

long long WallMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4 || (std::strcmp(argv[1], "host") != 0 && std::strcmp(argv[1], "join") != 0)) {
    std::fprintf(stderr, "usage: dravolen-mpbattle host PORTFILE DATADIR [--frames N] | "
                         "join PORT DATADIR [--frames N] [--die-at F]\n");
    return 2;
  }
  const bool bHost = std::strcmp(argv[1], "host") == 0;
  int nFrames = 3000;
  int nEndAt = 1500;
  int nDieAt = -1;
  int nExtraDrawAt = -1;
  int nStartDelayMs = 0;
  int nMarkAt = -1;
  int nOrderAt = -1;
  int nHoldAt = -1;
  int nFarOrderAt = -1;
  int nForeignOrderAt = -1;
  int nFalseDesyncAt = -1;
  std::string strUnitValue;
  for (int i = 4; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--dump")) {
      SetDumpEnabled(true);
      continue;
    }
    if (i + 1 >= argc) break;
    const int nValue = std::atoi(argv[i + 1]);
    if (!std::strcmp(argv[i], "--frames")) nFrames = nValue;
    if (!std::strcmp(argv[i], "--die-at")) nDieAt = nValue;
    if (!std::strcmp(argv[i], "--end-at")) nEndAt = nValue;
    if (!std::strcmp(argv[i], "--extra-draw-at")) nExtraDrawAt = nValue;
    if (!std::strcmp(argv[i], "--start-delay")) nStartDelayMs = nValue;
    if (!std::strcmp(argv[i], "--mark-at")) nMarkAt = nValue;
    if (!std::strcmp(argv[i], "--order-at")) nOrderAt = nValue;
    if (!std::strcmp(argv[i], "--hold-at")) nHoldAt = nValue;
    if (!std::strcmp(argv[i], "--far-order-at")) nFarOrderAt = nValue;
    if (!std::strcmp(argv[i], "--foreign-order-at")) nForeignOrderAt = nValue;
    if (!std::strcmp(argv[i], "--false-desync-at")) nFalseDesyncAt = nValue;
    if (!std::strcmp(argv[i], "--unit-value")) strUnitValue = argv[i + 1];
    if (!std::strcmp(argv[i], "--idle-limit")) {
      // How long the session lets a peer stay silent (the game's is longer; a test's stall is short).
      plat::SessionLimits limits = plat::GetSessionLimits();
      limits.idleLimitMs = static_cast<uint32_t>(nValue);
      plat::SetSessionLimits(limits);
    }
    ++i;
  }
  const std::string portFile = bHost ? std::filesystem::absolute(argv[2]).string() : "";
  std::error_code ec;
  std::filesystem::current_path(argv[3], ec);
  if (ec) return 2;
  if (!strUnitValue.empty() && !ChangeUnitValue(strUnitValue)) {
    std::fprintf(stderr, "%s: the unit-type table could not be changed (%s)\n", argv[1], strUnitValue.c_str());
    return 12;
  }
  g_dwGameFlags = GAMEFLAG_BRASK;
  // The game's own log level: what each side refused or ignored can be read in its result.txt.
  g_nLogThreshold = LOG_ERROR;
  if (!plat::InitWindowing()) return 9;
  CGLRenderer renderer;
  if (renderer.CreateAppWindow(nullptr, 0, &WindowProc, "Dravolen", false) != S_OK) return 9;
  CIntList depths;
  for (int d : {24, 32, 16}) depths.AddTail(d);
  if (renderer.InitDisplay(&depths, 1024, 768, false) != S_OK) return 9;
  g_pRenderer = &renderer;

  auto* pManager = new CDPlayManager;
  g_pDPlayManager = pManager;
  const int rc = Connect(*pManager, bHost, portFile.c_str(),
                         bHost ? 0 : static_cast<uint32_t>(std::strtoul(argv[2], nullptr, 10)));
  if (rc) {
    std::fprintf(stderr, "%s: no session (%d)\n", argv[1], rc);
    return rc;
  }
  // Meanwhile no battle screen takes the other player's messages, as when the real game is still
  // on the screen before the battle.
  if (nStartDelayMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(nStartDelayMs));
  CBattleInfo* pSetup = MakeSetup();
  if (!pSetup) return 10;
  auto* pMode = new CDDModeBattle3D(pSetup);
  g.pMode = pMode;
  if (FAILED(pMode->Init()) || pMode->m_bStartFailed) {
    std::fprintf(stderr, "%s: the battle did not start\n", argv[1]);
    return 11;
  }
  // Ready: the battle built, the first ready message sent.
  std::printf("%s: ready at %lld\n", argv[1], WallMs() - static_cast<long long>(plat::GetTime() - pMode->m_dwReadySentTime));
  std::printf("%s: started at %lld\n", argv[1], WallMs());
  std::fflush(stdout);
  const int nArmy = pMode->m_nLocalArmyID;
  const auto& orders = bHost ? kHostOrders : kJoinOrders;
  size_t nNext = 0;
  int nGiven = 0;
  std::u16string shownNotice;
  bool bHoldStarted = false;
  uint32_t dwHoldStart = 0;
  while (!pMode->m_bModeChangeSignalled && g_nBattleFrameCounter < nFrames) {
    // What the player would read on the screen's line of network news.
    if (pMode->m_strNetworkNotice != shownNotice) {
      shownNotice = pMode->m_strNetworkNotice;
      std::printf("%s: notice at frame %d: \"%s\"\n", argv[1], g_nBattleFrameCounter,
                  std::string(shownNotice.begin(), shownNotice.end()).c_str());
      std::fflush(stdout);
    }
    if (pMode->m_bNetworkBroken) break;
    if (nMarkAt >= 0 && g_nBattleFrameCounter >= nMarkAt) {
      std::printf("%s: reached frame %d\n", argv[1], nMarkAt);
      std::fflush(stdout);
      nMarkAt = -1;
    }
    if (nExtraDrawAt >= 0 && g_nBattleFrameCounter >= nExtraDrawAt) {
      std::printf("%s: one extra draw at frame %d\n", argv[1], g_nBattleFrameCounter);
      (void)RandomInt(0, 1, 0, __FILE__, __LINE__);
      nExtraDrawAt = -1;
    }
    if (nDieAt >= 0 && g_nBattleFrameCounter >= nDieAt) {
      std::printf("join: leaving without a word at frame %d\n", g_nBattleFrameCounter);
      std::fflush(stdout);
      kill(getpid(), SIGKILL);
    }
    // Records the other side must refuse, put into this side's next frame record as a faulty or
    // hostile peer would send them.
    for (int* pAt : {&nFarOrderAt, &nForeignOrderAt}) {
      if (*pAt < 0 || g_nBattleFrameCounter < *pAt) continue;
      const bool bFar = pAt == &nFarOrderAt;
      const int nTargetArmy = bFar ? nArmy : 1 - nArmy;
      CArmy* pTarget = pMode->FindArmy(nTargetArmy);
      CDivision* pDivision = pTarget && !pTarget->m_listDivisions.m_lstDivisions.empty()
                                 ? pTarget->m_listDivisions.m_lstDivisions.front()
                                 : nullptr;
      if (pDivision) {
        auto pRecord = std::make_unique<COrderInfo>();
        pRecord->m_nArmyIndex = nTargetArmy;
        pRecord->m_nDivisionNumber = pDivision->m_nDivID;
        pRecord->m_nFrame = g_nBattleFrameCounter + 2 * pMode->m_nMPFrameLead;
        const CPoint2i pt = bFar ? CPoint2i(INT32_MAX, INT32_MAX) : pMode->FindArmy(nArmy)->m_ptStart;
        pRecord->m_pOrder = std::make_unique<COrder>(__LINE__, __FILE__, ORDER_CHARGE, pt, -1, COrientation(), 512, -1);
        if (!pMode->m_pPendingFrameData) pMode->m_pPendingFrameData = std::make_unique<CMultiBttlFrameData>();
        pMode->m_pPendingFrameData->m_Orders.InsertSorted(std::move(pRecord));
        std::printf("%s: %s order put into the record at frame %d\n", argv[1], bFar ? "a far-off" : "a foreign",
                    g_nBattleFrameCounter);
        std::fflush(stdout);
        ++nGiven;
      }
      *pAt = -1;
    }
    if (nFalseDesyncAt >= 0 && g_nBattleFrameCounter >= nFalseDesyncAt) {
      const std::vector<uint8_t> bytes = CBattleMessage::MakeDesync(99999, 0);
      const plat::DPN_BUFFER_DESC desc{static_cast<DWORD>(bytes.size()), bytes.data()};
      (void)pManager->SendDirectPlayMessageToAllPlayers(&desc, nullptr, false);
      std::printf("%s: claims a desync at frame 99999 at frame %d\n", argv[1], g_nBattleFrameCounter);
      std::fflush(stdout);
      nFalseDesyncAt = -1;
    }
    if (nNext < std::size(orders) && g_nBattleFrameCounter >= orders[nNext].nFrame) {
      const SScripted& s = orders[nNext++];
      if (s.nArmyOrder >= 0)
        pMode->QueueArmyOrder(nArmy, s.nArmyOrder, CPoint2i(0, 10000));
      else
        ChargeWithEveryDivision(*pMode, nArmy);
      ++nGiven;
    }
    // The retreat goes into this side's record of the turn after the one starting at that frame:
    // given once the record of that turn has gone out and before the next one's does.
    if (nOrderAt >= 0 && pMode->m_listSentFrames.FindByFrame(nOrderAt) &&
        !pMode->m_listSentFrames.FindByFrame(nOrderAt + pMode->m_nMPFrameLead)) {
      std::printf("%s: the army retreats at frame %d, in the turn of frame %d\n", argv[1], g_nBattleFrameCounter,
                  nOrderAt + pMode->m_nMPFrameLead);
      pMode->QueueArmyOrder(nArmy, 8, CPoint2i(-1000, -1000));
      nOrderAt = -1;
      ++nGiven;
    }
    bool bHolding = false;
    if (nHoldAt >= 0 && g_nBattleFrameCounter >= nHoldAt) {
      if (!bHoldStarted) {
        bHoldStarted = true;
        dwHoldStart = plat::GetTime();
        std::printf("%s: holding at frame %d until the other player has left\n", argv[1], g_nBattleFrameCounter);
        std::fflush(stdout);
      }
      bHolding = pMode->IsPlayerSlotInSession(bHost ? 1 : 0) && plat::GetTime() - dwHoldStart < 30000;
      if (!bHolding) {
        std::printf("%s: the other player has left; going on from frame %d\n", argv[1], g_nBattleFrameCounter);
        nHoldAt = -1;
      }
    }
    // The host's player ends the battle (the End button, or leaving from the winner's end dialog):
    // the end frame goes to the other player and the battle ends for both on that frame.
    if (bHost && !pMode->m_bEndBattleRequested && (pMode->m_bEndDialogShown || g_nBattleFrameCounter >= nEndAt)) {
      std::printf("%s: the player ends the battle at frame %d\n", argv[1], g_nBattleFrameCounter);
      pMode->EndBattleForAll();
    }
    // The lockstep slows a battle whose turns waited; the test runs as fast as the turns allow. A
    // held battle waits for a frame interval it never reaches.
    pMode->m_dwFrameInterval = bHolding ? UINT32_MAX : 0;
    (void)pMode->Action();
    plat::Sleep(1);
  }
  const bool bDropped = pMode->m_bDroppedAfterStall;
  const bool bDesync = pMode->m_bNetworkBroken && !bDropped;
  if (bDropped)
    std::printf("%s: dropped by the other player after a stall; the battle ended at frame %d\n", argv[1],
                g_nBattleFrameCounter);
  if (bDesync)
    std::printf("%s: desync at frame %d, the %s differs (%s)\n", argv[1], pMode->m_Desync.nFrame,
                pMode->m_Desync.eField == EBattleSyncField::kDigest ? "state digest" : "random draw count",
                pMode->m_strNetworkNotice.empty() ? "no notice" : "notice shown");
  const bool bEnded = pMode->m_bModeChangeSignalled;
  std::printf("%s: army %d, %d orders given, %s at frame %d, opponents left %d\n", argv[1], nArmy, nGiven,
              bEnded ? "battle ended" : "stopped", g_nBattleFrameCounter,
              static_cast<int>(pMode->m_listOpponentSlots.m_lstValues.size()));
  g.pMode = nullptr;
  if (pManager->m_pDPPeer) pManager->m_pDPPeer->Close(0);
  delete pMode->m_pInterModeData;
  pMode->m_pInterModeData = nullptr;
  delete pMode;
  CloseLogFile();
  if (bDesync) return 3;
  if (bDropped) return 4;
  if (nOrderAt >= 0) {
    std::printf("%s: the turn for the retreat passed before it could be given\n", argv[1]);
    return 5;
  }
  return bEnded ? 0 : 1;
}
