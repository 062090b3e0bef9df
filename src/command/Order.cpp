/*
 * Fills, copies, checks and serializes orders. Set and SetTargetPoint store what they are given
 * and at most log a target out of range, while Read refuses such a target. Transfer holds the
 * record's layout for both directions, with the version deciding which trailing fields take part.
 * Read works on a temporary order and commits it through CopyFrom only after every check has
 * passed.
 */
#include "command/Order.h"

#include "command/Action.h"
#include "command/CommandTypes.h"
#include "command/RecordRead.h"
#include "foundation/io/FileStream.h"
#include "foundation/io/Log.h"
#include "foundation/io/RecordReader.h"
#include "foundation/io/RecordWriter.h"

namespace {
// The versions of the order record: what each one added, and the oldest one still read.
constexpr int32_t ORDER_OLDEST_RECORD_VERSION = 1;
constexpr int32_t ORDER_V2_STANCE = 2;
constexpr int32_t ORDER_V3_TARGET_ARMY_AND_DIVISION = 3;
static_assert(ORDER_OLDEST_RECORD_VERSION < ORDER_V2_STANCE &&
              ORDER_OLDEST_RECORD_VERSION < ORDER_V3_TARGET_ARMY_AND_DIVISION &&
              ORDER_V3_TARGET_ARMY_AND_DIVISION <= ORDER_RECORD_VERSION);

// The battle's own orders are only reported when their target is out of range; a read refuses one.
void CheckTargetPoint(const CPoint2i& pt, int nLine, const char* pszFile) {
  // The line and file are passed in by the caller, so the log names the place that issued the
  // order; a null file name prints as empty text.
  if (!COrder::IsTargetInRange(pt))
    LogMessage(LOG_DETAIL, "Order target point (%d, %d) is out of range (%s:%d)\n", pt.m_nX,
               pt.m_nY, pszFile ? pszFile : "", nLine);
}
}  // namespace

COrder::COrder() { Reset(); }

COrder::COrder(int nLine, const char* pszFile, int32_t nType, const CPoint2i& ptTarget,
               int32_t nFormationID, const COrientation& heading, int32_t nStance,
               int32_t nTargetArmy) {
  // Set leaves the flag byte alone, so Reset is what gives it a value here.
  Reset();
  Set(nLine, pszFile, nType, ptTarget, nFormationID, heading, nStance, nTargetArmy, -1);
  m_nStance = ORDER_NEW;
}

// Unlike the copy constructor, this leaves the flag at 0 whatever the other order holds, because
// SetFrom goes through Set.
COrder::COrder(int nLine, const char* pszFile, const COrder& other) {
  Reset();
  SetFrom(nLine, pszFile, &other);
}

void COrder::Reset() {
  m_nType = ACTION_NONE;
  // The missing point passes IsTargetInRange, so an order without a target can still be written
  // and read back.
  m_ptTarget = CPoint2i(-1000, -1000);
  m_Orientation = COrientation();
  m_nFormationID = -1;
  m_nTargetArmy = -1;
  m_nTargetDivision = -1;
  m_bFlag = 0;
  m_nStance = ORDER_DEFENSE;
}

bool COrder::Set(int nLine, const char* pszFile, int32_t nType, const CPoint2i& ptTarget,
                 int32_t nFormationID, const COrientation& heading, int32_t nStance,
                 int32_t nTargetArmy, int32_t nTargetDivision) {
  ACTION_CheckValues(nLine, pszFile, nType, &heading);
  CheckTargetPoint(ptTarget, nLine, pszFile);
  m_nType = nType;
  m_ptTarget = ptTarget;
  m_nFormationID = nFormationID;
  m_Orientation = heading;
  m_nStance = nStance;
  m_nTargetArmy = nTargetArmy;
  m_nTargetDivision = nTargetDivision;
  return true;
}

bool COrder::SetFrom(int nLine, const char* pszFile, const COrder* pOther) {
  // A null source leaves this order as it was.
  if (!pOther) return false;
  return Set(nLine, pszFile, pOther->m_nType, pOther->m_ptTarget, pOther->m_nFormationID,
             pOther->m_Orientation, pOther->m_nStance, pOther->m_nTargetArmy,
             pOther->m_nTargetDivision);
}

