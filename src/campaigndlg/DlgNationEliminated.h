// The notice that a nation has disappeared, beside the nation that took it over: for each the
// name, the ruler's name and portrait and the banner, with the message of how it happened. A
// picture pop-up that closes on a click, Esc or a right click.
#pragma once

#include <cstdint>

#include "dialogs/DDDlgClickableImage.h"

class CNation;
class CPerson;

constexpr int32_t DIALOG_TYPE_NATION_ELIMINATED = 41;

class CDlgNationEliminated : public CDDDlgClickableImage {
 public:
  CDlgNationEliminated(bool bWarningBackground, CNation* pEliminated, CNation* pTakeOver,
                       const char* pszMessageKey);

  CNation* m_pEliminatedNation = nullptr;  // not owned
  CNation* m_pTakeOverNation = nullptr;    // not owned
  bool m_bWarningBackground = false;

 private:
  void InitRulerPortraits();
  void AddPersonStatusIcons(CDDSprite* pPortrait, CPerson* pPerson);
};
