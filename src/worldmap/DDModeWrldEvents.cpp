// Scripted event questions of the campaign map: a yes/no question carries its text index, the
// clan category that routes the answer and two event values; the answer's handler applies its
// consequences and shows an answer picture. Also the advisor's talk and a person's complaint.
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "campaign/CampaignData.h"
#include "campaign/CampaignIds.h"
#include "campaign/Castle.h"
#include "campaigndlg/DlgConfirmRaiseMaxInventory.h"
#include "campaigndlg/DlgConfirmSpecialItem.h"
#include "campaigndlg/DlgNonVendorVisitor.h"
#include "dialogs/DDDlgCapturedCityPersonnelChoice.h"
#include "dialogs/DDDlgClickableImage.h"
#include "dialogs/DDDlgConfirm.h"
#include "dialogs/DDDlgConfirmWithPortrait.h"
#include "dialogs/DDDlgMessageWithOptions.h"
#include "dialogs/DialogParts.h"
#include "engine2d/scene/DDScrollScene.h"
#include "engine2d/scene/TextBlock.h"
#include "engine2d/text/LocalTextManager.h"
#include "foundation/containers/IntList.h"
#include "foundation/io/FileStream.h"
#include "foundation/io/Log.h"
#include "nations/EventRecord.h"
#include "nations/Government.h"
#include "nations/Nation.h"
#include "nations/WorldArmy.h"
#include "nations/WorldArmyList.h"
#include "persons/Person.h"
#include "persons/PersonDisplayName.h"
#include "shell/FileDefs.h"
#include "shell/GameFlags.h"
#include "shell/NameLookup.h"
#include "shell/OptionsInfo.h"
#include "worldmap/DDModeWrld.h"
#include "worldmap/DDModeWrldPanelIds.h"

namespace {

// Shared by event questions, answer pictures, complaints and advisor talks, so moving it moves
// them together.
const CPoint2i kEventPosition(213, 171);
// The talk kind of a person who speaks up when his castle is chosen.
constexpr uint32_t kCastleTalkKind = 2;
const CPoint2i kQuestionText(50, 50);
// The two buttons share the height 298 and stand 100 pixels apart, Yes on the left. Changing one
// alone breaks the row.
const CPoint2i kYesButton(333, 298);
const CPoint2i kNoButton(433, 298);
constexpr uint32_t kQuestionStyle = 0x603;
constexpr int32_t kYesButtonFile = 215;
constexpr int32_t kNoButtonFile = 216;

std::string FilePath(int32_t nFileID) { return FILE_GetFileName(nFileID); }

}  // namespace

// Turns a picture's file id into a path. An id with no file name falls back to the default dialog
// background, so questions, answers and complaints get a non-empty path.
std::string CDDModeWrld::EventBackground(int32_t nFileID) {
  std::string strPath = FilePath(nFileID);
  if (strPath.empty()) strPath = FILE_AddVariantFolder("images\\wrld\\dlg_bkgnd_default.bmp");
  return strPath;
}

// The result is also a question dialog's id. With no text manager loaded it is 0.
int32_t CDDModeWrld::EventTextIndex(const char* pszKey) {
  return g_pLocalTextManager ? g_pLocalTextManager->FindByTag(pszKey) : 0;
}

// Puts a dialog on screen at once, even over an open one. A current dialog that is already closing
// is left out of the queue: it has had its answer and must not come up a second time.
void CDDModeWrld::ShowEventDialog(CDDDialog* pDialog) {
  if (!pDialog) return;
  // The open dialog is not closed unanswered: it waits at the front of the queue and is shown
  // again after this one.
  if (m_pCurrentDialog && !m_bClosingDialog) {
    CDDDialog* pWaiting = m_pCurrentDialog;
    // The scene is cleared only if it still shows this very dialog, so another dialog set there
    // stays.
    if (m_pScene && m_pScene->GetDialog() == pWaiting) m_pScene->ClearDialog();
    m_pCurrentDialog = nullptr;
    m_bDialogOpen = false;
    // The last raised is answered first: with A open, raising B queues A, and raising C then
    // queues B ahead of A. C closes, then the frame step takes B, then A.
    m_pendingDialogs.m_lstDialogs.push_front(pWaiting);
  }
  NewDialog(pDialog);
}

