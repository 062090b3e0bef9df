// The mode factory: turns a mode id and the running variant into a mode, and replaces the current
// mode with the next one.
#pragma once
#include "platform/WinTypes.h"

class CDDInterModeData;
class CDDMode;

// The class a mode id has in the running variant: null for an invalid id (0, 3, 19, negative,
// above 23), "" for an id without a class in this variant, else the class name.
const char* GAME_GetModeClassName(int nModeId);

// Creates the mode of the id, hands it the record (owned by the mode from then on), makes it
// current and returns its Init. The mode lock (g_csCurrentMode) is held while the mode is
// created and made current, not during Init: network callbacks reach the new mode meanwhile. An
// invalid id, or one whose class the game does not have yet, shows "Invalid Mode specified"; an id
// without a class in the variant creates nothing silently. Without a mode the record is deleted and
// the result is 0.
HRESULT GAME_InitMode(int nNewMode, CDDInterModeData* pInterModeData);

// Deletes the current mode and creates the next one with the record the old mode left; network
// callbacks wait meanwhile (g_csCurrentMode). The new mode's Init runs after, as in
// GAME_InitMode.
HRESULT GAME_ChangeModes(int nNextMode);

// Makes the pause menu of the running variant known to every mode (CDDMode::OpenEscMenu).
void GAME_RegisterEscMenu();

// Test hook: when set, it is asked first to create the mode of a valid id (the class name as
// GAME_GetModeClassName gives it). A mode it creates owns the record; null leaves the record to
// the factory, which deletes it.
using ModeCreator = CDDMode* (*)(int nModeId, const char* pszClassName, CDDInterModeData* pRecord);
void GAME_SetModeCreatorForTests(ModeCreator pfnCreator);
