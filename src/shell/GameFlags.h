// The two game-flags words that select the product variant and its feature switches, and the
// two build switches. The program entry sets both words first thing; tests set them to run the
// other variants' branches.
#pragma once

#include <cstdint>

#include "engine2d/scene/GameFlagsWords.h"  // the two words and the variant bits

// Constants of the build. They are plain variables only so that tests can run the other
// renderer's and the other world map's branches; the program never changes them.
extern bool g_bBuildOpenGL;
extern bool g_bBuildClassicWorldMap;

// Bits of g_dwGameFlags.
constexpr uint32_t GAMEFLAG_DEPLOY_STATE = 0x1 | 0x2;    // run-time: deployment in progress
constexpr uint32_t GAMEFLAG_CAMPAIGN_TYPE = 0x4 | 0x8;   // run-time: 0x8 type 1, 0x4 type 3
constexpr uint32_t GAMEFLAG_NATIONAL_TREASURY = 0x4000;  // gold is held by the nation
constexpr uint32_t GAMEFLAG_UNIT_PATHS = 0x40000;        // units plan their moves along paths
constexpr uint32_t GAMEFLAG_GUEST_RULES = 0x1000000;     // guest characters may lead troops

// Bits of g_dwGameFlags2 whose readers give them a clear meaning.
constexpr uint32_t GAMEFLAG2_PERSON_REWARD_STAR = 0x1;    // person rows show the gold reward star
constexpr uint32_t GAMEFLAG2_PERSON_JOB_ICON = 0x2;       // person rows show the job-type icon
constexpr uint32_t GAMEFLAG2_PERSON_FAMILY_ICON = 0x4;    // person rows show the family-status icon
constexpr uint32_t GAMEFLAG2_NAME_KEY_CAMPAIGN_0 = 0x20;  // full-name text keys use campaign 0

// The values this build starts with: each word is ANDed with its mask, then ORed with its bits.
constexpr uint32_t GAMEFLAGS_BUILD_KEEP = 0xFF747DF3;
constexpr uint32_t GAMEFLAGS_BUILD_SET = 0x01244000;
constexpr uint32_t GAMEFLAGS2_BUILD_KEEP = 0xFFFFFA6D;
constexpr uint32_t GAMEFLAGS2_BUILD_SET = 0x26D;

// Applies the build's values to both words (the first step of the program entry).
void GAME_SetBuildGameFlags();

// The product variants. Where a variant chooses between code paths the bits are tested in the
// order Pemra, Brask, Ozul, Ulvo, and the first set bit wins; none set is Irda.
enum class EGameVariant { Irda, Ulvo, Brask, Pemra, Ozul };
EGameVariant GAME_GetVariant();
inline bool GAME_IsIrda() { return (g_dwGameFlags & GAMEFLAG_ANY_VARIANT) == 0; }
