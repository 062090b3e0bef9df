// The person, nation and castle rules that the campaign's own operations rely on: ages, the
// ruler's post, and moving a person into a castle. They are kept small and in one place so that
// the campaign's passes read the same answers everywhere.
#pragma once

#include <cstdint>

class CCampaignData;
class CCastle;
class CNation;
class CPerson;

// The person's age in the campaign's current year (years since his birth year).
int CAMPAIGN_GetAge(const CPerson& person);
// The age around which the person's death of old age becomes likely.
int CAMPAIGN_GetLifeExpectancy(const CPerson& person);
// From 15 years on.
bool CAMPAIGN_IsAdult(const CPerson& person);
// Younger than 15; with bCountUnborn a person born after the current year counts as a child.
bool CAMPAIGN_IsChild(const CPerson& person, bool bCountUnborn);
// The id of the nation's ruler, -1 without nation or ruler.
int32_t CAMPAIGN_GetRulerID(const CNation* pNation);
// The person becomes the nation's ruler (job flag 16, the ruler's post); null leaves the post
// empty.
void CAMPAIGN_SetRuler(CNation& nation, CPerson* pPerson);
// True while the campaign screen is the current mode.
bool CAMPAIGN_IsScreenCurrent();
// The person's base castle becomes the castle: he leaves the lists of his old castle and joins
// the castle's person list (once).
void CAMPAIGN_RebasePerson(CPerson& person, CCastle& castle);
// The person becomes a general of the castle's reserve: rebased there, without posts, job flag
// 1. Nothing for a person already in that reserve.
void CAMPAIGN_TransferPerson(CCastle& castle, CPerson& person);
