// What a command level (division, battalion, unit) is doing right now: the type word, the
// target point and the heading to take there.
#pragma once

#include <cstdint>

#include "foundation/geometry/Orientation.h"
#include "foundation/geometry/Point2i.h"

class CAction {
 public:
  CAction();
  virtual ~CAction() = default;
  CAction(const CAction& other) = default;
  CAction& operator=(const CAction& other) = default;

  // Stores all three; the source position names the caller for diagnostics only.
  bool Set(int nLine, const char* pszFile, int32_t nType, const CPoint2i& ptTarget,
           const COrientation& heading);
  bool CopyFrom(int nLine, const char* pszFile, const CAction& other);
  void SetType(int32_t nType);
  int32_t GetType() const { return m_nType; }
  void SetTargetPoint(const CPoint2i& ptTarget, int nLine, const char* pszFile);
  CPoint2i GetTargetPoint() const { return m_ptTarget; }

  // 0..20, a single flag of bits 0..16, ORDER_NEW, ORDER_STANCE_ONLY or ACTION_NONE.
  static bool IsValidType(int32_t nType);
  // A heading counts when it lies above -1000.
  static bool IsValidHeading(const COrientation& heading);

  CPoint2i m_ptTarget{-1000, -1000};
  COrientation m_Orientation;
  int32_t m_nType = -1;
};

// Logs a word or heading that breaks the rules above; the value is stored all the same.
void ACTION_CheckValues(int nLine, const char* pszFile, int32_t nType,
                        const COrientation* pHeading);
