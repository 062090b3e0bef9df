/*
 * Holds one order, checks where its target lies and moves it to and from a versioned record.
 * Orders given by code pass through Set or SetTargetPoint, which log an out-of-range target but
 * still store it, whereas Read refuses one and leaves the order unchanged. The line and file
 * arguments tell the log where an order came from.
 */
#include "command/Order.h"

#include "command/Action.h"
#include "command/CommandTypes.h"
#include "command/RecordRead.h"
#include "foundation/io/FileStream.h"
#include "foundation/io/Log.h"

namespace {
// The battle's own orders are only reported when their target is out of range; a read refuses one.
void CheckTargetPoint(const CPoint2i& pt, int nLine, const char* pszFile) {
  if (!COrder::IsTargetInRange(pt))
    LogMessage(LOG_DETAIL, "Order target point (%d, %d) is out of range (%s:%d)\n", pt.m_nX,
               pt.m_nY, pszFile ? pszFile : "", nLine);
}
}  // namespace

COrder::COrder() { Reset(); }

COrder::COrder(int nLine, const char* pszFile, int32_t nType, const CPoint2i& ptTarget,
               int32_t nFormationID, const COrientation& heading, int32_t nStance,
               int32_t nTargetArmy) {
  // Reset must precede Set, which does not touch m_bFlag and would leave it without a value.
  Reset();
  Set(nLine, pszFile, nType, ptTarget, nFormationID, heading, nStance, nTargetArmy, -1);
  // This must follow Set, which stores nStance: an order built here starts as ORDER_NEW.
  m_nStance = ORDER_NEW;
}

COrder::COrder(int nLine, const char* pszFile, const COrder& other) {
  Reset();
  SetFrom(nLine, pszFile, &other);
}

void COrder::Reset() {
  m_nType = ACTION_NONE;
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

// Because it goes through Set, the values are checked again and m_bFlag keeps its present value;
// CopyFrom takes the flag too and checks nothing. A null order changes nothing and gives false.
bool COrder::SetFrom(int nLine, const char* pszFile, const COrder* pOther) {
  if (!pOther) return false;
  return Set(nLine, pszFile, pOther->m_nType, pOther->m_ptTarget, pOther->m_nFormationID,
             pOther->m_Orientation, pOther->m_nStance, pOther->m_nTargetArmy,
             pOther->m_nTargetDivision);
}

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

bool COrder::IsTargetInRange(const CPoint2i& ptTarget) {
  // Both limits are inclusive. Comparing against each end, instead of taking an absolute value,
  // also works for the lowest int32_t, which has no positive counterpart.
  const auto inRange = [](int32_t v) {
    return v >= -ORDER_MAX_TARGET_COORDINATE && v <= ORDER_MAX_TARGET_COORDINATE;
  };
  return inRange(ptTarget.m_nX) && inRange(ptTarget.m_nY);
}

bool COrder::Write(CFileStream& fs) const {
  fs.WriteInt(ORDER_RECORD_VERSION);
  // The order of these fields is fixed by Read; the stance and the two target numbers come last
  // because older versions end before them.
  m_Orientation.Write(fs);
  fs.WriteInt(m_nType);
  fs.WriteValue(m_bFlag);
  fs.WriteInt(m_nFormationID);
  m_ptTarget.Write(fs);
  fs.WriteInt(m_nStance);
  fs.WriteInt(m_nTargetArmy);
  fs.WriteInt(m_nTargetDivision);
  return true;
}

bool COrder::Read(CFileStream& fs) {
  int32_t version = 0;
  if (!fs.ReadInt(version)) return false;
  if (version < 1 || version > ORDER_RECORD_VERSION) return false;
  // Read into a copy, so that a record cut short changes nothing.
  COrder in;
  // Starting from the present values also covers older records: a version 1 record leaves the
  // stance and both target numbers as they are, and version 2 replaces only the stance of these.
  in.CopyFrom(*this);
  bool ok = CMD_ReadOrientation(fs, in.m_Orientation);
  ok = ok && fs.ReadInt(in.m_nType) && fs.ReadValue(in.m_bFlag) && fs.ReadInt(in.m_nFormationID) &&
       in.m_ptTarget.Read(fs);
  if (ok && version >= 2) ok = fs.ReadInt(in.m_nStance);
  if (ok && version >= 3) ok = fs.ReadInt(in.m_nTargetArmy) && fs.ReadInt(in.m_nTargetDivision);
  if (!ok) return false;
  // The test has to come before CopyFrom, which would take the target unchecked.
  if (!IsTargetInRange(in.m_ptTarget)) {
    LogMessage(LOG_WARNING, "COrder::Read - the target (%d, %d) lies far off any battlefield\n",
               in.m_ptTarget.m_nX, in.m_ptTarget.m_nY);
    return false;
  }
  CopyFrom(in);
  return true;
}
