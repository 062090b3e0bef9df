// What the second map's turn shows and asks of whoever presents it. The second map screen draws
// these with its sprites and dialogs; a holder without a screen leaves them empty. The turn
// calls them where the presentation changes, never to decide a rule: a run with hooks that do
// nothing plays the same sub-campaign as the screen.
#pragma once

#include <cstdint>

class CCastle;
class CNation;
class CUIntMap;
class CWorldArmyList;

class CWrld2TurnHooks {
 public:
  virtual ~CWrld2TurnHooks() = default;
  // A story pop-up of the background file with the key's text. pszRequestKey: the key whose text
  // index the pop-up answers with when it closes (null: none). bNow: it opens at once, else it
  // waits behind the dialogs already waiting.
  virtual void OnStoryNews(int32_t /*nBackgroundFileID*/, const char* /*pszKey*/, const char* /*pszRequestKey*/,
                           bool /*bNow*/) {}
  // A story question waits to be asked; the player's answer comes back through
  // CWrld2Turn::AnswerQuestion with the question key's text index.
  virtual void OnStoryQuestion(int32_t /*nBackgroundFileID*/, const char* /*pszKey*/) {}
  // Gold left the player's treasury by a story answer: as many of the shown coins go.
  virtual void OnGoldCoinsTaken(int /*nCoins*/) {}
  // The territory has a new owner: its flag is to be drawn anew.
  virtual void OnTerritoryOwnerChanged(int32_t /*nTerritoryID*/) {}
  // The castle is about to pass from the old clan, which would be announced as eliminated with
  // the key's text (peacefully or by conquest): what is to be told is prepared while the old clan
  // is whole. OnCastleChanged follows once the castle has passed.
  virtual void OnCastleChanging(CCastle& /*castle*/, CNation& /*old*/, CNation& /*newNation*/, bool /*bMilitary*/,
                                const char* /*pszEndKey*/) {}
  // The castle passed; bTellElimination: the old clan ended with it and the prepared news waits to
  // be shown (else it is dropped).
  virtual void OnCastleChanged(bool /*bTellElimination*/) {}
  // The old clan lives on, its capital moved from the castle to the new one.
  virtual void OnCapitalMoved(CCastle& /*castle*/, CCastle& /*newCapital*/, CNation& /*old*/, CNation& /*newNation*/) {}
  // The player's clan is gone: the sub-campaign ends.
  virtual void OnSubCampaignLost() {}
  // A simulated battle the player's clan fought, from his side: won or lost, each side's
  // efficiency, the armies of both sides (strongest first), the soldiers each army lost, the
  // castle (-1 in the field), the defending commander, and each side's strength at the start
  // and at the end, in soldiers.
  virtual void OnBattleReport(bool /*bWon*/, double /*dEffOwn*/, double /*dEffOther*/, CWorldArmyList& /*own*/,
                              CWorldArmyList& /*other*/, const CUIntMap& /*killed*/, int32_t /*nCastleID*/,
                              int32_t /*nDefendingCommanderID*/, int /*nStartOwn*/, int /*nStartOther*/,
                              int /*nEndOwn*/, int /*nEndOther*/) {}
};
