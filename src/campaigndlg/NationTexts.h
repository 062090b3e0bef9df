// What the campaign dialogs about nations show of a nation the same way: its banner (the flag
// over the background of its colour) and its name, or its ruler's name when the name has no
// localised text.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/geometry/Point2i.h"

class CDDDialog;
class CDDSprite;
class CNation;
class CTextBlock;

// The flag picture of a banner number behind the variant folder; a negative number (a nation
// without a flag) shows flag 62.
std::string CDLG_NationFlagPath(int32_t nFlag);
// The flag background of a colour index behind the variant folder; "" outside 0..17.
std::string CDLG_FlagBackgroundPath(int32_t nColour);
// The nation's banner at the point (relative to the dialog): the background from image set
// nBackSet as sprite nBackSprite at depth z, the flag (a button image set nFlagSet) as sprite
// nFlagSprite at depth z + 1. Image sets the dialog already has are used as they are. Returns
// the flag sprite (null without a nation).
CDDSprite* CDLG_AddNationBanner(CDDDialog& dialog, const CNation* pNation, int32_t nBackSet,
                                int32_t nBackSprite, int32_t nFlagSet, int32_t nFlagSprite,
                                CPoint2i pt, int32_t z);
// The nation's name as a copy of its localised block at the point; when the name has no text
// and bRulerFallback is set, the ruler's display name in font 0 (an empty text otherwise).
CTextBlock* CDLG_AddNationName(CDDDialog& dialog, const CNation* pNation, int32_t nID, CPoint2i pt,
                               bool bRulerFallback);
