/*
 * Holds the sub-campaign's fixed data and the lookups over it. The stage table is the base:
 * callers pass the campaign's stage word to a lookup and get back a pointer into that table, or
 * null. The lookups differ in how they treat a word with several flags, so the choice between them
 * matters. Neighbours come from a separate link table keyed by territory. The accessors at the end
 * name single slots of the campaign's and the nation's stored data and return references, so
 * assigning through them changes the record itself.
 */
#include "campaignturn/Wrld2Stages.h"

#include <map>

#include "campaign/CampaignData.h"
#include "nations/Nation.h"

// Built on the first call and kept until the program ends, which is why the lookups may hand out
// pointers to its entries. The order of the rows is part of the contract: the first-stage lookup
// returns the earliest row that matches.
const std::vector<SWrld2Stage>& Wrld2StageTable() {
  static const std::vector<SWrld2Stage> kStages = {
      {WRLD2_STAGE_1, "images\\wrld2\\brask_wrld_bkgnd_lvl1.jpg", {1, 2, 3, 4, 38, 39, 40, 41}, {46, 47, 48}, 12, 9,
       "LOCALTEXT_Brask_WRLD2_SUB_CAMPAIGN_START_1", "LOCALTEXT_Brask_WRLD2_SUB_CAMPAIGN_END_1",
       "images\\wrld2\\event\\Events_campaign_start_1.BMP", {1, 2, 3, 4, 38, 39, 40, 41},
       {{1, 1572, 647, 476}, {2, 1573, 425, 367}, {3, 1574, 269, 149}, {4, 1575, 432, 185},
        {38, 1589, 511, 439}, {39, 1590, 314, 344}, {40, 1591, 276, 226}, {41, 1592, 424, 239}}},
      {WRLD2_STAGE_2, "images\\wrld2\\brask_wrld_bkgnd_lvl2.jpg", {2, 3, 5, 6, 7, 40, 42, 58}, {46, 47, 48}, 11, 23,
       "LOCALTEXT_Brask_WRLD2_SUB_CAMPAIGN_START_2", "LOCALTEXT_Brask_WRLD2_SUB_CAMPAIGN_END_2",
       "images\\wrld2\\event\\Events_campaign_start_2.BMP", {2, 3, 5, 6, 40, 42, 58},
       {{2, 1572, 10, 10}, {3, 1572, 420, 307}, {5, 1576, 340, 326}, {6, 1577, 431, 226}, {7, 1578, 282, 151},
        {40, 1593, 20, 20}, {42, 1594, 395, 295}, {58, 1595, 335, 248}}},
      {WRLD2_STAGE_3A, "images\\wrld2\\brask_wrld_bkgnd_lvl3.jpg", {1, 8, 9, 10, 11, 43, 59}, {49, 50, 51}, 12, 17,
       "LOCALTEXT_Brask_WRLD2_SUB_CAMPAIGN_START_3A", "LOCALTEXT_Brask_WRLD2_SUB_CAMPAIGN_END_3A",
       "images\\wrld2\\event\\Events_campaign_start_3a.BMP", {1, 8, 9, 10, 11, 43, 59},
       {{1, 1572, 243, 132}, {8, 1579, 530, 331}, {9, 1580, 391, 438}, {10, 1581, 591, 259},
        {11, 1582, 414, 591}, {43, 1596, 416, 379}, {59, 1597, 510, 184}}},
      {WRLD2_STAGE_3B, "images\\wrld2\\brask_wrld_bkgnd_lvl3.jpg", {1, 8, 9, 10, 11, 43, 59}, {49, 50, 51}, 12, 18,
       "LOCALTEXT_Brask_WRLD2_SUB_CAMPAIGN_START_3B", "LOCALTEXT_Brask_WRLD2_SUB_CAMPAIGN_END_3B",
       "images\\wrld2\\event\\Events_campaign_start_3b.BMP", {1, 9, 11, 43},
       {{1, 1572, 243, 132}, {8, 1579, 530, 331}, {9, 1580, 391, 438}, {10, 1581, 591, 259},
        {11, 1582, 414, 591}, {43, 1596, 416, 379}, {59, 1597, 510, 184}}},
      {WRLD2_STAGE_4, "images\\wrld2\\brask_wrld_bkgnd_lvl4.jpg", {9, 11, 12, 13, 14, 15, 44, 45, 60}, {46, 47, 48},
       17, 22, "LOCALTEXT_Brask_WRLD2_SUB_CAMPAIGN_START_4", "LOCALTEXT_Brask_WRLD2_SUB_CAMPAIGN_END_4",
       "images\\wrld2\\event\\Events_campaign_start_4.BMP", {9, 11, 12, 13, 14, 15, 16, 44, 45, 60},
       {{9, 1572, 790, 415}, {11, 1583, 788, 505}, {12, 1584, 631, 479}, {13, 1585, 446, 465},
        {14, 1586, 290, 490}, {15, 1587, 92, 396}, {44, 1598, 614, 331}, {45, 1600, 497, 512},
        {60, 1599, 233, 412}}},
  };
  return kStages;
}