// Builds the question and shows it straight away. The dialog is returned so that the caller can
// still attach its own question record, as OnEventQuestion does.
CDDDialog* CDDModeWrld::RaiseEventQuestion(const char* pszKey, int32_t nBackgroundFileID,
                                           int32_t nCategory) {
  CDDDialog* pQuestion = MakeEventQuestion(pszKey, nBackgroundFileID, nCategory);
  ShowEventDialog(pQuestion);
  return pQuestion;
}

// Only builds the question and does not show it. The text key serves three times: as the dialog's
// text, through its index as the dialog's id, and as the key of the question record.
CDDDialog* CDDModeWrld::MakeEventQuestion(const char* pszKey, int32_t nBackgroundFileID,
                                          int32_t nCategory) {
  const std::string strBackground = EventBackground(nBackgroundFileID);
  const std::string strYes = FilePath(kYesButtonFile);
  const std::string strNo = FilePath(kNoButtonFile);
  auto* pQuestion = new CDDDlgConfirm(kEventPosition, strBackground.c_str(), strYes.c_str(),
                                      strNo.c_str(), kQuestionText, kYesButton, kNoButton, pszKey,
                                      false, kQuestionStyle, false);
  pQuestion->m_nID = EventTextIndex(pszKey);
  // The clan category is stored twice, here on the dialog and in the question record below. Keep
  // both the same.
  pQuestion->m_anOwnerData[WRLD_DLG_CATEGORY] = nCategory;
  pQuestion->m_bOwnerFlag = true;
  // This record is what makes the closing dialog count as a question of the turn. Without it
  // ForwardAnswer returns false and the player's Yes or No does not reach the turn.
  AskQuestion(pQuestion, MakeCampaignQuestion(ECampaignQuestion::Event, pszKey ? pszKey : "", {}, nCategory));
  return pQuestion;
}

CDDDialog* CDDModeWrld::ShowEventAnswer(int32_t nPictureFileID, const char* pszAnswerKey,
                                        bool bGeneralLayout) {
  CDDDialog* pAnswer = MakeEventAnswer(nPictureFileID, pszAnswerKey, bGeneralLayout);
  ShowEventDialog(pAnswer);
  return pAnswer;
}

// Builds a picture that asks nothing: it gets no question record, so ForwardAnswer passes it by
// when it closes.
CDDDialog* CDDModeWrld::MakeEventAnswer(int32_t nPictureFileID, const char* pszAnswerKey,
                                        bool bGeneralLayout) {
  const std::string strPicture = EventBackground(nPictureFileID);
  auto* pAnswer = new CDDDlgClickableImage(strPicture.c_str(), kEventPosition, false);
  const CTextBlock* pTemplate =
      g_pLocalTextManager ? g_pLocalTextManager->GetTextBlockByTag(pszAnswerKey) : nullptr;
  // A key with no text block leaves the picture without words but still usable. The general layout
  // starts the text 10 pixels further left and 20 higher, at (40, 30) instead of (50, 50).
  if (pTemplate)
    pAnswer->NewTextBlockLike(0, pTemplate, bGeneralLayout ? CPoint2i(40, 30) : CPoint2i(50, 50));
  return pAnswer;
}

