// The small icons around a person's portrait: the gold reward star with the number of rewards,
// the job type, the troop type and ability, the family status (ruler, spouse, child, other member
// of the ruling family) and the condition frame of satisfaction and popularity; the cells they
// show, the status line of a person, and the portrait with its icons in a dialog.
#pragma once

#include <cstdint>

#include "foundation/geometry/Point2i.h"

class CCampaignData;
class CDDDialog;
class CDDSprite;
class CPerson;

// Column of the job-type icon of a job flag; 14 for a flag that names no job.
int GAME_GetJobIconIndex(uint32_t dwJobFlag);
// (column, row) of the ability icon: column by troop type, row by the skill's band.
CPoint2i GAME_GetAbilityIconCell(int nType, int nValue);
// Column from the satisfaction, row from the popularity (by the rows of the sprite's set: 20 or
// 10; any other count keeps the row).
void GAME_SetPersonConditionFrames(const CPerson* pPerson, CDDSprite* pSprite);
// The localised-text id of the person's status line.
int GAME_GetPersonStatusTextId(const CPerson* pPerson, const CCampaignData* pCampaign);
// The person's place in his ruler's family: 0 the ruler, 1 the ruler's spouse, 2 his child, 3
// another close relative of the same nation; -1 anyone else.
int GAME_GetFamilyStatus(const CPerson* pPerson);
// The frame of a bar showing what remains of a quantity: frames - 1 for nothing lost.
int GAME_GetFractionFrame(int nLost, int nTotal, int nFrames);
// Builds the person's portrait in the dialog (unless the dialog already has the portrait's image
// set or sprite, both of the portrait id) at the position, as a child of the parent when one is
// given, with the short display name as caption, and adds its icons as children: the reward star
// (sprite c), the family status (c + 4 .. c + 7, by the image set shown) and the troop ability
// (c + 2). The image sets b .. b + 7 are loaded on the first call. Returns the portrait sprite.
CDDSprite* GAME_AddPersonStatusIcons(CDDDialog* pDialog, CPerson* pPerson,
                                     const CPoint2i& ptPosition, int32_t nPortraitID,
                                     CDDSprite* pParent, int32_t nImageSetBase,
                                     int32_t nSpriteBase);
