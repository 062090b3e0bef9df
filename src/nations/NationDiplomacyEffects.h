// The side effects that every diplomatic success or failure shares: the ruler's reign counters
// and the standing of the persons who negotiated. Used by the nation's own diplomacy files.
#pragma once

class CNation;
class CPerson;

namespace nation_effects {

// One more of the figure in the ruler's latest reign record for the nation (nothing without a
// ruler or record).
void CountInRulersReign(const CNation& nation, int nFigure);
// A successful negotiator gains the popularity and as many points, and the aggression trait moves
// by nTrait (kept in 1..99). Nothing for null.
void RewardNegotiator(CPerson* pPerson, int nPopularity, int nTrait);
// A failed negotiator's popularity is scaled by the factor; when a draw of 1..nDrawHi is below
// his aggression trait and the trait exceeds 35, it falls by 1. Nothing for null.
void PunishNegotiator(CPerson* pPerson, double dFactor, int nDrawHi);

}  // namespace nation_effects
