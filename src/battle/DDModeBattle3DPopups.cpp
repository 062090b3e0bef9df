/*
 * Turns queued battle messages into talk bubbles. ShowNextPopup adds the armies' messages to the
 * battle's own list and takes the first one that is due; DisplayPopup maps its id to a text and an
 * emotion, picks a bubble by speaker and game variant, and hands it to QueueTalkBubble. The bubble
 * builders leave the text position in m_anOwnerData[2] and [3], which QueueTalkBubble reads, so a
 * builder has to run first. Person messages branch off to ShowPersonPopup, because their text id
 * travels in the message itself.
 */
#include <cstdio>
#include <cstring>
#include <string>

#include "army/Army.h"
#include "army/ArmyList.h"
#include "battle/DDModeBattle3D.h"
#include "battle/input/BattleSpriteIds.h"
#include "battlefield/BattleFrame.h"
#include "battlefield/Battlefield.h"
#include "campaigndlg/DlgBttlArmyPopupMsg.h"
#include "command/Division.h"
#include "engine2d/scene/DDSprite.h"
#include "engine2d/scene/Scene.h"
#include "engine2d/scene/TextBlock.h"
#include "engine2d/text/LocalTextManager.h"
#include "foundation/io/Log.h"
#include "persons/Person.h"
#include "shell/FileDefs.h"
#include "shell/GameFlags.h"

