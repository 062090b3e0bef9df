// The program's command line: nothing or "-win" starts at the logo; "-host [port]" opens the
// create-game screen; "-join [address][:port]" the connect screen; "-playersName "name"" names
// the player for either.
#pragma once

class CDDInterModeData;

// The usage text logged with an invalid command line.
extern const char* const GAME_COMMAND_LINE_USAGE;

// Turns the command line into the first mode id and the hand-over record for it (owned by the
// caller). False for an invalid line, which is logged with the usage text; nothing is returned
// then.
bool GAME_ParseCommandLine(const char* pszCmdLine, CDDInterModeData** ppInterModeData,
                           int* pnFirstMode);
