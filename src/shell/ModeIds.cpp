/*
 * Picks a constant string for a mode id in one switch. Ids without a case here, such as MODE_QUIT,
 * MODE_LOGO and MODE_MSETUP, share the default name, so a name cannot always be turned back into
 * its id.
 */
#include "shell/ModeIds.h"

const char* GAME_GetModeName(int nModeId) {
  switch (nModeId) {
    case MODE_INTRO:
      return "intro";
    case MODE_BTTL:
      return "bttl";
    case MODE_BTTL3D:
      return "bttl3D";
    case MODE_TCTC:
      return "tctc";
    case MODE_WRLD:
      return "wrld";
    case MODE_AFBT:
      return "afbt";
    case MODE_CLOAD:
      return "cload";
    case MODE_DUAL:
      return "dual";
    case MODE_CREDITS:
      return "credits";
    case MODE_CMENU:
      return "cmenu";
    case MODE_DMENU:
      return "dmenu";
    case MODE_MENU:
      return "menu";
    case MODE_CMPGNEND:
      return "cmpgnend";
    case MODE_MCONN:
      return "mconn";
    case MODE_MCREATEGAME:
      return "mcreategame";
    case MODE_MISSION:
      return "mission";
    case MODE_EVENT:
      return "event";
    case MODE_DEBRIEF:
      return "debrief";
    default:
      return "UnknownMode";
  }
}