namespace {
constexpr int32_t kPopupPerson = 46;
constexpr int32_t kEnemyRelation = 3;
constexpr int32_t kBubbleFont = 10;
constexpr int32_t kBubbleTextID = 1;
// Where the Irda bubble opens to the left of its portrait.
constexpr int kIrdaLeftOpeningX = 670;

struct CPopupText {
  int32_t nId;
  int32_t nText;
  // Becomes part of the Irda bubble's file names, so an empty string picks the pictures without an
  // emotion word.
  const char* pszEmotion;
};
// The talk bubbles of the battle's events: pop-up id, text id, emotion. Ids 9 and 53-60 are
// worked out in GetPopupText.
constexpr CPopupText kPopupTexts[] = {
    {1, 5356, ""},        {2, 5357, "Excite"},  {4, 5358, "Sad"},     {5, 5359, "Excite"},
    {6, 5360, ""},        {7, 5361, ""},        {8, 5362, ""},        {10, 5364, ""},
    {11, 5365, ""},       {12, 5366, "Normal"}, {13, 5367, "Sad"},    {14, 5368, "Normal"},
    {15, 5369, "Excite"}, {16, 5336, "Excite"}, {17, 5337, "Normal"}, {18, 5338, "Sad"},
    {19, 5339, "Normal"}, {20, 5340, "Sad"},    {21, 5341, "Excite"}, {22, 5342, "Normal"},
    {23, 5343, "Sad"},    {24, 5344, "Normal"}, {25, 5345, "Normal"}, {26, 5346, "Sad"},
    {27, 5347, "Normal"}, {28, 5348, "Normal"}, {29, 5349, "Sad"},    {30, 5350, "Normal"},
    {31, 5351, "Normal"}, {32, 5352, ""},       {33, 5353, ""},       {34, 5354, "Normal"},
    {36, 5678, "Excite"}, {44, 5709, "Excite"}, {45, 5710, "Excite"}, {49, 6536, "Normal"},
    {50, 6537, "Sad"},    {51, 8310, "Excite"}, {52, 6538, "Sad"},    {61, 6572, "Excite"},
    {62, 7838, "Excite"}, {63, 7930, "Excite"}, {64, 6573, "Sad"},    {65, 7839, "Sad"},
    {66, 7929, "Sad"},    {67, 6574, "Excite"}, {68, 7841, "Excite"}, {69, 7931, "Excite"},
    {70, 6575, "Sad"},    {71, 7840, "Sad"},    {72, 7932, "Sad"},    {73, 6577, "Excite"},
    {74, 7843, "Excite"}, {75, 7933, "Excite"}, {76, 6576, "Sad"},    {77, 7842, "Sad"},
    {78, 7934, "Sad"}};

// The person pop-up's texts by emotion; single ids and ranges (first, last).
struct CTextRange {
  int32_t nFirst;
  int32_t nLast;
};
constexpr CTextRange kPersonNormal[] = {
    {5925, 5925}, {5928, 5928}, {5931, 5931}, {5934, 5934}, {5937, 5937}, {5940, 5940},
    {5943, 5943}, {5946, 5946}, {5949, 5949}, {5952, 5953}, {5956, 5957}, {5960, 5960},
    {5963, 5963}, {5966, 5966}, {5969, 5969}, {5972, 5972}, {5975, 5975}, {5978, 5978},
    {5981, 5981}, {5984, 5985}, {5988, 5989}, {5992, 5992}, {5995, 5995}, {5998, 5998},
    {6001, 6001}, {6004, 6004}, {6007, 6007}, {6010, 6010}, {6013, 6013}, {6016, 6017},
    {6020, 6020}, {6172, 6172}, {6175, 6175}, {6178, 6179}, {6182, 6182}, {6185, 6185},
    {6188, 6188}, {6191, 6191}, {6194, 6195}, {6198, 6198}, {6201, 6201}, {6222, 6225}};
constexpr CTextRange kPersonExcite[] = {
    {5926, 5926}, {5929, 5929}, {5938, 5938}, {5942, 5942}, {5944, 5944}, {5948, 5948},
    {5951, 5951}, {5955, 5955}, {5958, 5958}, {5961, 5961}, {5970, 5970}, {5974, 5974},
    {5976, 5976}, {5980, 5980}, {5983, 5983}, {5987, 5987}, {5990, 5990}, {5993, 5993},
    {6002, 6002}, {6006, 6006}, {6008, 6008}, {6012, 6012}, {6015, 6015}, {6019, 6019},
    {6171, 6171}, {6173, 6173}, {6177, 6177}, {6180, 6180}, {6186, 6186}, {6193, 6193},
    {6196, 6196}, {6200, 6200}, {6218, 6221}};
constexpr CTextRange kPersonSad[] = {
    {5927, 5927}, {5930, 5930}, {5932, 5933}, {5935, 5936}, {5939, 5939}, {5941, 5941},
    {5945, 5945}, {5947, 5947}, {5950, 5950}, {5954, 5954}, {5959, 5959}, {5962, 5962},
    {5964, 5965}, {5967, 5968}, {5971, 5971}, {5973, 5973}, {5977, 5977}, {5979, 5979},
    {5982, 5982}, {5986, 5986}, {5991, 5991}, {5994, 5994}, {5996, 5997}, {5999, 6000},
    {6003, 6003}, {6005, 6005}, {6009, 6009}, {6011, 6011}, {6014, 6014}, {6018, 6018},
    {6170, 6170}, {6174, 6174}, {6176, 6176}, {6181, 6181}, {6183, 6184}, {6187, 6187},
    {6189, 6190}, {6192, 6192}, {6197, 6197}, {6199, 6199}, {6214, 6217}};
// The nation-bound texts: shown only to a speaker of the local army's nation.
constexpr CTextRange kPersonNation = {6273, 6283};

// Both ends of a range count as inside, so {5952, 5953} matches 5952 and 5953. Taking the array by
// reference lets N be deduced, so the loop covers a whole table of any length.
template <size_t N>
bool InRanges(const CTextRange (&ranges)[N], int32_t n) {
  for (const CTextRange& r : ranges)
    if (n >= r.nFirst && n <= r.nLast) return true;
  return false;
}

// The person's portrait of the size ("Medium" or "Mini"); the default portrait when the stored
// name is too short to carry an extension.
std::string PortraitOfSize(CPerson* pPerson, const char* pszSize) {
  const char* pszName = pPerson ? pPerson->GetPortraitFileName() : nullptr;
  if (!pszName || std::strlen(pszName) <= 4)
    return std::string(FILE_AddVariantFolder("Images\\cmn\\portraits\\cmn_icon_Portrait0")) + pszSize + ".bmp";
  std::string s(pszName);
  // Drops the last four characters, the extension with its dot, so that the size lands before it:
  // "abc.bmp" with "Mini" becomes "abcMini.bmp".
  s.resize(s.size() - 4);
  return s + pszSize + ".bmp";
}

std::string DefaultMediumPortrait() {
  return FILE_AddVariantFolder("Images\\cmn\\portraits\\cmn_icon_Portrait0Medium.bmp");
}

std::string TalkBubbleImage() { return FILE_AddVariantFolder("Images\\bttl\\interface\\bttl_dlg_popup_talk_bubble.bmp"); }
}  // namespace