namespace {
// The question a dialog of the map asks, kept with it until it closes.
class CAskedQuestion final : public CDialogOwnerRecord {
 public:
  // Takes its own copy of the question, so the caller's may go away while the dialog waits in the
  // queue.
  explicit CAskedQuestion(const SCampaignQuestion& q) : m_question(q) {}
  SCampaignQuestion m_question;
};

// The player's answer as the closing dialog holds it.
SCampaignAnswer AnswerOf(const CDDDialog* pDialog) {
  // Each cast that fails leaves the answer as it is, so a dialog of none of these kinds yields the
  // default answer. A new kind of question dialog needs its own line here, or its choice is lost.
  SCampaignAnswer a;
  if (const auto* p = dynamic_cast<const CDDDlgConfirm*>(pDialog)) a.bYes = p->m_bYes;
  if (const auto* p = dynamic_cast<const CDDDlgConfirmWithPortrait*>(pDialog)) a.bYes = p->m_bYes;
  if (const auto* p = dynamic_cast<const CDlgNonVendorVisitor*>(pDialog)) a.bYes = p->m_bYes;
  if (const auto* p = dynamic_cast<const CDlgConfirmSpecialItem*>(pDialog)) a.bYes = p->m_bYes;
  if (const auto* p = dynamic_cast<const CDlgConfirmRaiseMaxInventory*>(pDialog)) a.bYes = p->m_bYes;
  // The options are counted from 1; none chosen is -1.
  if (const auto* p = dynamic_cast<const CDDDlgMessageWithOptions*>(pDialog))
    a.nOption = p->m_bConfirmed && p->m_nResultOption >= 0 ? p->m_nResultOption + 1 : -1;
  // Counted in the same way: result 2 goes on as option 3 when confirmed, and as -1 when not.
  if (const auto* p = dynamic_cast<const CDDDlgCapturedCityPersonnelChoice*>(pDialog))
    a.nOption = p->m_bConfirmed && p->m_nResultOption >= 0 ? p->m_nResultOption + 1 : -1;
  return a;
}
}  // namespace

// Ties a question to a dialog. A second call on the same dialog replaces the first question, and
// the replaced record is destroyed.
void CDDModeWrld::AskQuestion(CDDDialog* pDialog, const SCampaignQuestion& question) {
  if (!pDialog) return;
  pDialog->m_pOwnerRecord = std::make_unique<CAskedQuestion>(question);
  m_pLastQuestionDialog = pDialog;
}

// Gives null for a dialog without a question or whose owner record is of another kind. The pointer
// leads into the dialog's own record, so it holds only until that record is replaced or the dialog
// is deleted.
const SCampaignQuestion* CDDModeWrld::QuestionOf(const CDDDialog* pDialog) {
  const auto* pAsked = pDialog ? dynamic_cast<const CAskedQuestion*>(pDialog->m_pOwnerRecord.get()) : nullptr;
  return pAsked ? &pAsked->m_question : nullptr;
}

// Returns true only when the dialog carried a question and the turn was given the answer. False
// lets HandleDialogClosing try the other handlers.
bool CDDModeWrld::ForwardAnswer(CDDDialog* pDialog) {
  const SCampaignQuestion* pQuestion = QuestionOf(pDialog);
  if (!pQuestion || !m_pCampaignData) return false;
  // Copied out, so the question given to the turn does not depend on the dialog's record while the
  // answer is carried out.
  const SCampaignQuestion q = *pQuestion;
  const SCampaignAnswer a = AnswerOf(pDialog);
  // The offers' and notices' alerts go with the question, whatever the answer.
  switch (q.eKind) {
    case ECampaignQuestion::NationJoins: m_dwAlertFlags &= ~WRLD_ALERT_PEACEFUL_CHANGE; break;
    case ECampaignQuestion::MarriageOffer: m_dwAlertFlags &= ~WRLD_ALERT_MARRIAGE_OFFER; break;
    // Treaty offers have no single flag: the question itself decides which alert bit is cleared.
    case ECampaignQuestion::TreatyOffer: m_dwAlertFlags &= ~TreatyOfferAlert(q); break;
    default: break;
  }
  // The alert is cleared before this call, so one that the answer itself raises is not wiped out
  // with the old one.
  m_turn.AnswerQuestion(q, a);
  // What the answer changed shows on the map: treaties and wars, the castle's figures, money.
  if (GetScrollScene()) UpdateInfluenceMap();
  if (m_pSelectedCastle && m_pCampaignData->m_castleList.FindByID(m_pSelectedCastle->m_nID) == m_pSelectedCastle)
    RefreshCastleInfoPanel(m_pSelectedCastle);
  UpdateGameMenuTexts();
  return true;
}

