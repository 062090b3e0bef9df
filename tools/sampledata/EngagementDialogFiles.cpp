#include "sampledata/EngagementDialogFiles.h"

#include <cstdint>
#include <string>

#include "sampledata/DialogFiles.h"
#include "shell/FileDefs.h"

namespace sampledata {

bool WriteEngagementDialogPictures(const std::string& dir, std::string* error) {
  // The report's backgrounds hold both sides' rows (the right column's values end near x 560,
  // the last row at y 248); the result panel lies on them at (25, 70).
  // A variant whose table has no name for an id has no such picture.
  for (int32_t nFileId = 10105; nFileId <= 10108; ++nFileId) {
    const std::string strPath = FILE_GetFileName(nFileId);
    if (!strPath.empty() && !WritePicture(dir, {strPath, 620, 300, 1, 1, false}, error)) return false;
  }
  for (const char* pszPanel : {"images\\wrld\\dlgBattleReport_BattleResults_Info_Winner_Panel.BMP",
                               "images\\wrld\\dlgBattleReport_BattleResults_Info_Lose_Left_Panel.BMP"})
    if (!WritePicture(dir, {FILE_AddVariantFolder(pszPanel), 570, 200, 1, 1, true}, error)) return false;
  // The prompt's castle form (a file of the lettered tables), of the field form's size, and the
  // box behind both sides' panels at (33, 63): wide to 33 from the form's right edge and down past
  // the strength row (149 + 98).
  const std::string strCastle = FILE_GetFileName(3458);
  if (!strCastle.empty() && !WritePicture(dir, {strCastle, 600, 400, 1, 1, false}, error)) return false;
  return WritePicture(dir, {FILE_AddVariantFolder("images\\wrld\\dlgEngageArmy_Panel_Army_Info_box.BMP"), 534, 214,
                            1, 1, false},
                      error);
}

}  // namespace sampledata