// Copies without the checks and logging of Set, which suits Read: its values have been checked by
// then.
void COrder::CopyFrom(const COrder& other) {
  if (this == &other) return;
  m_ptTarget = other.m_ptTarget;
  m_Orientation = other.m_Orientation;
  m_nType = other.m_nType;
  m_bFlag = other.m_bFlag;
  m_nFormationID = other.m_nFormationID;
  m_nStance = other.m_nStance;
  m_nTargetArmy = other.m_nTargetArmy;
  m_nTargetDivision = other.m_nTargetDivision;
}

void COrder::SetTargetPoint(const CPoint2i& ptTarget, int nLine, const char* pszFile) {
  CheckTargetPoint(ptTarget, nLine, pszFile);
  m_ptTarget = ptTarget;
}

// The limits themselves are included: (100000, -100000) passes, (100001, 0) does not. Comparing
// against both bounds avoids negating the value, which would overflow for the smallest int.
bool COrder::IsTargetInRange(const CPoint2i& ptTarget) {
  const auto inRange = [](int32_t v) {
    return v >= -ORDER_MAX_TARGET_COORDINATE && v <= ORDER_MAX_TARGET_COORDINATE;
  };
  return inRange(ptTarget.m_nX) && inRange(ptTarget.m_nY);
}

// Self lets one body serve a const order when writing and a mutable one when reading. The sequence
// of calls is the byte layout, so a new field belongs at the end behind its own version test.
template <class Io, class Self>
void COrder::Transfer(Io& io, Self& order, int32_t nVersion) {
  // Every heading an order record holds is one a writer stores: a read refuses any other.
  io.RecordReadBy(order.m_Orientation, CMD_ReadOrientation, "heading");
  io.Value(order.m_nType, "type");
  io.Value(order.m_bFlag, "flag");
  io.Value(order.m_nFormationID, "formation id");
  io.Record(order.m_ptTarget, "target point");
  // A version 1 record ends before this field and a version 2 record before the target army, so
  // reading on would consume bytes of whatever follows in the stream.
  if (nVersion >= ORDER_V2_STANCE) io.Value(order.m_nStance, "stance");
  if (nVersion >= ORDER_V3_TARGET_ARMY_AND_DIVISION) {
    io.Value(order.m_nTargetArmy, "target army");
    io.Value(order.m_nTargetDivision, "target division");
  }
}

bool COrder::Write(CFileStream& fs) const {
  fs.WriteInt(ORDER_RECORD_VERSION);
  CRecordWriter io(fs);
  Transfer(io, *this, ORDER_RECORD_VERSION);
  return true;
}

bool COrder::Read(CFileStream& fs) {
  int32_t version = 0;
  if (!fs.ReadInt(version)) return false;
  if (version < ORDER_OLDEST_RECORD_VERSION || version > ORDER_RECORD_VERSION) return false;
  // Read into a copy, so that a record cut short changes nothing.
  COrder in;
  // Starting from the current values is what lets fields missing from an older record survive:
  // after a version 1 record, the stance and both target numbers are still those the order had
  // before.
  in.CopyFrom(*this);
  CRecordReader io(fs);
  Transfer(io, in, version);
  if (!io.Ok()) {
    LogMessage(LOG_WARNING,
               "COrder::Read - the record of version %d is cut short or damaged at its %s\n",
               version, io.Failed());
    return false;
  }
  // Checked before the commit, since a target near the int limits could wrap once offsets are
  // added to it.
  if (!IsTargetInRange(in.m_ptTarget)) {
    LogMessage(LOG_WARNING, "COrder::Read - the target (%d, %d) lies far off any battlefield\n",
               in.m_ptTarget.m_nX, in.m_ptTarget.m_nY);
    return false;
  }
  // The only step that changes this order; each failure above returns before it.
  CopyFrom(in);
  return true;
}
