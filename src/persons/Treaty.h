// An agreement or a hostile act between two nations, with two dates and a few values. Every
// nation and the campaign keep lists of them; a declaration of war is kind 5.
#pragma once

#include <cstdint>

#include "foundation/math/Date.h"

class CFileStream;
class CRecordDigest;

// The treaty record's version written and the oldest read, and what each later one brought.
constexpr int32_t TREATY_RECORD_VERSION = 3;
constexpr int32_t TREATY_OLDEST_RECORD_VERSION = 1;
constexpr int32_t TREATY_V2_VALUE_G = 2;
constexpr int32_t TREATY_V3_VALUE_A = 3;
static_assert(TREATY_OLDEST_RECORD_VERSION < TREATY_V2_VALUE_G);

constexpr int32_t TREATY_KIND_DECLARATION_OF_WAR = 5;

class CTreaty {
 public:
  CTreaty() = default;

  // Version 3; sets the version to 3.
  bool Write(CFileStream& fs);
  // Versions 1..3; fields a version does not store keep their values. False for another version
  // (then only the version word is read, and kept) and for a record cut short.
  [[nodiscard]] bool Read(CFileStream& fs);
  // Each stored item as a line of the digest.
  void Describe(CRecordDigest& io);
  template <class Io>
  void Transfer(Io& io, int32_t nVersion);

  int32_t m_nVersion = 3;  // the version last read, or 3 after a write
  int32_t m_nTreatyValueA = 0;
  int32_t m_nKind = 0;
  CDate m_dateA;
  CDate m_dateB;
  int32_t m_nTreatyValueB = 0;
  int32_t m_nNationID1 = -1;  // the declaring nation in a declaration of war
  int32_t m_nNationID2 = -1;
  int32_t m_nTreatyValueC = 0;
  int32_t m_nTreatyValueD = 0;
  int32_t m_nTreatyValueE = 0;
  int32_t m_nTreatyValueF = 0;
  int32_t m_nTreatyValueG = 0;
};