// Offers the closing dialog to three handlers in turn: the turn's questions, the map's own
// dialogs, then the base class. The first that takes it ends the search, so the result is 0 unless
// the base class was reached.
int CDDModeWrld::HandleDialogClosing(CDDDialog* pDialog) {
  if (!pDialog) return 0;
  LogMessage(LOG_ERROR, "Entering CDDModeWrld::HandleDialogClosing: dialog type %d\n", pDialog->m_nType);
  int nResult = 0;
  // A question of the turn passes its answer on; the question never closes unanswered.
  if (!ForwardAnswer(pDialog) && !HandleMapDialogResult(pDialog)) nResult = CDDMode::HandleDialogClosing(pDialog);
  // Whatever closed, the persons changed so far have been shown: the list starts again empty.
  LogMessage(LOG_ERROR, "updating refresh person list ...\n");
  if (m_pCampaignData && m_pCampaignData->m_listChangedPersons.GetCount() > 0)
    m_pCampaignData->m_listChangedPersons.Clear(false);
  LogMessage(LOG_ERROR, "done.\n");
  LogMessage(LOG_ERROR, "Exiting CDDModeWrld::HandleDialogClosing: dialog type %d\n", pDialog->m_nType);
  return nResult;
}

void CDDModeWrld::OnEventQuestion(const SCampaignQuestion& q, int32_t nBackgroundFileID) {
  // RaiseEventQuestion has already attached a plain question made of key and category. The turn's
  // own question replaces it here, so that whatever else it carries comes back with the answer.
  if (CDDDialog* pAsk = RaiseEventQuestion(q.strKey.c_str(), nBackgroundFileID, q.nGroup)) AskQuestion(pAsk, q);
}


// Shows one complaint even when several event bits are set: PickComplaintBit chooses which, and
// the person supplies the text for it. The result is false only when there is no person.
bool CDDModeWrld::ShowComplaintDialog(CPerson* pPerson, CPoint2i ptPosition, uint32_t dwEventBits,
                                      int32_t nCastleID) {
  if (!pPerson) return false;
  const int32_t nText = pPerson->GetComplaintText(CPerson::PickComplaintBit(dwEventBits));
  CIntList titles;
  titles.AddTail(EventTextIndex("LOCALTEXT_STD_EVENTS_GENERAL_COMPLAIN_MAIN_MSG"));
  const std::string strBackground = EventBackground(10013);
  const std::string strFrame =
      FILE_AddVariantFolder("images\\wrld\\dlgEventWithOptions_DialogRight.bmp");
  auto* pTalk = new CDDDlgClickableImage(strBackground.c_str(), strFrame.c_str(), ptPosition,
                                         titles, CPoint2i(65, 27), CPoint2i(245, 60),
                                         CPoint2i(36, 65), CPoint2i(281, 70), nText, pPerson, 0,
                                         true, false);
  pTalk->m_anOwnerData[WRLD_DLG_CATEGORY] = WRLD_EVENT_GENERAL;
  // The castle's id travels in the first value slot here, as the category slot is taken by the
  // general group.
  pTalk->m_anOwnerData[WRLD_DLG_VALUE1] = nCastleID;
  pTalk->m_bOwnerFlag = true;
  ShowEventDialog(pTalk);
  return true;
}

