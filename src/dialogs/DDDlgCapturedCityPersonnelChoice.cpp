/*
 * The constructor does all the work: the base class lays out the background and the options, then
 * the person, the panels and the question are added on top. Only the pointer to the person is
 * kept, so that the opener can read it afterwards.
 */
#include "dialogs/DDDlgCapturedCityPersonnelChoice.h"

#include <string>

#include "dialogs/DialogParts.h"
#include "persons/Person.h"
#include "persons/PersonIcons.h"
#include "shell/FileDefs.h"

namespace {

std::string InVariant(const char* pszPath) { return FILE_AddVariantFolder(pszPath); }

}  // namespace

CDDDlgCapturedCityPersonnelChoice::CDDDlgCapturedCityPersonnelChoice(
    const char* pszQuestionKey, CPerson* pPerson, const CIntList& listOptionTextIDs,
    bool bRightPanel, CPoint2i ptOptionOrigin, CPoint2i ptOK, bool bLargePortrait, int32_t nStyle)
    : CDDDlgMessageWithOptions(
          CPoint2i(213, 171), "", listOptionTextIDs,
          InVariant("images\\wrld\\dlgEventWithOptions_bkgndEliminationPersonnel.bmp").c_str(),
          ptOptionOrigin, 10, nullptr, 5, ptOK, CPoint2i(-1, -1), true, false, 195,
          CPoint2i(65, 27), nStyle, 0x1800),
      m_pPerson(pPerson) {
  // Set after the base constructor has run, so this type is the one that stands.
  m_nType = DIALOG_TYPE_CAPTURED_CITY_PERSONNEL;
  // The question sits above the large portrait, which starts at y 65, or to the right of the
  // status icons, which start at x 57.
  const CPoint2i ptQuestion = bLargePortrait ? CPoint2i(65, 30) : CPoint2i(164, 40);
  // Without a person the picture is left out, but the panels and the question still appear.
  if (m_pPerson) {
    if (bLargePortrait) {
      const std::string strPath =
          DLG_PortraitOfSize(m_pPerson->GetPortraitFileName(), "%sMedium.bmp");
      NewSprite3WithText(strPath.c_str(), m_pPerson->GetDisplayName(), 510, 616, 30, 1, 1, 36, 65,
                         -1, false, CPoint2i(-1, -1), true);
    } else {
      GAME_AddPersonStatusIcons(this, m_pPerson, CPoint2i(57, 30), 616, nullptr, 510, 617);
    }
  }
  if (bRightPanel)
    NewSprite3(InVariant("images\\wrld\\dlgEventWithOptions_DialogRight.bmp").c_str(), 518, 518, 1,
               1, 125, 39, 10, true);
  NewSprite3(InVariant("images\\wrld\\dlgKill_ExileEnemyCityGenerals_panel.BMP").c_str(), 520, 520,
             1, 1, 276, 60, 10, true);
  NewTextBlockLike(228, DLG_GetTextBlockByTag(pszQuestionKey), ptQuestion)->m_nZ = 32767;
}
