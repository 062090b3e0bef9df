#include "foundation/geometry/Orientation.h"

#include <array>
#include <cmath>
#include <cstdlib>

#include "foundation/geometry/Point2i.h"
#include "foundation/io/FileStream.h"
#include "foundation/math/MathLib.h"

namespace {
// 1/360 as the single-precision factor the wrap works with.
constexpr float kInv360 = 0.0027777778f;
constexpr float kPiF = 3.14159265358979323846f;
constexpr float kDegreesPerRadianF = 57.2957763671875f;
// 2^24: from here on every float is a whole number and the quotient by 360 in single precision
// can be several turns out.
constexpr float kExactTurnLimit = 16777216.0f;

// Sixteen sectors in integer mode: the last whole degree of each.
constexpr int kLast16[16] = {11,  34,  56,  79,  101, 124, 146, 169,
                             191, 214, 236, 258, 281, 304, 326, 349};
// Last whole degrees of the 8-direction sectors 0..6 in integer mode.
constexpr int kLast8[7] = {22, 67, 112, 157, 202, 247, 292};
// The sixteen sectors' index of each whole degree 0..360, so that the units' turning, which
// asks for it every step, reads it instead of walking the sectors.
constexpr std::array<int8_t, 361> kIndex16ByDegree = [] {
  std::array<int8_t, 361> t{};
  for (int d = 0; d <= 360; ++d) {
    int k = 0;
    while (k < 16 && d > kLast16[k]) ++k;
    t[static_cast<size_t>(d)] = static_cast<int8_t>(k < 16 ? k : 0);
  }
  return t;
}();
}  // namespace

COrientation::COrientation(int nSystem, int nIndex) {
  switch (nSystem) {
    case 4:
      SetFromDirection4(nIndex);
      break;
    case 8:
      SetFromDirection8(nIndex);
      break;
    case 16:
      SetHeading(static_cast<float>(nIndex) * 22.5f);
      break;
    case 360:
      SetHeading(static_cast<float>(nIndex));
      break;
    default:
      m_fHeading = 0.0f;
      break;
  }
}

COrientation::COrientation(const CPoint2i& ptFrom, const CPoint2i& ptTo) {
  SetFromPoints(ptFrom, ptTo);
}

void COrientation::SetHeading(float d) {
  if (!std::isfinite(d)) {
    // No turn count reduces an infinity or a NaN to a compass heading.
    m_fHeading = 0.0f;
    return;
  }
  float h = d;
  if (std::fabs(d) >= kExactTurnLimit) {
    // From here on the single-precision quotient and product below lose whole turns, and the
    // corrections at the end could step forever; every float this large is a whole number, and
    // fmod finds its remainder exactly.
    h = std::fmod(d, 360.0f);
    if (h < 0.0f) h += 360.0f;
    if (h == 0.0f) h = 0.0f;  // not -0
    m_fHeading = h;
    return;
  }
  if (d < 0.0f) {
    h = d - std::ceil(d * kInv360) * 360.0f + 360.0f;
    if (h == 360.0f) h = 0.0f;
  } else if (d >= 360.0f) {
    h = d - std::floor(d * kInv360) * 360.0f;
  }
  // The single-precision quotient can land one turn off just beside a multiple of 360; the
  // heading must still end in [0, 360). Below kExactTurnLimit it is at most one turn out.
  while (h >= 360.0f) h -= 360.0f;
  while (h < 0.0f) {
    h += 360.0f;
    if (h == 360.0f) h = 0.0f;
  }
  m_fHeading = h;
}

bool COrientation::IsReadableHeading(float fDegrees) {
  return std::isfinite(fDegrees) && std::fabs(fDegrees) <= kMaxStoredHeading;
}

void COrientation::SetFromDirection4(int nIndex) { SetHeading(static_cast<float>(nIndex) * 90.0f); }

void COrientation::SetFromDirection8(int nIndex) { SetHeading(static_cast<float>(nIndex) * 45.0f); }

COrientation& COrientation::operator+=(float fDegrees) {
  SetHeading(m_fHeading + fDegrees);
  return *this;
}

COrientation& COrientation::operator+=(const COrientation& other) {
  return *this += other.m_fHeading;
}

COrientation COrientation::operator+(const COrientation& other) const {
  COrientation o;
  o.SetHeading(m_fHeading + other.m_fHeading);
  return o;
}

COrientation COrientation::operator-(const COrientation& other) const {
  COrientation o;
  o.SetHeading(m_fHeading - other.m_fHeading);
  return o;
}

COrientation COrientation::GetOpposite() const {
  COrientation o;
  o.SetHeading(m_fHeading + 180.0f);
  return o;
}