// Lets at most one person of a castle speak per call, and only in a castle of the player's nation.
// True means that a dialog was raised.
bool CDDModeWrld::ShowCastlePersonDialog(int32_t nCastleID) {
  CCastle* pCastle = m_pCampaignData ? m_pCampaignData->m_castleList.FindByID(nCastleID) : nullptr;
  CNation* pNation = pCastle ? pCastle->m_pNation : nullptr;
  // A nation can only have been found through the campaign data, so the data needs no null test of
  // its own here.
  if (!pNation || pNation->m_nID != m_pCampaignData->m_nPlayerNationID) return false;
  CPersonList persons;
  pCastle->CollectPersons(persons, false, false, -1, false, true, true, false);
  // First who wants to talk about the nation's situation, while it has problems to talk about.
  for (CPerson* p : persons.m_lstPersons) {
    if (!p || !(p->m_dwTurnFlags & PERSON_REPORT_SITUATION)) continue;
    const uint32_t dwProblems = pNation->DiagnoseProblems(p, 0);
    // Cleared whether or not problems were found, so the person is not asked again until the flag
    // is set anew. Persons further down the list keep theirs and can speak when the castle is next
    // chosen.
    p->m_dwTurnFlags &= ~PERSON_REPORT_SITUATION;
    if (dwProblems != 0) {
      ShowAdvisorTalkDialog(p, kEventPosition, dwProblems, nCastleID, kCastleTalkKind);
      return true;
    }
  }
  // Then who has a request of his own that he has not told yet.
  for (CPerson* p : persons.m_lstPersons) {
    if (!p || !(p->m_dwTurnFlags & PERSON_REPORT_REQUEST)) continue;
    // Spent in the same way, even if nothing is left to tell; the loop then goes on to the next
    // person.
    p->m_dwTurnFlags &= ~PERSON_REPORT_REQUEST;
    const uint32_t dwPending = p->m_memory.GetUntoldEventBits(6);
    if (dwPending != 0 && p->HasUntoldEvents()) return ShowComplaintDialog(p, kEventPosition, dwPending, nCastleID);
  }
  return false;
}

// Picks one topic from the situation bits, then fetches question and answer for that same topic
// and talk kind, so the two belong together.
void CDDModeWrld::ShowAdvisorTalkDialog(CPerson* pPerson, CPoint2i ptPosition, uint32_t dwSituation,
                                        int32_t nCastleID, uint32_t dwTalkKind) {
  if (!pPerson) return;
  const uint32_t dwTopic = pPerson->PickTalkTopic(dwSituation, dwTalkKind);
  // A person with no line or no answer (0) says nothing there: block 0 is no text of his.
  auto said = [](int32_t nText) { return nText == 0 ? -1 : nText; };
  // A text index of 0 becomes -1, while an index such as 57 passes unchanged.
  const int32_t nQuestion = said(pPerson->GetTalkQuestionText(dwTopic, dwTalkKind));
  const int32_t nAnswer = said(pPerson->GetAdvisorAnswerText(dwTopic, dwTalkKind));
  CIntList question;
  question.AddTail(nQuestion);
  const std::string strBackground = FilePath(3724);
  const std::string strFrame =
      FILE_AddVariantFolder("images\\wrld\\dlgEventWithOptions_DialogRightBig.bmp");
  auto* pTalk = new CDDDlgClickableImage(strBackground.c_str(), strFrame.c_str(), ptPosition,
                                         question, CPoint2i(65, 27), CPoint2i(245, 60),
                                         CPoint2i(36, 65), CPoint2i(281, 70), nAnswer, pPerson, 0,
                                         true, false);
  // Here the category slot holds the castle's id and not a clan category, unlike in the other
  // event dialogs. Code that reads the slot must know which dialog it has.
  pTalk->m_anOwnerData[WRLD_DLG_CATEGORY] = nCastleID;
  pTalk->m_nID = WRLD_TALK_MESSAGE_ID;
  ShowEventDialog(pTalk);
  // The answers given are kept in the options file.
  if (g_pOptions) (void)GAME_WriteOptionsFile(*g_pOptions);
}

