// A person's display name composed from the name texts: the localised-text manager's name maps
// once start-up has attached them, the name lookup file before that.
#pragma once

class CPerson;

// Appends the person's display name for the tag to the buffer of nCapacity characters (which the
// caller passes empty); a longer name is cut to fit. Names that are not found give the text of
// "LOCALTEXT_Irda_UNKNOWN_NAME".
void GAME_GetPersonDisplayName(const char* pszTag, const CPerson* pPerson, char16_t* pBuffer,
                               int nCapacity);
