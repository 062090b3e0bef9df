// One message of a network battle as it travels between the peers: a type byte, then the type's
// values (32-bit little-endian integers, a byte, a 256-unit text or a frame record). Every message
// that comes from a peer is read here before the battle acts on it: a message that is not exactly
// its type's length, a frame record that does not read whole, or orders that name what the sender
// may not command are refused, so that nothing of it reaches the simulation.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "multiplayer/MultiBttlFrameData.h"

class COrderInfo;
class COrderInfoList;

enum : uint8_t {
  BATTLE_MSG_READY = 6,
  BATTLE_MSG_END_FRAME = 7,
  BATTLE_MSG_FRAME_DATA = 8,
  BATTLE_MSG_FRAME_REQUEST = 9,
  BATTLE_MSG_ACK = 10,
  BATTLE_MSG_MENU_OPEN = 11,
  BATTLE_MSG_CHAT = 13,
  BATTLE_MSG_PROBE = 15,
  BATTLE_MSG_ARMY_WITHDRAWN = 16,
  // This system's own: the sender found that the two battles differ and ends the network battle
  // (int32 frame of the first difference, uint8 what differed: 0 the random draw count, 1 the
  // state digest). A peer that does not know the type drops it.
  BATTLE_MSG_DESYNC = 20,
};

// Units of a chat text on the wire, its terminator included.
constexpr int BATTLE_CHAT_UNITS = 256;
// The shortest frame-data message: the type byte and a frame record without orders.
constexpr uint32_t BATTLE_FRAME_DATA_MIN_BYTES = 41;

class CBattleMessage {
 public:
  // Whether an army (0..3) and a division of it (-1: the army itself) exist in the battle.
  using DivisionExists = std::function<bool(int nArmy, int nDivision)>;

  // The length of a message of the type; 0 for the frame data (variable) and unknown types.
  static uint32_t GetFixedLength(uint8_t nType);
  // Reads the bytes of a message: a known type of exactly its length, a frame record of version 1
  // read inside the bytes behind the type byte. A chat text is cut to 255 units and terminated.
  // A frame record of version 1 whose orders do not read keeps its frame number and no orders
  // (m_bOrdersRefused). False (logged): the message is dropped and this object holds nothing of it.
  bool Read(const uint8_t* pData, uint32_t nSize);

  // The order names an army of the battle (0..3) and, when nOnlyArmy is not -1, that army; a
  // division of it, or -1 for an army order only; and a type the battle knows.
  static bool CheckOrder(const COrderInfo* pOrder, int nOnlyArmy, const DivisionExists& exists);
  // Every order of the list passes CheckOrder.
  static bool CheckOrders(const COrderInfoList& orders, int nOnlyArmy, const DivisionExists& exists);
  // Deletes the orders of the list that fail CheckOrder; how many.
  static int RemoveRefusedOrders(COrderInfoList& orders, int nOnlyArmy, const DivisionExists& exists);
  // An order type a division or (bArmyOrder) an army carries out.
  static bool IsKnownOrderType(int32_t nType, bool bArmyOrder);

  // The bytes of each message type.
  static std::vector<uint8_t> MakeSignal(uint8_t nType);                  // 6, 15, 16
  static std::vector<uint8_t> MakeFrameNumber(uint8_t nType, int32_t nFrame);  // 7, 9
  static std::vector<uint8_t> MakeByte(uint8_t nType, uint8_t nValue);    // 10, 11
  static std::vector<uint8_t> MakeChat(const char16_t* pszText);          // 13
  static std::vector<uint8_t> MakeFrameData(CMultiBttlFrameData& record);  // 8
  static std::vector<uint8_t> MakeDesync(int32_t nFrame, uint8_t nField);  // 20

  uint8_t m_nType = 0;
  // The frame of types 7, 9 and 20, the acknowledged type of 10, the flag of 11.
  int32_t m_nValue = 0;
  // What differed (type 20).
  int32_t m_nField = 0;
  char16_t m_szChat[BATTLE_CHAT_UNITS] = {};
  std::unique_ptr<CMultiBttlFrameData> m_pFrameData;  // type 8
  // Type 8: the record's orders did not read; m_pFrameData holds its frame only.
  bool m_bOrdersRefused = false;
};