void COrientation::SetFromVector(const CPoint2i& v) {
  if (v.m_nX == 0 && v.m_nY == 0) {
    m_fHeading = 0.0f;
    return;
  }
  // Single precision throughout: (0, -1) must come out as exactly 0 and (1, 0) as 90.
  float a =
      static_cast<float>(std::atan2(static_cast<double>(v.m_nX), static_cast<double>(v.m_nY)));
  float h = 360.0f - (a + kPiF) * kDegreesPerRadianF;
  SetHeading(h);
}

void COrientation::SetFromPoints(const CPoint2i& ptFrom, const CPoint2i& ptTo) {
  SetFromVector(ptTo - ptFrom);
}

double COrientation::GetMathAngle() const {
  double a = 90.0 - static_cast<double>(m_fHeading);
  if (a < 0.0) a += 360.0;
  return a;
}

int COrientation::GetAngleDifference(const COrientation& other) const {
  int d = static_cast<int>(std::fabs(m_fHeading - other.m_fHeading));
  return d > 180 ? 360 - d : d;
}

bool COrientation::IsSameDirection16(const COrientation& other) const {
  float d = std::fabs(m_fHeading - other.m_fHeading);
  return d <= 11.25f || d >= 348.75f;
}

int COrientation::GetDirectionIndex(int nCount, bool bPrecise) const {
  const float h = m_fHeading;
  if (nCount == 0) return 0;
  if (bPrecise) {
    if (nCount == 4) {
      if (h <= 45.5f || h > 315.5f) return 0;
      if (h <= 135.5f) return 1;
      if (h <= 225.5f) return 2;
      return 3;
    }
    if (nCount == 8 || nCount == 16) {
      const float step = nCount == 8 ? 45.0f : 22.5f;
      const float half = step / 2.0f;
      if (h <= half || h > 360.0f - half) return 0;
      for (int k = 1; k < nCount; ++k)
        if (h <= half + step * static_cast<float>(k)) return k;
      return 0;
    }
    return 0;
  }
  const int d = RoundFloatToInt(h);
  if (nCount == 4) {
    if (d <= 45) return 0;
    if (d <= 135) return 1;
    if (h > 315.0f) return 0;
    return d <= 225 ? 2 : 3;
  }
  if (nCount == 8) {
    for (int k = 0; k < 7; ++k)
      if (d <= kLast8[k]) return k;
    return h <= 337.0f ? 7 : 0;
  }
  if (nCount == 16) {
    // Below 0 the first sector's, past 360 none but the first.
    if (d < 0 || d > 360) return 0;
    return kIndex16ByDegree[static_cast<size_t>(d)];
  }
  return 0;
}

int COrientation::GetStepDifference16(const COrientation& other) const {
  int d = std::abs(GetDirectionIndex(16, false) - other.GetDirectionIndex(16, false));
  return d > 8 ? 16 - d : d;
}

int COrientation::GetStepDifference8(const COrientation& other) const {
  int d = std::abs(GetDirectionIndex(8, false) - other.GetDirectionIndex(8, false));
  return d > 4 ? 8 - d : d;
}

int COrientation::GetClockwiseSteps16(const COrientation& other) const {
  int d = other.GetDirectionIndex(16, false) - GetDirectionIndex(16, false);
  return (d + 16) % 16;
}

int COrientation::GetClockwiseSteps8(const COrientation& other) const {
  return GetClockwiseSteps16(other) / 2;
}

int COrientation::GetClockwiseDifference(float fHeading, int nSystem) const {
  COrientation other;
  other.SetHeading(fHeading);
  if (nSystem == 8) return GetClockwiseSteps8(other);
  if (nSystem == 16) return GetClockwiseSteps16(other);
  int d = static_cast<int>(other.m_fHeading) - static_cast<int>(m_fHeading);
  return d < 0 ? d + 360 : d;
}

void COrientation::Write(CFileStream& fs) const {
  fs.WriteInt(2);
  fs.WriteValue(m_fHeading);
}

bool COrientation::Read(CFileStream& fs) {
  int32_t version = 0;
  if (!fs.ReadInt(version)) return false;
  float heading = 0.0f;
  if (version == 1) {
    int32_t index = 0;
    if (!fs.ReadInt(index)) return false;
    heading = static_cast<float>(index) * 22.5f;
  } else if (version == 2) {
    if (!fs.ReadValue(heading)) return false;
  } else {
    return true;
  }
  // A valid record holds a heading in [0, 360), which SetHeading keeps as stored; bytes that say
  // something no writer stores leave the heading as it was and are reported.
  if (!IsReadableHeading(heading)) return false;
  SetHeading(heading);
  return true;
}

const COrientation& COrientation::GetConstant16(int k) {
  static const std::array<COrientation, 16> s_aConstants = [] {
    std::array<COrientation, 16> a;
    for (int i = 0; i < 16; ++i) a[i] = COrientation(16, i);
    return a;
  }();
  return s_aConstants[static_cast<size_t>(k & 15)];
}
