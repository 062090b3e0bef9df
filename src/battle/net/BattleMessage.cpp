/*
 * Turns battle network messages into bytes and back, and judges the orders they carry. The first
 * byte is the type; apart from frame data, each known type has one fixed length, which Read
 * demands exactly. The Make functions build the same layouts that Read takes apart, so a change to
 * one side needs the same change on the other. Reading does not check whether orders make sense:
 * that is left to CheckOrders, which judges a whole list, and RemoveRefusedOrders, which drops
 * single entries.
 */
#include "battle/net/BattleMessage.h"

#include <cstring>

#include "command/CommandTypes.h"
#include "command/Order.h"
#include "command/OrderInfo.h"
#include "command/OrderInfoList.h"
#include "foundation/io/Log.h"

namespace {
constexpr int kMsgMaxArmies = 4;
// Army order types: the target orders 0..2, the moves 3..6, stop, retreat, morale drum,
// formation, formation ability, then the standing orders 13..19.
constexpr int32_t kMsgLastArmyOrder = 11;
constexpr int32_t kMsgFirstStandingOrder = 13;
constexpr int32_t kMsgLastStandingOrder = 19;

// Writes the lowest byte first, whatever the byte order of the machine: 258 becomes 2, 1, 0, 0.
// GetWireInt reverses this, working unsigned so that the top byte can be shifted into the sign
// bit.
void PutWireInt(std::vector<uint8_t>& bytes, int32_t v) {
  const auto u = static_cast<uint32_t>(v);
  for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<uint8_t>(u >> (8 * i)));
}

int32_t GetWireInt(const uint8_t* p) {
  uint32_t u = 0;
  for (int i = 0; i < 4; ++i) u |= static_cast<uint32_t>(p[i]) << (8 * i);
  return static_cast<int32_t>(u);
}
}  // namespace

// Lengths include the type byte, so a frame number takes 1 + 4 = 5. A result of 0 means no fixed
// length: frame data and unknown types end there.
uint32_t CBattleMessage::GetFixedLength(uint8_t nType) {
  switch (nType) {
    case BATTLE_MSG_READY:
    case BATTLE_MSG_PROBE:
    case BATTLE_MSG_ARMY_WITHDRAWN:
      return 1;
    case BATTLE_MSG_END_FRAME:
    case BATTLE_MSG_FRAME_REQUEST:
      return 5;
    case BATTLE_MSG_ACK:
    case BATTLE_MSG_MENU_OPEN:
      return 2;
    case BATTLE_MSG_CHAT:
      return 1 + 2 * BATTLE_CHAT_UNITS;
    case BATTLE_MSG_DESYNC:
      return 6;
    default:
      return 0;
  }
}

// Clears the results of the previous message first, so a reused object carries no old orders or
// text. After a return of false the contents are not to be used.
bool CBattleMessage::Read(const uint8_t* pData, uint32_t nSize) {
  m_pFrameData.reset();
  m_bOrdersRefused = false;
  m_nValue = 0;
  m_nField = 0;
  m_szChat[0] = 0;
  if (!pData || nSize == 0) {
    LogMessage(LOG_ERROR, "battle message: empty message dropped\n");
    return false;
  }
  m_nType = pData[0];
  if (m_nType == BATTLE_MSG_FRAME_DATA) {
    if (nSize < BATTLE_FRAME_DATA_MIN_BYTES) {
      LogMessage(LOG_ERROR, "battle message: frame data of %u bytes dropped\n", nSize);
      return false;
    }
    auto pRecord = std::make_unique<CMultiBttlFrameData>();
    m_bOrdersRefused = false;
    if (!pRecord->LoadFromBuffer(pData + 1, static_cast<int>(nSize - 1)) || pRecord->m_nVersion != 1) {
      // A record of version 1 whose orders do not read still names its frame: the lockstep waits
      // for that frame, so it goes on with the frame and none of the orders.
      if (GetWireInt(pData + 1) != 1) {
        LogMessage(LOG_ERROR, "battle message: frame data of another version dropped\n");
        return false;
      }
      // A fresh record is needed because the failed load may have left some of the orders in the
      // old one.
      pRecord = std::make_unique<CMultiBttlFrameData>();
      pRecord->m_nVersion = 1;
      // Bytes 1 to 4 hold the version and 5 to 8 the frame, so BATTLE_FRAME_DATA_MIN_BYTES must
      // not fall below 9.
      pRecord->m_nFrame = GetWireInt(pData + 5);
      LogMessage(LOG_ERROR, "battle message: the orders of frame %d do not read: the frame goes on without them\n",
                 pRecord->m_nFrame);
      m_bOrdersRefused = true;
    }
    m_pFrameData = std::move(pRecord);
    return true;
  }
  const uint32_t nLength = GetFixedLength(m_nType);
  if (nLength == 0 || nSize != nLength) {
    LogMessage(LOG_ERROR, "battle message: type %d of %u bytes dropped\n", m_nType, nSize);
    return false;
  }
  switch (m_nType) {
    case BATTLE_MSG_END_FRAME:
    case BATTLE_MSG_FRAME_REQUEST:
      m_nValue = GetWireInt(pData + 1);
      break;
    case BATTLE_MSG_ACK:
    case BATTLE_MSG_MENU_OPEN:
      m_nValue = pData[1];
      break;
    case BATTLE_MSG_CHAT:
      for (int i = 0; i < BATTLE_CHAT_UNITS; ++i)
        m_szChat[i] = static_cast<char16_t>(pData[1 + 2 * i] | (pData[2 + 2 * i] << 8));
      // Ends the text even if the sender filled every unit, at the cost of the last one.
      m_szChat[BATTLE_CHAT_UNITS - 1] = 0;
      break;
    case BATTLE_MSG_DESYNC:
      m_nValue = GetWireInt(pData + 1);
      m_nField = pData[5];
      break;
    default:
      break;
  }
  return true;
}