// Special ids are settled first and the table is searched last. The person id returns with nText
// still -1, since its text comes with the message. Ids that are in range but match nothing, such
// as 0 or 35, give POPUP_KIND_NONE, which DisplayPopup drops without the log line it writes for
// invalid ids.
int CDDModeBattle3D::GetPopupText(int32_t nPopupId, int32_t& nText, const char*& pszEmotion) {
  nText = -1;
  pszEmotion = "";
  if (nPopupId == kPopupPerson) return POPUP_KIND_PERSON;
  if (nPopupId == 37 || nPopupId == 43 || nPopupId == 47 || nPopupId < 0 || nPopupId > 78) return POPUP_KIND_INVALID;
  if (nPopupId == 9) {
    nText = GAME_IsIrda() ? 5363 : 7778;
    return POPUP_KIND_TEXT;
  }
  if (nPopupId >= 53 && nPopupId <= 60) {
    // Runs from 6539 for id 53 to 6546 for id 60.
    nText = nPopupId + 6486;
    pszEmotion = "Normal";
    return POPUP_KIND_TEXT;
  }
  for (const CPopupText& t : kPopupTexts)
    if (t.nId == nPopupId) {
      nText = t.nText;
      pszEmotion = t.pszEmotion;
      return POPUP_KIND_TEXT;
    }
  return POPUP_KIND_NONE;
}

uint32_t CDDModeBattle3D::GetPopupDisplayTime(int32_t nPopupId) {
  if (nPopupId == kPopupPerson) return 2000;
  if (nPopupId >= 53 && nPopupId <= 60) return 3500;
  if (nPopupId >= 61 && nPopupId <= 76) return 4500;
  return 7000;
}

// Null means that the text is in none of the three tables, and ShowPersonPopup uses that as its
// test for an unknown text. The nation-bound texts are in none of them either, so they have to be
// recognised before this is called.
const char* CDDModeBattle3D::GetPersonPopupEmotion(int32_t nText) {
  if (InRanges(kPersonNormal, nText)) return "Normal";
  if (InRanges(kPersonExcite, nText)) return "Excite";
  if (InRanges(kPersonSad, nText)) return "Sad";
  return nullptr;
}

int32_t CDDModeBattle3D::GetPersonPopupTextWithoutSpeaker(int32_t nText) {
  // Folds 64 texts onto the 32 from 5989 to 6020: 5925 and 5957 both give 5989, and 5988 gives
  // 6020. Texts already in that block are kept, and -1 tells the caller to show nothing.
  if (nText >= 5925 && nText <= 5988) return 5989 + (nText - 5925) % 32;
  if (nText >= 5989 && nText <= 6020) return nText;
  return -1;
}

// Takes at most one message per call. While a dialog is open it returns before collecting, so
// messages wait in their armies until then. True means that a message was used up, even if
// DisplayPopup chose to show nothing for it.
bool CDDModeBattle3D::ShowNextPopup() {
  if (m_pCurrentDialog || !m_pBattlefield) return false;
  for (CArmy* a : m_pBattlefield->m_Armies.m_lstArmies)
    if (a) m_listPopupMsgs.AddAll(a->m_listPopupMsgs);
  auto& msgs = m_listPopupMsgs.m_lstMsgs;
  for (auto it = msgs.begin(); it != msgs.end(); ++it) {
    CPopupMsgDataSet* pMsg = *it;
    // m_nParam1 is the first battle frame at which the message may show. One that is not due stays
    // in the list and does not hold back due messages behind it.
    if (!pMsg || pMsg->m_nParam1 > g_nBattleFrameCounter) continue;
    DisplayPopup(*pMsg);
    // Removed only after DisplayPopup has read it. The erase invalidates the iterator, so the loop
    // has to end here.
    msgs.erase(it);
    if (m_nPendingEndPopups > 0) --m_nPendingEndPopups;
    return true;
  }
  return false;
}

