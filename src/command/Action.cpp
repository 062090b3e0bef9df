/*
 * Stores an action's type word, target point and heading, and logs values outside the rules
 * without refusing them. The constructor and CopyFrom go through Set, which runs
 * ACTION_CheckValues before it stores. SetType checks the type alone, and SetTargetPoint checks
 * nothing.
 */
#include "command/Action.h"

#include "command/CommandTypes.h"
#include "foundation/io/Log.h"

CAction::CAction() { Set(__LINE__, __FILE__, ACTION_NONE, CPoint2i(-1000, -1000), COrientation()); }

bool CAction::IsValidType(int32_t nType) {
  if (nType >= 0 && nType <= UNIT_BEHAVIOUR_MAX) return true;
  if (nType == ACTION_NONE || nType == ORDER_NEW || nType == ORDER_STANCE_ONLY) return true;
  // Exactly one bit may be set: 65536 (bit 16) passes, while 48 has two bits and fails this test.
  for (int bit = 0; bit <= 16; ++bit)
    if (nType == (int32_t{1} << bit)) return true;
  return false;
}

// Exactly -1000 fails, and so does NaN, because the comparison is then false.
bool CAction::IsValidHeading(const COrientation& heading) {
  return heading.GetHeading() > -1000.0f;
}

void ACTION_CheckValues(int nLine, const char* pszFile, int32_t nType,
                        const COrientation* pHeading) {
  if (!CAction::IsValidType(nType))
    LogMessage(LOG_DETAIL, "Action type word %d is not a valid type (%s:%d)\n", nType,
               pszFile ? pszFile : "", nLine);
  if (pHeading && !CAction::IsValidHeading(*pHeading))
    LogMessage(LOG_DETAIL, "Action heading %f is not valid (%s:%d)\n",
               static_cast<double>(pHeading->GetHeading()), pszFile ? pszFile : "", nLine);
}

bool CAction::Set(int nLine, const char* pszFile, int32_t nType, const CPoint2i& ptTarget,
                  const COrientation& heading) {
  ACTION_CheckValues(nLine, pszFile, nType, &heading);
  m_nType = nType;
  m_ptTarget = ptTarget;
  m_Orientation = heading;
  return true;
}

bool CAction::CopyFrom(int nLine, const char* pszFile, const CAction& other) {
  return Set(nLine, pszFile, other.m_nType, other.m_ptTarget, other.m_Orientation);
}

void CAction::SetType(int32_t nType) {
  // The null heading skips the heading check; a log line names this file, not the caller.
  ACTION_CheckValues(__LINE__, __FILE__, nType, nullptr);
  m_nType = nType;
}

void CAction::SetTargetPoint(const CPoint2i& ptTarget, int, const char*) { m_ptTarget = ptTarget; }
