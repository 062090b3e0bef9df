/*
 * Finds an item's picture file by trying the stored path, then the same path behind the variant
 * folder, then the dummy picture.
 */
#include "campaigndlg/SpecialItemPictures.h"

#include "persons/SpecialItem.h"
#include "platform/FileSystem.h"
#include "shell/FileDefs.h"

namespace {

// The size's name before the path's last four characters (its extension).
std::string SpWithSize(const std::string& strPath, const char* pszSize) {
  // With Mini, a.bmp becomes aMini.bmp; a path under four characters gets the size in front.
  const size_t nCut = strPath.size() >= 4 ? strPath.size() - 4 : 0;
  return strPath.substr(0, nCut) + pszSize + strPath.substr(nCut);
}

}  // namespace

std::string GAME_GetSpecialItemPicture(CSpecialItem& item, const char* pszSize) {
  const std::string strFile = SpWithSize(item.GetImageFileName(), pszSize);
  if (plat::FileExists(strFile.c_str())) return strFile;
  const std::string strVariant = FILE_AddVariantFolder(strFile.c_str());
  if (plat::FileExists(strVariant.c_str())) return strVariant;
  return FILE_AddVariantFolder(
      SpWithSize("images\\cmn\\specialitems\\cmn_specialitems_Dummy001.bmp", pszSize).c_str());
}