// Compares the whole value, so it wants exactly one flag: 0x2 finds stage 2, while 0x3 finds
// nothing.
const SWrld2Stage* Wrld2FindStage(uint32_t dwFlag) {
  for (const SWrld2Stage& s : Wrld2StageTable())
    if (s.dwFlag == dwFlag) return &s;
  return nullptr;
}

// Takes a word with several flags and lets the earliest stage win: 0x3 gives stage 1.
const SWrld2Stage* Wrld2FirstStage(uint32_t dwFlags) {
  for (const SWrld2Stage& s : Wrld2StageTable())
    if (dwFlags & s.dwFlag) return &s;
  return nullptr;
}

// Each link is entered in the rows of both its ends, for instance 13 under 60 and 60 under 13. A
// change must touch both rows, or the way would be open in one direction only.
const std::vector<int32_t>& Wrld2Neighbours(int32_t nTerritory) {
  static const std::map<int32_t, std::vector<int32_t>> kLinks = {
      {1, {38, 43, 8}},         {2, {38, 39, 40, 41}},       {3, {39, 40, 42, 5}},  {4, {41}},
      {5, {42, 3}},             {6, {7, 42, 58}},            {7, {6, 58}},          {8, {1, 43, 59, 10}},
      {9, {43, 11, 44, 12}},    {10, {8, 59}},               {11, {9, 44}},         {12, {9, 44}},
      {13, {44, 60}},           {14, {45, 60, 16}},          {15, {45}},            {16, {44, 60, 14}},
      {38, {1, 2}},             {39, {3, 2}},                {40, {2, 3}},          {41, {2, 4}},
      {42, {6, 5, 3, 58}},      {43, {1, 9, 8}},             {44, {9, 12, 13, 60, 11, 16}},
      {45, {60, 14, 15}},       {58, {42, 6, 7}},            {59, {8, 10}},         {60, {44, 45, 13, 14, 16}},
  };
  static const std::vector<int32_t> kNone;
  // An unknown number gets the shared empty list, so the result can be walked without a check.
  const auto it = kLinks.find(nTerritory);
  return it == kLinks.end() ? kNone : it->second;
}

const std::vector<int32_t>& Wrld2StartOwnedTerritories() {
  static const std::vector<int32_t> kNone;
  return kNone;
}

// Lets the later stage win, in contrast to the first-stage lookup: 0x3 gives stage 2. Stages 3A
// and 3B share a rank, and 3A is taken if both flags are set.
const SWrld2Stage* Wrld2ShownStage(uint32_t dwFlags) {
  for (uint32_t f : {WRLD2_STAGE_4, WRLD2_STAGE_3A, WRLD2_STAGE_3B, WRLD2_STAGE_2, WRLD2_STAGE_1})
    if (dwFlags & f) return Wrld2FindStage(f);
  return nullptr;
}

// The slot numbers fix where the state lies in the campaign's data, so changing one would make the
// accessor read another value. Slot 4 of this array serves as the cooldown of the visitors at the
// capitals.
uint32_t& Wrld2StageFlags(CCampaignData& c) { return c.m_aWordsA[0]; }
uint32_t& Wrld2StartPictureFlags(CCampaignData& c) { return c.m_aWordsA[1]; }
uint32_t& Wrld2EventFlags1(CCampaignData& c) { return c.m_aWordsA[2]; }
uint32_t& Wrld2EventFlags2(CCampaignData& c) { return c.m_aWordsA[3]; }
int32_t& Wrld2TurnCounter(CCampaignData& c) { return c.m_aCounters[0]; }
int32_t& Wrld2MerchantPaid(CNation& n) { return n.m_nReserved31; }
