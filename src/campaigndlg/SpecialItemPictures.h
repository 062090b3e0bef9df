// Where a special item's pictures are: its stored picture as it stands or behind the variant
// folder (the item's default picture carries the folder already), in a size ("" for the picture
// itself, "Mini" for the small one set before the file's last four characters), and the dummy
// item's picture of that size when neither file exists.
#pragma once

#include <string>

class CSpecialItem;

std::string GAME_GetSpecialItemPicture(CSpecialItem& item, const char* pszSize);
