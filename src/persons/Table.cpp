#include "persons/Table.h"

#include <cmath>

double CTable::GetRatingFactor(int nKind) const {
  int nSkill = 0;
  switch (nKind) {
    case 0:
      nSkill = m_nUnitSkill0;
      break;
    case 1:
      nSkill = m_nUnitSkill1;
      break;
    case 2:
      nSkill = m_nUnitSkill2;
      break;
    case 3:
      nSkill = m_nUnitSkill3;
      break;
    case 4:
      nSkill = m_nUnitSkill4;
      break;
    case 5:
      nSkill = m_nUnitSkill5;
      break;
    case 6:
      nSkill = m_nUnitSkill6;
      break;
    case 7:
      nSkill = m_nUnitSkill7;
      break;
    default:
      return 1.0;
  }
  return nSkill / 50.0;
}

int CTable::GetStrength(int nKind) const {
  const double f = GetRatingFactor(nKind);
  const int m = (m_nStrengthRating1 + m_nStrengthRating2) / 2;
  const double a = f * m * 0.5;
  // A rating of -1 or below has no logarithm: it counts as the smallest factor.
  const double dBattle = 0.15 * (static_cast<double>(m_nBattleRating) + 1.0);
  double b = dBattle > 0.0 ? 0.55 * std::log(dBattle) : 0.01;
  if (b < 0.01) b = 0.01;
  const double dMerit = 0.1 * (m_nMeritRating1 + 1);
  double c = 0.01;
  if (dMerit > 0.0) {
    const double x = 0.55 * std::log(dMerit);
    c = nKind == 0 ? 1.2 * x : 1.2 * x * x;
  }
  if (c < 0.01) c = 0.01;
  const double s = 0.5 * a * b * c;
  if (!(s >= 1.0)) return 1;
  if (s >= 2147483647.0) return 2147483647;
  return static_cast<int>(s);
}

void CTable::AddToBattleRating(int nChange) {
  const int64_t v = static_cast<int64_t>(m_nBattleRating) + nChange;
  m_nBattleRating = static_cast<int32_t>(v > 100 ? 100 : (v < 0 ? 0 : v));
}