bool CBattleMessage::IsKnownOrderType(int32_t nType, bool bArmyOrder) {
  if (bArmyOrder)
    return (nType >= 0 && nType <= kMsgLastArmyOrder) ||
           (nType >= kMsgFirstStandingOrder && nType <= kMsgLastStandingOrder);
  switch (nType) {
    case ORDER_CHARGE:
    case ORDER_ATTACK:
    case ORDER_MOVE:
    case ORDER_REGROUP:
    case ORDER_STAND_GROUND:
    case ORDER_RETREAT:
    case ORDER_DEFENSE:
    case ORDER_FORMATION:
    case ORDER_STANCE_ONLY:
      return true;
    default:
      return false;
  }
}

// Accepts an order only if its army lies in 0 to 3 and, unless nOnlyArmy is -1, equals nOnlyArmy.
// Division -1 and the army order flag must go together: an army order for division 2 is refused,
// as is a division order for -1.
bool CBattleMessage::CheckOrder(const COrderInfo* p, int nOnlyArmy, const DivisionExists& exists) {
  if (!p || !p->m_pOrder) return false;
  const int a = p->m_nArmyIndex;
  const int d = p->m_nDivisionNumber;
  const bool bArmyOrder = p->m_pOrder->m_bFlag != 0;
  if (a < 0 || a >= kMsgMaxArmies || (nOnlyArmy != -1 && a != nOnlyArmy)) return false;
  if (bArmyOrder != (d == -1)) return false;
  // Asked last, so the callback sees only army indices in range; for an army order it is called
  // with division -1 and has to answer for the army itself.
  return exists(a, d) && IsKnownOrderType(p->m_pOrder->m_nType, bArmyOrder);
}

bool CBattleMessage::CheckOrders(const COrderInfoList& orders, int nOnlyArmy, const DivisionExists& exists) {
  for (const COrderInfo* p : orders.m_lstRecords)
    if (!CheckOrder(p, nOnlyArmy, exists)) return false;
  return true;
}

// Unlike CheckOrders, which fails the list on one bad entry, this keeps the good orders in their
// sequence and returns how many were dropped.
int CBattleMessage::RemoveRefusedOrders(COrderInfoList& orders, int nOnlyArmy, const DivisionExists& exists) {
  int nRemoved = 0;
  for (auto it = orders.m_lstRecords.begin(); it != orders.m_lstRecords.end();) {
    if (CheckOrder(*it, nOnlyArmy, exists)) {
      ++it;
    } else {
      it = orders.m_lstRecords.erase(it);
      ++nRemoved;
    }
  }
  return nRemoved;
}

std::vector<uint8_t> CBattleMessage::MakeSignal(uint8_t nType) { return {nType}; }

std::vector<uint8_t> CBattleMessage::MakeFrameNumber(uint8_t nType, int32_t nFrame) {
  std::vector<uint8_t> bytes{nType};
  PutWireInt(bytes, nFrame);
  return bytes;
}

std::vector<uint8_t> CBattleMessage::MakeDesync(int32_t nFrame, uint8_t nField) {
  std::vector<uint8_t> bytes = MakeFrameNumber(BATTLE_MSG_DESYNC, nFrame);
  bytes.push_back(nField);
  return bytes;
}

std::vector<uint8_t> CBattleMessage::MakeByte(uint8_t nType, uint8_t nValue) { return {nType, nValue}; }

std::vector<uint8_t> CBattleMessage::MakeChat(const char16_t* pszText) {
  // The zero fill supplies the terminator and pads short text to the fixed length Read expects; a
  // null text gives an empty one.
  std::vector<uint8_t> bytes(GetFixedLength(BATTLE_MSG_CHAT), 0);
  bytes[0] = BATTLE_MSG_CHAT;
  for (int i = 0; pszText && i < BATTLE_CHAT_UNITS - 1 && pszText[i]; ++i) {
    bytes[1 + 2 * i] = static_cast<uint8_t>(pszText[i] & 0xFF);
    bytes[2 + 2 * i] = static_cast<uint8_t>(pszText[i] >> 8);
  }
  return bytes;
}

std::vector<uint8_t> CBattleMessage::MakeFrameData(CMultiBttlFrameData& record) {
  const int n = record.GetSerializedSize();
  // Filling the buffer with the type sets byte 0; the record then overwrites the rest from byte 1
  // on.
  std::vector<uint8_t> bytes(static_cast<size_t>(n > 0 ? n : 0) + 1, BATTLE_MSG_FRAME_DATA);
  if (n > 0) record.SaveToBuffer(bytes.data() + 1, n);
  return bytes;
}
