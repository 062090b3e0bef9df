// The program's debug dump: a text file in the working folder that a subsystem appends its state
// to while a name is set, so that two runs (two peers of a network battle, a replay and the
// battle it recorded) can be compared line by line afterwards.
#pragma once

#include <string>

// Longest name kept; a longer one is cut.
constexpr int DUMP_MAX_NAME = 255;

// The dump's switch, off by default: a dump can run to many megabytes in the working folder (the
// player's data folder), so it is written only when a program turns it on or the environment
// variable DRAVOLEN_DEBUG_DUMP is "1" when the switch is first looked at.
void SetDumpEnabled(bool bEnabled);
bool IsDumpEnabled();

// Names the file the dump writes next; an empty or null name stops the dump. The first write
// after a new name starts the file afresh.
void SetDumpFileName(const char* pszName);
// The name set; empty when no dump is wanted.
const std::string& GetDumpFileName();
// Appends the text to the named file; false when the dump is off, no name is set or the file
// cannot be written
// (logged once per name).
bool AppendToDumpFile(const std::string& strText);
