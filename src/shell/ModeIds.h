// Mode ids: each screen of the game is a mode named by a small integer.
#pragma once

enum {
  MODE_QUIT = 0,
  MODE_LOGO = 1,
  MODE_INTRO = 2,
  MODE_BTTL = 3,
  MODE_BTTL3D = 4,
  MODE_TCTC = 5,
  MODE_WRLD = 6,
  MODE_AFBT = 7,
  MODE_CLOAD = 8,
  MODE_DUAL = 9,
  MODE_CREDITS = 10,
  MODE_CMENU = 11,
  MODE_DMENU = 12,
  MODE_MENU = 13,
  MODE_EXIT = 14,
  MODE_CMPGNEND = 15,
  MODE_MCONN = 16,
  MODE_MCREATEGAME = 17,
  MODE_MSETUP = 18,
  MODE_MISSION = 20,
  MODE_EVENT = 21,
  MODE_DEBRIEF = 22,
  MODE_TOURNAMENT = 23,
};

// The name a mode id has in screenshot file names; "UnknownMode" for ids without one.
const char* GAME_GetModeName(int nModeId);
