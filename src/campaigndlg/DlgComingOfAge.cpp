/*
 * Chooses the message from the person's relation to the nation's ruler and builds the notice in
 * the constructor. The stamp and message appear in every build; after that the constructor splits
 * into a portrait layout and, for Irda, a layout of titles with values beside them. A null person
 * is accepted and leaves only the parts that need no person.
 */
#include "campaigndlg/DlgComingOfAge.h"

#include <string>

#include "campaign/Castle.h"
#include "dialogs/DialogParts.h"
#include "nations/Nation.h"
#include "persons/Person.h"
#include "persons/PersonIcons.h"
#include "shell/FileDefs.h"
#include "shell/GameFlags.h"
#include "shell/NameLookup.h"

namespace {

constexpr int32_t kAgeMessageID = 100;
constexpr int32_t kAgeStampID = 9;
constexpr int32_t kAgePortraitID = 1;

}  // namespace

// Returns string literals, so the caller may keep the pointer. A null person, or one without a
// nation, gets the generic key.
const char* CDlgComingOfAge::MessageKeyOf(const CPerson* pPerson) {
  const bool bIrda = GAME_IsIrda();
  const CNation* pNation = pPerson ? pPerson->GetNation() : nullptr;
  const int32_t nRuler = pNation ? pNation->GetRulerID(false) : -1;
  // The test for nRuler >= 0 matters because -1 stands for no ruler here; a parent id of -1 would
  // otherwise match it and make the person the ruler's child.
  if (pPerson && nRuler >= 0 && (nRuler == pPerson->m_nFatherID || nRuler == pPerson->m_nMotherID)) {
    if (pPerson->m_bMale)
      return bIrda ? "LOCALTEXT_Irda_COMINGOFAGEDLG_SON" : "LOCALTEXT_STD_WRLD_COMINGOFAGEDLG_SON";
    return bIrda ? "LOCALTEXT_Irda_COMINGOFAGEDLG_DAUGHTER"
                 : "LOCALTEXT_STD_WRLD_COMINGOFAGEDLG_DAUGHTER";
  }
  return bIrda ? "LOCALTEXT_Irda_COMINGOFAGEDLG_GENERIC" : "LOCALTEXT_STD_WRLD_COMINGOFAGEDLG_GENERIC";
}

CDlgComingOfAge::CDlgComingOfAge(CPerson* pPerson)
    : CDDDlgClickableImage(
          FILE_AddVariantFolder("images\\wrld\\dlgEventWithOptions_bkgndGuestComing.bmp").c_str(),
          CPoint2i(213, 171), false) {
  m_bStamp = true;
  m_pPerson = pPerson;
  // Drawn before the builds part ways, so both layouts carry the stamp.
  DLG_AddStampIcon(this, kAgeStampID, kAgeStampID);
  const char* pszKey = MessageKeyOf(pPerson);
  if (!GAME_IsIrda()) {
    NewTextBlockLike(kAgeMessageID, DLG_GetTextBlockByTag(pszKey), CPoint2i(65, 27));
    if (!pPerson) return;
    // Asks for the medium version of the person's portrait file by way of the name pattern.
    const std::string strPortrait =
        DLG_PortraitOfSize(pPerson->GetPortraitFileName(), "%sMedium.bmp");
    NewSprite3WithText(strPortrait.c_str(), pPerson->GetDisplayName(), kAgePortraitID, kAgePortraitID,
                       30, 1, 1, 36, 65, 1, false, CPoint2i(-1, -1), true);
    return;
  }
  // Irda layout: titles 103 and 101 stand at x = 57, and their values 104 and 102 at x = 140 on
  // the same heights.
  NewTextBlockLike(kAgeMessageID, DLG_GetTextBlockByTag(pszKey), CPoint2i(57, 50));
  NewTextBlockLike(103, DLG_GetTextBlockByTag("LOCALTEXT_Irda_COMINGOFAGEDLG_PERSONNAME_TITLE"),
                   CPoint2i(57, 150));
  NewTextBlockLike(101,
                   DLG_GetTextBlockByTag("LOCALTEXT_Irda_COMINGOFAGEDLG_PERSONNAME_CITY_TITLE"),
                   CPoint2i(57, 170));
  // The titles stay without values when there is no person.
  if (!pPerson) return;
  NewTextBlock(104, 0, pPerson->GetDisplayName(), CPoint2i(140, 150));
  const CCastle* pCastle = pPerson->GetBaseCastle();
  NewTextBlockLike(102, pCastle ? DLG_GetTextBlock(GAME_GetCityDisplayName(pCastle->GetName())) : nullptr,
                   CPoint2i(140, 170));
  GAME_AddPersonStatusIcons(this, pPerson, CPoint2i(57, 210), kAgePortraitID, nullptr, 200, 200);
}
