// What the multiplayer screens accept from outside: a battlefield name (from a host's game
// description, a peer's player data, a set-up handed to the battle) before any path is built from
// it, a typed port, and the player-name file shared by the connect and create-game screens.
#pragma once

#include <cstdint>
#include <string>

// Longest battlefield name the multiplayer screens accept.
constexpr size_t MULTI_BATTLEFIELD_NAME_MAX = 64;
// The port searched and hosted on when none is typed.
constexpr uint32_t MULTI_DEFAULT_PORT = 8080;

// A plain name (1..64 characters: letters, digits, '_', '-', ' '; so no separator, no "..", no
// drive colon) of a battlefield description ("<name>.ted") in the running variant's terrain
// folder.
bool MULTI_IsUsableBattlefieldName(const char* pszName);
// The same test without looking at the disk.
bool MULTI_IsPlainBattlefieldName(const char* pszName);
// A typed port: empty gives 8080; digits up to 65535 give their value; anything else (a text that
// overflows a port number) is refused with false.
bool MULTI_ParsePort(const char16_t* pszPort, uint32_t* pdwPort);
// The player-name file: int32 version 1, then the name in UTF-16 with its terminator. Reading
// gives at most 10 characters, and an empty name for a missing file or another version.
std::u16string MULTI_ReadPlayerName();
bool MULTI_WritePlayerName(const char16_t* pszName);
