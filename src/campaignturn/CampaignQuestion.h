// A question the campaign turn puts to the player, as whoever shows the turn keeps it until he
// answers, his answer, and what the answer's rule has the player shown. The turn makes the
// question, applies the answer (CCampaignTurn::AnswerQuestion) and tells what to show through
// CCampaignTurnHooks::OnAnswerShown; the screen only presents them, and the headless campaign
// answers them by a fixed policy.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>

class CPerson;

enum class ECampaignQuestion : int32_t {
  Event,              // a scripted yes/no question: its key, its group code and (clan) event
  Keyed,              // an event question told apart by its key alone
  PlunderingArmy,     // values: the commander's id
  SpecialPlace,       // two options; values: the army's id, the place's bit
  SpecialBrask,       // the court's four options
  MerchantItem,       // values: the item's id, its price
  Visitor,            // values: the visitor's id, the money the player has for a paying guest
  StoreEnlargement,   // values: the holder's id, the store's kind, the amount, the cost
  CapturedPersonnel,  // three options; values: the castle's id
  NationJoins,        // values: the joining nation's id
  TreatyOffer,        // values: the offering nation, the receiving nation, the envoy, the kind
  MarriageOffer,      // values: the two persons
};

struct SCampaignQuestion {
  ECampaignQuestion eKind = ECampaignQuestion::Event;
  std::string strKey;  // the question's text key
  int32_t nGroup = 0;  // the event group code of an event question
  int32_t nEvent = -1;
  int32_t anValues[4] = {-1, -1, -1, -1};
  int nOptions = 2;  // the choices offered: Yes and No, or the options of a multiple choice
};

struct SCampaignAnswer {
  bool bYes = false;
  int32_t nOption = -1;  // the chosen option of a multiple choice, counted from 1; -1 none chosen
};

// What an answer's rule has the player shown: a picture pop-up of one of the looks below, with
// the text of its key.
struct SAnswerShown {
  enum class ELook : int32_t {
    EventPicture,  // the picture of the file id with the key's text (bGeneralLayout: the
                   // general events' text place); nCastleID names a target castle under it
    PlainText,     // the plain event background with the key's text at (ptText)
    Portrait,      // pPerson's portrait beside the key's text
    Trader,        // a visitor's portrait (strPortrait) and spoken line (strTalkKey) on the
                   // background, the key's text above and anRows value rows under it
    Visitor,       // the visitor's reaction: strTitleKey above, the key spoken by pPerson
    Speaker,       // pPerson speaks the key's text on the variant's plain background
  };
  enum class EWhen : int32_t { Now, Queued, NowOrQueued };
  ELook eLook = ELook::EventPicture;
  EWhen eWhen = EWhen::Now;
  std::string strKey;
  int32_t nPictureFileID = -1;
  bool bGeneralLayout = false;
  int32_t nCastleID = -1;
  size_t nMaxLength = 0;  // the text is cut after this many characters (0: never)
  int32_t nTextX = 50, nTextY = 50;
  CPerson* pPerson = nullptr;
  std::string strPortrait, strBackground, strTalkKey, strTitleKey;
  int nRows = 0;
  int anRows[3] = {0, 0, 0};

  // The plain event background with the key's text at (nX, nY).
  static SAnswerShown PlainText(std::string strText, int nX = 50, int nY = 50,
                                EWhen when = EWhen::Now) {
    SAnswerShown shown;
    shown.eLook = ELook::PlainText;
    shown.eWhen = when;
    shown.strKey = std::move(strText);
    shown.nTextX = nX;
    shown.nTextY = nY;
    return shown;
  }
};

// The question of the kind and key with its values, group code and (clan) event.
inline SCampaignQuestion MakeCampaignQuestion(ECampaignQuestion eKind, std::string strKey,
                                              std::initializer_list<int32_t> values = {},
                                              int32_t nGroup = 0, int32_t nEvent = -1,
                                              int nOptions = 2) {
  SCampaignQuestion q;
  q.eKind = eKind;
  q.strKey = std::move(strKey);
  q.nGroup = nGroup;
  q.nEvent = nEvent;
  q.nOptions = nOptions;
  int i = 0;
  for (int32_t v : values)
    if (i < 4) q.anValues[i++] = v;
  return q;
}
