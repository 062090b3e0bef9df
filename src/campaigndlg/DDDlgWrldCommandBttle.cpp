/*
 * Chooses the look of the question and leaves the rest to the confirm dialog: a castle pointer
 * selects the castle background, a null one the field background. The army lists start empty here
 * and are filled by the derived class.
 */
#include "campaigndlg/DDDlgWrldCommandBttle.h"

#include <string>

#include "shell/FileDefs.h"

namespace {
constexpr int32_t kOkButtonFile = 215;
constexpr int32_t kCancelButtonFile = 216;
}  // namespace

// The file names are temporaries that live until the base constructor returns, so their pointers
// are good for that call alone.
CDDDlgWrldCommandBttle::CDDDlgWrldCommandBttle(CPoint2i ptPosition, CNation* /*pPlayerNation*/,
                                               CWorldArmyList* /*pFirst*/, CWorldArmyList* /*pSecond*/,
                                               int32_t nTextIndex, CCastle* pCastle,
                                               int32_t /*nDefendingGeneralID*/, uint32_t dwButtonFlags,
                                               bool bRollover)
    : CDDDlgConfirm(ptPosition,
                    FILE_GetFileName(pCastle ? COMMAND_BATTLE_CASTLE_BACKGROUND
                                             : COMMAND_BATTLE_FIELD_BACKGROUND).c_str(),
                    FILE_GetFileName(kOkButtonFile).c_str(),
                    FILE_GetFileName(kCancelButtonFile).c_str(), CPoint2i(65, 27),
                    CPoint2i(333, 298), CPoint2i(433, 298), nTextIndex, -1, -1, -1, -1, dwButtonFlags,
                    bRollover) {}

CDDDlgWrldCommandBttle::~CDDDlgWrldCommandBttle() {
  // Both lists only reference armies, so the dialog gives up its entries here and does not own
  // what they point to.
  m_listFirstArmies.Clear(false);
  m_listSecondArmies.Clear(false);
}
