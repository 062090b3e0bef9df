// A command handed from one level to the next (player or army AI -> division -> battalion ->
// unit). Its record travels in replays and in the multiplayer frame data, so its bytes are fixed.
#pragma once

#include <cstdint>

#include "foundation/geometry/Orientation.h"
#include "foundation/geometry/Point2i.h"

class CFileStream;

constexpr int32_t ORDER_RECORD_VERSION = 3;
// Order targets lie within this distance of the origin on both axes: a point on any battlefield,
// a retreat a few field depths behind one, an army move's offset, and the missing point
// (-1000, -1000). Far enough from the int range that a target plus a formation's offsets, a
// position plus a move's offset and the lengths of paths to a target add up without wrapping.
constexpr int32_t ORDER_MAX_TARGET_COORDINATE = 100000;

class COrder {
 public:
  // Reset, Set with these values and target division -1, then the stance becomes ORDER_NEW.
  COrder(int nLine, const char* pszFile, int32_t nType, const CPoint2i& ptTarget,
         int32_t nFormationID, const COrientation& heading, int32_t nStance, int32_t nTargetArmy);
  COrder(int nLine, const char* pszFile, const COrder& other);
  COrder();
  COrder(const COrder& other) { CopyFrom(other); }
  ~COrder() = default;
  COrder& operator=(const COrder& other) {
    CopyFrom(other);
    return *this;
  }

  void Reset();
  // Stores every value but the flag byte.
  bool Set(int nLine, const char* pszFile, int32_t nType, const CPoint2i& ptTarget,
           int32_t nFormationID, const COrientation& heading, int32_t nStance, int32_t nTargetArmy,
           int32_t nTargetDivision);
  // False for null; the flag byte is not copied.
  bool SetFrom(int nLine, const char* pszFile, const COrder* pOther);
  // Every field, the flag byte included.
  void CopyFrom(const COrder& other);

  void SetTargetPoint(const CPoint2i& ptTarget, int nLine, const char* pszFile);
  CPoint2i GetTargetPoint() const { return m_ptTarget; }
  int32_t GetStance() const { return m_nStance; }
  void SetStance(int32_t nStance) { m_nStance = nStance; }
  int32_t GetType() const { return m_nType; }

  // Both coordinates within ORDER_MAX_TARGET_COORDINATE of the origin.
  static bool IsTargetInRange(const CPoint2i& ptTarget);

  bool Write(CFileStream& fs) const;
  // Versions 1-3; fields an older version lacks keep their values. False for another version
  // (only the version word consumed), for a record cut short and for a target out of range
  // (both logged); the order is then unchanged.
  bool Read(CFileStream& fs);

  CPoint2i m_ptTarget{-1000, -1000};
  COrientation m_Orientation;
  int32_t m_nType = -1;
  uint8_t m_bFlag = 0;
  int32_t m_nFormationID = -1;
  int32_t m_nTargetArmy = -1;
  int32_t m_nTargetDivision = -1;
  int32_t m_nStance = 512;

 private:
  // The record's items after its version word, for reading (Self = COrder) and writing (Self =
  // const COrder).
  template <class Io, class Self>
  static void Transfer(Io& io, Self& order, int32_t nVersion);
};