// Compares person pointers, not ids, and returns the first match in army and slot order. Null
// comes back for a null general, without a battlefield, or when he leads none of the divisions
// searched.
CDivision* CDDModeBattle3D::FindDivisionOfGeneral(const CPerson* pGeneral) const {
  if (!pGeneral || !m_pBattlefield) return nullptr;
  for (CArmy* a : m_pBattlefield->m_Armies.m_lstArmies)
    for (int n = 0; a && n < BATTLE_DIVISION_SLOTS; ++n)
      if (CDivision* d = a->FindDivision(n, false))
        if (d->m_pGeneral == pGeneral) return d;
  return nullptr;
}

// The bubble opens on the left only for a general whose army is in the enemy relation to the local
// one. A speaker without a division gets either the plain dialog with his mini portrait or, when
// bMiniWhenAbsent is false, the default medium portrait on the right.
CDlgBttlArmyPopupMsg* CDDModeBattle3D::NewSpeakerBubble(CPerson* pSpeaker, bool bMiniWhenAbsent) {
  CDivision* d = FindDivisionOfGeneral(pSpeaker);
  if (!d && bMiniWhenAbsent) {
    auto* pPlain = new CDlgBttlArmyPopupMsg();
    pPlain->SetPortrait(PortraitOfSize(pSpeaker, "Mini").c_str());
    // This dialog is made without A and B points, so fixed distances are taken from C instead: a C
    // of (800, 600) puts the text at (50, 110).
    pPlain->m_anOwnerData[2] = m_ptPopupRightC.m_nX - 750;
    pPlain->m_anOwnerData[3] = m_ptPopupRightC.m_nY - 490;
    return pPlain;
  }
  CArmy* pLocal = GetLocalArmy();
  const bool bLeft = d && pLocal && pLocal->GetRelation(d->m_nArmyID) == kEnemyRelation;
  // Kept in a named string so that c_str() stays valid for the call below; a temporary would be
  // gone after this statement.
  const std::string strPortrait = d ? PortraitOfSize(pSpeaker, "Medium") : DefaultMediumPortrait();
  return NewTalkBubble(strPortrait.c_str(), bLeft);
}

CDlgBttlArmyPopupMsg* CDDModeBattle3D::NewTalkBubble(const char* pszPortrait, bool bLeft) {
  const CPoint2i A = bLeft ? m_ptPopupLeftA : m_ptPopupRightA;
  const CPoint2i B = bLeft ? m_ptPopupLeftB : m_ptPopupRightB;
  const CPoint2i C = bLeft ? m_ptPopupLeftC : m_ptPopupRightC;
  const std::string strBubble = TalkBubbleImage();
  auto* pDialog = new CDlgBttlArmyPopupMsg(pszPortrait, strBubble.c_str(), A, B);
  LogMessage(LOG_ERROR, "talk bubble portrait: %s\n", pszPortrait);
  // The text point is stored relative to A: with A at (100, 50) and C at (180, 70) it becomes (80,
  // 20).
  pDialog->m_anOwnerData[2] = C.m_nX - A.m_nX;
  pDialog->m_anOwnerData[3] = C.m_nY - A.m_nY;
  return pDialog;
}

