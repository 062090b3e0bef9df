/*
 * Defines the two shared flag words; both start with all bits clear.
 */
#include "engine2d/scene/GameFlagsWords.h"

uint32_t g_dwGameFlags = 0;
uint32_t g_dwGameFlags2 = 0;
