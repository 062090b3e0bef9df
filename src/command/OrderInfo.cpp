#include "command/OrderInfo.h"

#include "command/Order.h"
#include "foundation/io/FileStream.h"

COrderInfo::~COrderInfo() { delete m_pOrder; }

bool COrderInfo::Write(CFileStream& fs) const {
  if (!m_pOrder) return false;
  fs.WriteInt(1);
  fs.WriteInt(m_nArmyIndex);
  fs.WriteInt(m_nDivisionNumber);
  fs.WriteInt(m_nFrame);
  return m_pOrder->Write(fs);
}

bool COrderInfo::Read(CFileStream& fs) {
  int32_t version = 0;
  if (!fs.ReadInt(version) || version != 1) return false;
  int32_t army = 0;
  int32_t division = 0;
  int32_t frame = 0;
  if (!fs.ReadInt(army) || !fs.ReadInt(division) || !fs.ReadInt(frame)) return false;
  COrder* order = new COrder(0, "", -1, CPoint2i(-1000, -1000), -1, COrientation(), -1, -1);
  // An order that does not read whole would carry made-up values into the battle.
  if (!order->Read(fs)) {
    delete order;
    return false;
  }
  m_nArmyIndex = army;
  m_nDivisionNumber = division;
  m_nFrame = frame;
  delete m_pOrder;
  m_pOrder = order;
  return true;
}

void COrderInfo::Assign(const COrderInfo& other) {
  if (this == &other) return;
  m_nArmyIndex = other.m_nArmyIndex;
  m_nDivisionNumber = other.m_nDivisionNumber;
  m_nFrame = other.m_nFrame;
  if (!m_pOrder && other.m_pOrder) m_pOrder = new COrder();
  if (m_pOrder && other.m_pOrder) m_pOrder->CopyFrom(*other.m_pOrder);
}
