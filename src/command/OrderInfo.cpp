/*
 * One Transfer routine drives both directions, so writing and reading share a single field order.
 * Write hands it the live order; Read hands it a scratch record and a scratch order, and moves
 * their values over only after the whole record has succeeded. Clone goes through Assign, so two
 * records never share an order.
 */
#include "command/OrderInfo.h"

#include "command/Order.h"
#include "foundation/io/FileStream.h"
#include "foundation/io/RecordReader.h"
#include "foundation/io/RecordWriter.h"

namespace {
constexpr int32_t kOrderInfoVersion = 1;
}  // namespace

COrderInfo::COrderInfo() = default;
COrderInfo::~COrderInfo() = default;

template <class Io>
void COrderInfo::Transfer(Io& io, COrder& order) {
  int32_t nVersion = kOrderInfoVersion;
  io.Value(nVersion, "version");
  if (nVersion != kOrderInfoVersion) io.Fail("version");
  io.Value(m_nArmyIndex, "army index");
  io.Value(m_nDivisionNumber, "division number");
  io.Value(m_nFrame, "frame");
  // An order that does not read whole would carry made-up values into the battle.
  io.Record(order, "order");
}

bool COrderInfo::Write(CFileStream& fs) {
  if (!m_pOrder) return false;
  CRecordWriter io(fs);
  Transfer(io, *m_pOrder);
  return true;
}

bool COrderInfo::Read(CFileStream& fs) {
  COrderInfo in;
  // COrder::Read leaves the fields an older order version lacks as they were, so these starting
  // values are what the battle then sees, such as target army -1 for a version-1 order.
  auto pOrder =
      std::make_unique<COrder>(0, "", -1, CPoint2i(-1000, -1000), -1, COrientation(), -1, -1);
  CRecordReader io(fs);
  in.Transfer(io, *pOrder);
  if (!io.Ok()) return false;
  m_nArmyIndex = in.m_nArmyIndex;
  m_nDivisionNumber = in.m_nDivisionNumber;
  m_nFrame = in.m_nFrame;
  m_pOrder = std::move(pOrder);
  return true;
}

void COrderInfo::Assign(const COrderInfo& other) {
  if (this == &other) return;
  m_nArmyIndex = other.m_nArmyIndex;
  m_nDivisionNumber = other.m_nDivisionNumber;
  m_nFrame = other.m_nFrame;
  // CopyFrom needs an order to write into; one already here is reused, so pointers to it stay
  // valid.
  if (!m_pOrder && other.m_pOrder) m_pOrder = std::make_unique<COrder>();
  if (m_pOrder && other.m_pOrder) m_pOrder->CopyFrom(*other.m_pOrder);
}

std::unique_ptr<COrderInfo> COrderInfo::Clone() const {
  auto pCopy = std::make_unique<COrderInfo>();
  pCopy->Assign(*this);
  return pCopy;
}
