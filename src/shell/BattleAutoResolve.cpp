#include "shell/BattleAutoResolve.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "foundation/math/MathLib.h"
#include "foundation/math/RandStream.h"

namespace {
double Gaussian(double dMean, double dSigma, double dMin, double dMax) {
  return RandomGaussian(dMean, dSigma, 0, __FILE__, __LINE__, true, dMin, dMax);
}

// Share of the smaller side that survives the exchange, by the effectiveness m.
double SurvivingShare(double m) {
  if (m > 2.0) return Gaussian(0.8, 0.1, 0.15, 0.85);
  if (m > 1.25) return Gaussian(0.7, 0.1, 0.15, 0.85);
  if (m > 1.0) return Gaussian(0.6, 0.1, 0.05, 0.8);
  if (m > 0.75) return Gaussian(0.5, 0.1, 0.05, 0.8);
  if (m > 0.5) return Gaussian(0.4, 0.1, 0.0, 0.7);
  return Gaussian(0.3, 0.07, 0.0, 0.6);
}
}  // namespace

int AutoResolve_LoserSurvivors(int nLoser, int nWinner, bool bWipeOut) {
  if (bWipeOut) return 0;
  return (nLoser >= nWinner / 15 || nLoser >= 100) ? nLoser : 0;
}

void GAME_ResolveBattleLosses(int nAttacker, int nDefender, double dAttackerQuality,
                              double dDefenderQuality, bool bWipeOut, int& nAttackerSurvivors,
                              int& nDefenderSurvivors, double& dRatio, double& dInverseRatio,
                              bool& bAttackerWon) {
  const double A = nAttacker;
  const double B = nDefender;

  double R = Gaussian(1.0 + 0.7 * (dAttackerQuality - dDefenderQuality), 0.35, 0.05, 6.0);
  R = std::clamp(R, 0.1, 5.0);
  const double invR = 1.0 / R;
  dRatio = R;
  dInverseRatio = invR;

  const double m = nAttacker >= nDefender ? invR : R;
  const double t = SurvivingShare(m);

  // Square-law estimate.
  double WA;
  double WB;
  if (nAttacker > nDefender) {
    WB = RoundToInt(t * B);
    WA = std::sqrt(std::max(0.0, A * A + (WB * WB - B * B) / (R * R)));
  } else {
    WA = RoundToInt(t * A);
    WB = std::sqrt(std::max(0.0, B * B + (WA * WA - A * A) * (R * R)));
  }

  // Second estimate from the weighted strength ratio.
  const double Q = R * A / (invR * B);
  double EA;
  double EB;
  if (Q > 9.0) {
    const double g = Gaussian(0.35, 0.1, 0.15, 0.85);
    EA = A - g * B;
    EB = 0.0;
  } else if (Q < 0.1) {
    const double g = Gaussian(0.35, 0.1, 0.15, 0.85);
    EA = 0.0;
    EB = B - g * A;
  } else if (std::isnan(Q)) {
    // Two empty sides (0 / 0): nothing to share out.
    EA = 0.0;
    EB = 0.0;
  } else {
    const double c = (std::log10(Q) + 1.0) * 0.5;
    EA = A * c;
    EB = B * (1.0 - c);
  }

  // An overwhelmed side's second estimate can fall below zero. The winner is decided on these raw
  // figures (0 against -38 is still the attacker's battle); only what is reported is clamped,
  // since nobody keeps fewer than 0 troops.
  int as = RoundToInt((EA + WA) * 0.5);
  int ds = RoundToInt((EB + WB) * 0.5);
  bAttackerWon = as > ds;
  if (bAttackerWon)
    ds = AutoResolve_LoserSurvivors(ds, as, bWipeOut);
  else
    as = AutoResolve_LoserSurvivors(as, ds, bWipeOut);
  nAttackerSurvivors = std::max(0, as);
  nDefenderSurvivors = std::max(0, ds);
}

void GAME_ComputeStrengthRatio(int nAttackerBefore, int nDefenderBefore, int nAttackerAfter,
                               int nDefenderAfter, double& dRatio, double& dInverseRatio) {
  const int a0 = nAttackerBefore;
  const int b0 = nDefenderBefore;
  // Survivors lie in 0..before; with that the squares below never divide by zero.
  const int a1 = std::max(0, std::min(nAttackerAfter, a0));
  const int b1 = std::max(0, std::min(nDefenderAfter, b0));
  double R;
  if (a1 == a0 && b1 == b0) {
    R = 1.0;
  } else if (a1 == a0) {
    R = 5.0;
  } else if (b1 == b0) {
    R = 0.2;
  } else {
    // Squares in 64 bits: strengths above 46340 would overflow 32.
    const int64_t num = static_cast<int64_t>(b1) * b1 - static_cast<int64_t>(b0) * b0;
    const int64_t den = static_cast<int64_t>(a1) * a1 - static_cast<int64_t>(a0) * a0;
    R = std::clamp(static_cast<double>(num) / static_cast<double>(den), 0.2, 5.0);
  }
  dRatio = R;
  dInverseRatio = 1.0 / R;
}
