// A messenger's negotiation with another nation, opened by the palace. It shows nothing of its
// own: it opens one nested dialog after another (the choice of step, a treaty question or the
// choice of a joint attack's target, in some builds a question about the price of peace, and a
// pop-up with the outcome), carries the chosen step out through the nations and closes with four
// result flags for the palace.
//
// A is the offering nation (the player's), B the nation addressed, M the messenger.
#pragma once

#include <cstdint>
#include <vector>

#include "engine2d/scene/DDDialog.h"
#include "foundation/geometry/Point2i.h"
#include "nations/NationList.h"

class CNation;
class CPerson;
class CWorldModeInterface;

constexpr int32_t DIALOG_TYPE_TREATIES = 52;

class CDDDlgTreaties : public CDDDialog {
 public:
  // A joint attack aims at one of at most this many targets.
  static constexpr int kMaxJointAttackTargets = 10;
  // The least gold a peace costs.
  static constexpr int kLeastPeacePrice = 3000;

  CDDDlgTreaties(CNation* pOffering, CNation* pReceiving, CPerson* pMessenger,
                 CWorldModeInterface* pWorldMode, const char* pszOptionBackground,
                 bool bShowFriendliness, bool bShowCancel, CPoint2i ptFirstOption);
  ~CDDDlgTreaties() override;

  int Init() override { return 0; }
  int HandleDialogClosing(CDDDialog* pChild) override;

  // The steps the main choice may offer.
  enum EStep { STEP_MAKE_PEACE, STEP_DECLARE_WAR, STEP_BREAK_MILITARY, STEP_SIGN_MILITARY, STEP_JOINT_ATTACK };
  const std::vector<EStep>& GetOfferedSteps() const { return m_steps; }
  // The price B asks of A for peace (never below kLeastPeacePrice).
  int GetPeacePrice() const;

  bool m_bMessengerExecuted = false;
  bool m_bMessengerKept = false;
  bool m_bSucceeded = false;
  bool m_bCancelled = false;
  CPerson* m_pMessenger = nullptr;              // not owned; may be null
  CNation* m_pOfferingNation = nullptr;         // not owned
  CNation* m_pReceivingNation = nullptr;        // not owned
  CWorldModeInterface* m_pWorldMode = nullptr;  // not owned
  CNationList m_listJointAttackTargets;         // pointers only

 private:
  void BuildOptions(const char* pszBackground, bool bShowFriendliness, bool bShowCancel,
                    CPoint2i ptFirstOption);
  void Cancel();
  void OpenStep(EStep step);
  void OpenTreatyQuestion(const char* pszKey, CPoint2i ptText);
  void OpenWarQuestion();
  void OpenTargetChoice();
  // The outcomes of an answered question or the chosen target.
  void Outcome(int32_t nRequestID);
  void DeclareWar();
  void BreakMilitaryTreaty();
  void SignMilitaryTreaty();
  void OfferPeace();
  void PayForPeace();
  void PeaceMade(int nPrice);
  void JointAttack(int32_t nChosenOption);
  // The result pop-ups: one message with the speech of the person, or the speech alone.
  CDDDialog* ShowMessage(const char* pszMessageKey, const char* pszSpeechKey, CPerson* pSpeaker);
  CDDDialog* ShowSpeech(const char* pszSpeechKey, CPerson* pSpeaker);
  // B decides whether the messenger dies or stays; nothing without a messenger.
  void DecideMessengersFate();
  bool RulerHoldsTitle1() const;

  std::vector<EStep> m_steps;  // the main choice's options in their order
  CPerson* m_pSpeaker = nullptr;  // B's speaker, chosen anew at every closing
  CPoint2i m_aptPopup[4];
};
