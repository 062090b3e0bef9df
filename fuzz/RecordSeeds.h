// Seeds of the wire records' targets: each record as its own writer writes it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "command/Order.h"
#include "command/OrderInfo.h"
#include "foundation/io/FileStream.h"
#include "multiplayer/MultiBttlFrameData.h"
#include "multiplayer/records/MultiPlayerInfo.h"
#include "multiplayer/records/MultiPlayerInfoList.h"
#include "multiplayer/records/MultiplayerGameInfo.h"

namespace fuzz {

template <class Record>
std::string WrittenRecordFile(Record& record, const char* name) {
  CFileStream fs;
  if (fs.Open(name, "wb")) record.Write(fs);
  return name;
}

// Files of the player list, the game description and the frame record, by target name.
inline std::vector<std::pair<const char*, std::string>> WriteWireRecordSeeds() {
  CMultiPlayerInfoList players;
  for (int slot : {1, 0}) {
    auto* p = new CMultiPlayerInfo();
    p->m_nSlot = slot;
    players.InsertBySlot(p);
  }
  CMultiplayerGameInfo game;
  game.m_strBattlefield.AssignText("bttl_data_TerrainData_Brask_F1");
  CMultiBttlFrameData frame;
  frame.m_nFrame = 10;
  auto* info = new COrderInfo();
  info->m_nArmyIndex = 0;
  info->m_nDivisionNumber = 1;
  info->m_nFrame = 10;
  info->m_pOrder = std::make_unique<COrder>(__LINE__, __FILE__, 1, CPoint2i(100, 200), -1, COrientation(), 512, -1);
  frame.m_Orders.InsertSorted(std::unique_ptr<COrderInfo>(info));
  return {{"fuzz_playerlist", WrittenRecordFile(players, "players.bin")},
          {"fuzz_gameinfo", WrittenRecordFile(game, "game.bin")},
          {"fuzz_framedata", WrittenRecordFile(frame, "frame.bin")}};
}

}  // namespace fuzz