// Needs a non-null dialog. nText is the text drawn, while nValue and nPopupId are merely stored on
// the dialog; for a person message without a speaker, nText and nValue can differ.
void CDDModeBattle3D::QueueTalkBubble(CDlgBttlArmyPopupMsg* pDialog, int32_t nText, int32_t nValue,
                                      int32_t nPopupId, uint32_t dwDisplayTime) {
  pDialog->m_nType = BATTLE_DLG_TYPE_PICTURE;
  pDialog->m_nID = BATTLE_DLG_TALK_BUBBLE;
  pDialog->m_bBlocking = false;
  pDialog->m_nTextIndex = nText;
  pDialog->m_nOwnerValue = nValue;
  pDialog->m_anOwnerData[0] = static_cast<int32_t>(dwDisplayTime);
  pDialog->m_anOwnerData[1] = nPopupId;
  // A click on the bubble closes it; every other message goes on to the battle, which keeps
  // taking orders while its messages show.
  pDialog->m_bCloseOnClick = true;
  pDialog->m_bCloseOnClickInside = true;
  pDialog->m_bCloseOnRightClick = false;
  pDialog->m_bClicksInsideOnly = true;
  // Without a text manager or a matching block the caption is empty, but the bubble is still
  // queued.
  const CTextBlock* pSource = g_pLocalTextManager ? g_pLocalTextManager->GetTextBlock(nText) : nullptr;
  const CPoint2i ptText(pDialog->m_anOwnerData[2], pDialog->m_anOwnerData[3]);
  if (CTextBlock* pText = pDialog->NewTextBlock(kBubbleTextID, kBubbleFont, pSource ? pSource->GetText() : u"", ptText)) {
    pText->m_nZ = 32767;
    pText->m_nWidth = 580;
    pText->m_nHeight = 68;
  }
  LogMessage(LOG_ERROR, "talk bubble: text %d at (%d, %d)\n", nText, pDialog->m_rect.m_nLeft, pDialog->m_rect.m_nTop);
  // Comes last so that the dialog is complete when the queue receives it.
  QueueDialog(pDialog);
}

void CDDModeBattle3D::DisplayPopup(const CPopupMsgDataSet& msg) {
  int32_t nText = -1;
  const char* pszEmotion = "";
  const int nKind = GetPopupText(msg.m_nMsgID, nText, pszEmotion);
  if (nKind == POPUP_KIND_INVALID) {
    LogMessage(LOG_ERROR, "CDDModeBattle3D::DisplayPopup - invalid popupid received: (messageid:%d)\n", msg.m_nMsgID);
    return;
  }
  if (nKind == POPUP_KIND_PERSON) {
    ShowPersonPopup(msg);
    return;
  }
  if (nKind != POPUP_KIND_TEXT) return;
  // The cast is unchecked, so a message of this kind must carry a CPerson or null in m_pData.
  auto* pSpeaker = static_cast<CPerson*>(msg.m_pData);
  // A dead speaker is handled like a missing one, and the bubble falls back to a stock portrait.
  const bool bLive = pSpeaker && pSpeaker->m_bAlive;
  CDlgBttlArmyPopupMsg* pDialog = nullptr;
  if (GAME_IsIrda()) {
    pDialog = NewIrdaBubble(bLive ? pSpeaker : nullptr, nText, pszEmotion);
  } else {
    const EGameVariant v = GAME_GetVariant();
    // A guest speaks from the right at once in Brask and Ozul.
    if (bLive && (v == EGameVariant::Brask || v == EGameVariant::Ozul) &&
        (pSpeaker->m_dwStatusFlags & PERSON_STATUS_GUEST))
      pDialog = NewTalkBubble(PortraitOfSize(pSpeaker, "Medium").c_str(), false);
    else if (bLive)
      pDialog = NewSpeakerBubble(pSpeaker, false);
    else
      pDialog = NewTalkBubble(DefaultMediumPortrait().c_str(), false);
  }
  QueueTalkBubble(pDialog, nText, msg.m_nValue, msg.m_nMsgID, GetPopupDisplayTime(msg.m_nMsgID));
}

