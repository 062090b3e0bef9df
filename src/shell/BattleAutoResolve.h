// Outcome of a battle on the campaign maps that is not fought in 3D: a square law of attrition
// with random factors from the main random stream (stream 0).
#pragma once

// Resolves a battle of attacker strength A and quality qa against defender strength B and
// quality qd (all > 0). Gives the survivors of both sides, the attacker's effectiveness ratio R
// (0.1..5) and 1/R, and whether the attacker won (a tie is a defender win). With bWipeOut the
// loser keeps nothing. Draws two or three Gaussians from stream 0.
void GAME_ResolveBattleLosses(int nAttacker, int nDefender, double dAttackerQuality,
                              double dDefenderQuality, bool bWipeOut, int& nAttackerSurvivors,
                              int& nDefenderSurvivors, double& dRatio, double& dInverseRatio,
                              bool& bAttackerWon);

// Effectiveness ratio R (0.2..5) of a fought battle from the strengths before and after, and 1/R.
void GAME_ComputeStrengthRatio(int nAttackerBefore, int nDefenderBefore, int nAttackerAfter,
                               int nDefenderAfter, double& dRatio, double& dInverseRatio);

// What the loser keeps: nothing after a wipe-out, else its survivors only when they are at least
// the winner's divided by 15 or at least 100.
int AutoResolve_LoserSurvivors(int nLoser, int nWinner, bool bWipeOut);