namespace {

// A missing text manager or text block gives an empty string, so callers need no null test.
std::u16string EventBlockText(int32_t nIndex) {
  const CTextBlock* p = g_pLocalTextManager ? g_pLocalTextManager->GetTextBlock(nIndex) : nullptr;
  return p ? std::u16string(p->GetText()) : std::u16string();
}

// The flag must match the format: a real for "%f", an integer for "%d". Passing the wrong type
// through the variable arguments is undefined. Text over 63 characters is cut to fit the buffer.
std::u16string EventNumber(const char* pszFormat, double d, int n, bool bReal) {
  char sz[64];
  if (bReal)
    std::snprintf(sz, sizeof sz, pszFormat, d);
  else
    std::snprintf(sz, sizeof sz, pszFormat, n);
  // Widens byte by byte, which is enough for the plain ASCII of formatted numbers.
  return std::u16string(sz, sz + std::strlen(sz));
}

// The display name of a person for an event text: in Irda composed from the name key.
std::u16string EventPersonName(CPerson& p) {
  if (!GAME_IsIrda()) return p.GetDisplayName();
  // Zeroed first, so the name is empty if nothing is written. The size is repeated in the call
  // below and must change with it.
  char16_t sz[771] = {};
  GAME_GetPersonDisplayName(p.GetNameTextKey(), &p, sz, 771);
  return sz;
}

}  // namespace

// Fills the parameters that Substitute puts into the event's texts, so it must run before they are
// built. An entry that is unset or not found leaves its slot untouched; this is how the castle
// name stored by trigger action 0 survives.
void CDDModeWrld::FillEventTextParams() {
  if (!m_pCurrentEvent || !m_pCampaignData) return;
  const CEventQueueEntry& e = *m_pCurrentEvent;
  CEventTextParams& params = m_pCampaignData->m_eventRecord.m_textParams;
  // First slot of each kind; each kind has two neighbouring slots. The second person (i = 1) goes
  // to P1 + 1 = 3, the second army to 13. The order must agree with what the texts expect.
  enum { C1 = 0, P1 = 2, N1 = 4, T1 = 6, DBL1 = 8, INT1 = 10, A1 = 12 };
  for (int i = 0; i < 2; ++i) {
    if (e.m_anCastleIDs[i] != -1)
      if (const CCastle* pCastle = m_pCampaignData->m_castleList.FindByID(e.m_anCastleIDs[i]))
        params.m_aParams[C1 + i] =
            EventBlockText(GAME_GetCityDisplayName(pCastle->GetName())).c_str();
    if (e.m_anPersonIDs[i] != -1)
      if (CPerson* pPerson = m_pCampaignData->m_personList.FindById(e.m_anPersonIDs[i]))
        params.m_aParams[P1 + i] = EventPersonName(*pPerson).c_str();
    if (e.m_anNationIDs[i] != -1)
      if (const CNation* pNation = FindNation(e.m_anNationIDs[i]))
        params.m_aParams[N1 + i] =
            EventBlockText(GAME_GetNameTextId(pNation->GetName().GetString())).c_str();
    if (e.m_anTerritoryIDs[i] != -1)
      params.m_aParams[T1 + i] = EventNumber("%d", 0.0, e.m_anTerritoryIDs[i], false).c_str();
    // Reals are unset at 0.0, whereas ids and integers are unset at -1. The format writes six
    // decimals, so 2.5 reads "2.500000".
    if (e.m_adReals[i] != 0.0)
      params.m_aParams[DBL1 + i] = EventNumber("%f", e.m_adReals[i], 0, true).c_str();
    if (e.m_anInts[i] != -1)
      params.m_aParams[INT1 + i] = EventNumber("%d", 0.0, e.m_anInts[i], false).c_str();
    // An army appears in the texts under its commander's name. The commander is sought among the
    // army's own persons, and if none is found the slot keeps its value.
    if (e.m_anArmyIDs[i] != -1)
      if (const CWorldArmy* pArmy = m_pCampaignData->m_worldArmyList.FindByID(e.m_anArmyIDs[i]))
        if (CPerson* pCommander = pArmy->m_listPersons.FindById(pArmy->m_nCommanderID))
          params.m_aParams[A1 + i] = EventPersonName(*pCommander).c_str();
  }
}
