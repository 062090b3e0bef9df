#include "sampledata/EngagementDialogFiles.h"

#include <cstdint>
#include <string>

#include "sampledata/DialogFiles.h"
#include "shell/FileDefs.h"

namespace sampledata {

bool WriteEngagementDialogPictures(const std::string& dir, std::string* error) {
  // The report's backgrounds hold the result panel at (25, 70) inside their frame lines (13 from
  // the edge). The panel holds both sides' rows inside its own (10 in): the right column's values
  // end near x 560, the last row, the strength after, at y 248 to 262; the right commander's
  // portrait, 64 wide, stands at x 534. A variant whose table has no name for an id has no such
  // picture.
  for (int32_t nFileId = 10105; nFileId <= 10108; ++nFileId) {
    const std::string strPath = FILE_GetFileName(nFileId);
    if (!strPath.empty() && !WritePicture(dir, {strPath, 640, 310, 1, 1, false}, error)) return false;
  }
  for (const char* pszPanel : {"images\\wrld\\dlgBattleReport_BattleResults_Info_Winner_Panel.BMP",
                               "images\\wrld\\dlgBattleReport_BattleResults_Info_Lose_Left_Panel.BMP"})
    if (!WritePicture(dir, {FILE_AddVariantFolder(pszPanel), 585, 215, 1, 1, true}, error)) return false;
  // The prompt's castle form (a file of the lettered tables), of the field form's width, and the
  // box behind both sides' panels at (33, 63): wide past the right portrait (332 + 200 + 64) and
  // the other side's marshal, down past the strength row (149 + 98), inside the form's frame.
  const std::string strCastle = FILE_GetFileName(3458);
  if (!strCastle.empty() && !WritePicture(dir, {strCastle, kEngagementPanelWidth, 400, 1, 1, false}, error))
    return false;
  return WritePicture(dir, {FILE_AddVariantFolder("images\\wrld\\dlgEngageArmy_Panel_Army_Info_box.BMP"), 580, 214,
                            1, 1, false},
                      error);
}

}  // namespace sampledata
