// The battalion's view of the battlefield: six sectors around it (front, own area, rear, far
// front, left, right), each cut into three bands, laid out from the battalion's concentration
// rectangle by its type, its order and the weather's visibility. The army files the units of the
// battle into the sector lists after this step has emptied them and rebuilt the rectangles.
#include "army/Army.h"
#include "battlefield/Battlefield.h"
#include "command/Battalion.h"
#include "command/Division.h"
#include "foundation/io/Log.h"

namespace {
// Which way each sector lies from the battalion, in eighth-turns added to its sector heading.
constexpr int kFrontDirection = 0;
constexpr int kRearDirection = 4;
constexpr int kLeftDirection = 6;
constexpr int kRightDirection = 2;

bool SectorRectIsZero(const CRect2i& rc) { return rc.SameSides(CRect2i(0, 0, 0, 0)); }

// Grows an axis narrower than nBelow to 200, half on each side.
void WidenSectorAxis(int32_t& nLow, int32_t& nHigh, int nBelow) {
  const int32_t nExtent = nHigh - nLow;
  if (nExtent >= nBelow) return;
  const int32_t nGrow = (200 - nExtent) / 2;
  nLow -= nGrow;
  nHigh += nGrow;
}

// Scales of one row of the sector table: far front, front, rear, left, right, and whether the
// far front stands alone (moved, not united with the one-step rectangle).
struct SSectorScales {
  double dFarFront;
  double dFront;
  double dRear;
  double dLeft;
  double dRight;
  bool bFarFrontShiftOnly;
};

// F, B, L, R: the reaches of the front, rear and flanks.
bool ChooseSectorScales(int nBattType, int nOrderType, double F, double B, double L, double R,
                        SSectorScales* pOut) {
  switch (nBattType) {
    case 0:
    case 1:
      switch (nOrderType) {
        case 2:
          *pOut = {1.6 * F, F, 0.6 * B, 0.7 * L, 0.7 * R, false};
          return true;
        case 8:
          *pOut = {1.25, 1.0, 0.8, 2.0, 2.0, true};
          return true;
        case 32:
        case 256:
          *pOut = {0.5, 0.3, 0.2, 0.2, 0.2, true};
          return true;
        case 2048:
          *pOut = {1.0, 0.6, 0.3, 0.5, 0.5, true};
          return true;
        case 0x10000:
          *pOut = {1.2, 0.7, 0.8, 1.0, 1.0, true};
          return true;
        case 4:
        case 0x20000:
          *pOut = {1.6 * F, F, 0.5 * B, 0.3 * L, 0.3 * R, false};
          return true;
        default:
          *pOut = {1.25, 1.0, 0.8, 1.0, 1.0, true};
          return true;
      }
    case 3:
    case 6:
      if (nOrderType == 0x10000)
        *pOut = {1.7, 1.0, 0.8, 1.0, 1.0, false};
      else
        *pOut = {6.0, 3.0, 1.0, 1.2, 1.2, false};
      return true;
    case 2:
    case 4:
    case 7:
      switch (nOrderType) {
        case 2:
          *pOut = {3.5 * F, 1.4 * F, 0.3 * B, 0.6 * L, 0.6 * R, false};
          return true;
        case 8:
          *pOut = {2.0, 1.4, 0.7, 2.0, 2.0, false};
          return true;
        case 32:
        case 256:
          *pOut = {0.5, 0.3, 0.2, 0.2, 0.2, false};
          return true;
        case 2048:
          *pOut = {1.0, 0.6, 0.3, 0.5, 0.5, false};
          return true;
        case 0x10000:
          *pOut = {1.2 * F, 0.5 * F, 0.8 * B, L, R, false};
          return true;
        case 4:
        case 0x20000:
          *pOut = {3.5 * F, 1.5 * F, 0.3 * B, 0.3 * L, 0.3 * R, false};
          return true;
        default:
          *pOut = {2.5, 1.4, 1.0, 1.3, 1.3, false};
          return true;
      }
    default:
      return false;
  }
}
}  // namespace

