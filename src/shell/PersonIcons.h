// The small icons around a person's portrait: the gold reward star with the number of rewards,
// the job type, the troop type and ability, the family status (ruler, spouse, child, other member
// of the ruling family) and the condition frame of satisfaction and popularity; the cells they
// show, the status line of a person, and the portrait with its icons in a dialog.
#pragma once

#include <cstdint>

#include "foundation/Point2i.h"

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
// The frame of a bar showing what remains of a quantity: frames - 1 for nothing lost.
int GAME_GetFractionFrame(int nLost, int nTotal, int nFrames);
