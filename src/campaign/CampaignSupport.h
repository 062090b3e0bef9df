// The person and nation rules that the campaign's own operations rely on: the
// ruler's post and the life expectancy. They are kept small and in one place so that
// the campaign's passes read the same answers everywhere.
#pragma once

#include <cstdint>

class CCampaignData;
class CCastle;
class CNation;
class CPerson;

// The age around which the person's death of old age becomes likely.
int CAMPAIGN_GetLifeExpectancy(const CPerson& person);
// The id of the nation's ruler, -1 without nation or ruler.
int32_t CAMPAIGN_GetRulerID(const CNation* pNation);
// The person becomes the nation's ruler (job flag 16, the ruler's post); null leaves the post
// empty.
void CAMPAIGN_SetRuler(CNation& nation, CPerson* pPerson);
// True while the campaign screen is the current mode.
bool CAMPAIGN_IsScreenCurrent();