void CBattalion::UpdateIntelligence(const CRect2i& rcBase) {
  if (m_bIsDestroyed) return;
  for (CUnitList& list : m_aSectorUnits) list.Clear(false);

  CRect2i base = rcBase;
  if (base.GetTop() == base.GetBottom() && base.GetLeft() == base.GetRight())
    base = GetBattalionConcentrationRect();

  const double v = (m_pArmy ? m_pArmy->GetVisibility() : 1.0) + 0.1;
  double F = v, B = v, L = v, R = v;
  const int nFormationID = m_pDivision ? m_pDivision->GetFormationID() : -1;
  if (m_pDivision && m_pDivision->m_pFormation) {
    if (nFormationID == -999 || nFormationID == 8) {
      B = L = R = 0.2 * v;
    } else if (nFormationID == 19) {
      B = 0.8 * v;
      L = R = 0.3 * v;
    }
  }

  SSectorScales s{};
  if (!ChooseSectorScales(m_nBattType, m_Order.GetType(), F, B, L, R, &s)) {
    LogMessage(LOG_WARNING, "ERR_WRONG_BATT_TYPE_BATT\n");
    return;
  }
  struct SSector {
    int nSector;
    CRect2i rc;
  };
  const COrientation heading = GetSectorHeading();
  const SSector sectors[BATTALION_SECTORS] = {
      {3, GetSectorRect(base, heading, kFrontDirection, s.dFarFront, s.bFarFrontShiftOnly)},
      {0, GetSectorRect(base, heading, kFrontDirection, s.dFront, false)},
      {1, GetOwnAreaRect(base)},
      {2, GetSectorRect(base, heading, kRearDirection, s.dRear, false)},
      {4, GetSectorRect(base, heading, kLeftDirection, s.dLeft, false)},
      {5, GetSectorRect(base, heading, kRightDirection, s.dRight, false)},
  };
  // Each sector in three bands across the battalion's facing: the left part, the part ahead,
  // the right part.
  for (const SSector& sector : sectors) {
    CRect2i* pBands = &m_aSectorRects[sector.nSector * 3];
    CBattlefield::GetDirectionalRect(sector.rc, m_Orientation, &pBands[0], &pBands[1], &pBands[2]);
  }
}

CRect2i CBattalion::GetSectorRect(const CRect2i& rcBase, const COrientation& sectorHeading,
                                  int nRelativeDirection, double dScale, bool bShiftOnly) const {
  COrientation heading = sectorHeading;
  heading += static_cast<float>(nRelativeDirection * 45);

  CRect2i rc = SectorRectIsZero(rcBase) ? GetBattalionConcentrationRect() : rcBase;
  WidenSectorAxis(rc.m_nLeft, rc.m_nRight, 200);
  WidenSectorAxis(rc.m_nTop, rc.m_nBottom, 200);

  const int w = rc.GetRight() - rc.GetLeft();
  const int h = rc.GetBottom() - rc.GetTop();
  int dx = 0, dy = 0;
  switch (heading.GetDirectionIndex(8, false)) {
    case 0:
      dy = -h;
      break;
    case 1:
      dx = static_cast<int>(0.7 * w);
      dy = static_cast<int>(-0.7 * h);
      break;
    case 2:
      dx = w;
      break;
    case 3:
      dx = static_cast<int>(0.7 * w);
      dy = static_cast<int>(0.7 * h);
      break;
    case 4:
      dy = h;
      break;
    case 5:
      dx = static_cast<int>(-0.7 * w);
      dy = static_cast<int>(0.7 * h);
      break;
    case 6:
      dx = -w;
      break;
    default:
      dx = static_cast<int>(-0.7 * w);
      dy = static_cast<int>(-0.7 * h);
      break;
  }
  const CRect2i near = rc.Translated(CPoint2i(dx, dy));
  const double dFar = 1.1 * dScale;
  const CRect2i far = rc.Translated(
      CPoint2i(static_cast<int32_t>(dFar * dx), static_cast<int32_t>(dFar * dy)));
  return bShiftOnly ? far : far.GetUnion(near);
}

CRect2i CBattalion::GetOwnAreaRect(const CRect2i& rcBase) const {
  CRect2i rc = SectorRectIsZero(rcBase) ? GetBattalionConcentrationRect() : rcBase;
  WidenSectorAxis(rc.m_nLeft, rc.m_nRight, 150);
  WidenSectorAxis(rc.m_nTop, rc.m_nBottom, 150);
  return rc;
}