// Ties the bubble to the speaker's portrait on the panel, the scene sprite numbered 150 plus his
// division slot in the local army, so 153 for slot 3. A null speaker, a general of another army or
// a missing sprite leads to the plain dialog instead.
CDlgBttlArmyPopupMsg* CDDModeBattle3D::NewIrdaBubble(CPerson* pSpeaker, int32_t nText, const char* pszEmotion) {
  CArmy* pLocal = GetLocalArmy();
  CDDSprite* pPanel = nullptr;
  if (pSpeaker && pLocal && m_pScene)
    for (int n = 0; n < BATTLE_DIVISION_SLOTS && !pPanel; ++n)
      if (CDivision* d = pLocal->FindDivision(n, false))
        if (d->m_pGeneral == pSpeaker) pPanel = m_pScene->GetSprite(150 + n);
  if (!pPanel) {
    auto* pPlain = new CDlgBttlArmyPopupMsg();
    // Both temporary strings live until the end of this statement, so the pointer is valid
    // throughout the SetPortrait call.
    pPlain->SetPortrait(pSpeaker ? PortraitOfSize(pSpeaker, "Mini").c_str()
                                 : FILE_AddVariantFolder("images\\cmn\\portraits\\cmn_icon_Portrait_Generic_CaptainMini.bmp").c_str());
    pPlain->m_anOwnerData[2] = m_ptPopupRightC.m_nX - 750;
    pPlain->m_anOwnerData[3] = m_ptPopupRightC.m_nY - 490;
    return pPlain;
  }
  const int x = pPanel->m_nX;
  // A portrait at x = 300 opens to the right with A at (358, 585) and B at (285, 553); one at x =
  // 700 opens to the left with A at (485, 585).
  const bool bRight = x < kIrdaLeftOpeningX;
  const CPoint2i A(bRight ? x + 58 : x - 215, 585);
  const CPoint2i B(x - 15, 553);
  const std::string strBubble = std::string("images\\bttl\\interface\\bttl_icon_IfcEmotion") +
                                (bRight ? "RightTalkBubble" : "LeftTalkBubble") + pszEmotion + ".bmp";
  const std::string strIcon = std::string("images\\bttl\\interface\\bttl_icon_IfcEmotion") + pszEmotion + ".bmp";
  // The portrait goes back to the panel when the bubble closes, except after a division left.
  const bool bShowOwner = nText != 5346 && nText != 5349;
  auto* pDialog = new CDlgBttlArmyPopupMsg(pSpeaker, pPanel, strBubble.c_str(), strIcon.c_str(), A, B, false, bShowOwner);
  // As A was itself derived from x, the offset does not depend on the portrait: 37 when opening
  // right, 17 when opening left, and 25 down in both cases.
  pDialog->m_anOwnerData[2] = bRight ? x - A.m_nX + 95 : x - A.m_nX - 198;
  pDialog->m_anOwnerData[3] = 610 - A.m_nY;
  return pDialog;
}

void CDDModeBattle3D::ShowPersonPopup(const CPopupMsgDataSet& msg) {
  if (GAME_IsIrda()) return;
  int32_t nText = msg.m_nValue;
  if (nText < 0) return;
  auto* pSpeaker = static_cast<CPerson*>(msg.m_pData);
  CArmy* pLocal = GetLocalArmy();
  if (nText >= kPersonNation.nFirst && nText <= kPersonNation.nLast) {
    // Here the speaker's nation is needed even if he is dead, so a null speaker ends the matter.
    if (!pSpeaker || !pLocal || pSpeaker->m_nNationID != pLocal->m_nNationID) return;
  } else if (!GetPersonPopupEmotion(nText)) {
    return;
  }
  CDlgBttlArmyPopupMsg* pDialog = nullptr;
  if (pSpeaker && pSpeaker->m_bAlive) {
    pDialog = NewSpeakerBubble(pSpeaker, true);
  } else {
    // Texts outside 5925 to 6020, the nation-bound ones included, have no form without a speaker
    // and are dropped here.
    nText = GetPersonPopupTextWithoutSpeaker(nText);
    if (nText < 0) return;
    pDialog = NewTalkBubble(DefaultMediumPortrait().c_str(), false);
  }
  // The value stored is the text first asked for, even if another is drawn: 5930 without a speaker
  // shows 5994. The dialog gets -1 as its pop-up id, so the display time is looked up with
  // kPopupPerson.
  QueueTalkBubble(pDialog, nText, msg.m_nValue, -1, GetPopupDisplayTime(kPopupPerson));
}
