// The castle's four share values (share 1 is its defence): one is scaled and the others make room
// so that the four keep their sum.
#include <algorithm>

#include "campaign/Castle.h"

double CCastle::GetDefenceShare() const { return m_adPolicyWeight[1]; }

void CCastle::AdjustShare(int nIndex, double dFactor) {
  if (nIndex < 0 || nIndex > 3) return;
  double* w = m_adPolicyWeight;
  double dSum = 0.0;
  for (int i = 0; i < 4; ++i) dSum += w[i];
  const double dOld = w[nIndex];
  // A factor below -1 would turn the share negative: it stops at 0.
  const double dNew = std::clamp(dOld * (1.0 + dFactor), 0.0, 1.0);
  w[nIndex] = dNew;
  const double dRest = dSum - dOld;
  // Without other shares to scale there is nothing to make room with.
  if (dRest <= 0.0) return;
  const double dScale = std::max(dSum - dNew, 0.0) / dRest;
  for (int i = 0; i < 4; ++i)
    if (i != nIndex) w[i] = std::clamp(w[i] * dScale, 0.0, 1.0);
}
