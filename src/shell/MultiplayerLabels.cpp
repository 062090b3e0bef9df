/*
 * Turns setting values into text-block indices with stateless switches; the order of the indices
 * need not follow that of the values. Values without a caption give -1, except for the connect
 * screen, whose default is a real caption.
 */
#include "shell/MultiplayerLabels.h"

int32_t GAME_GetNoId() { return -1; }

int32_t GAME_GetCreateGameSettingTextId(int32_t nValue) {
  switch (nValue) {
    case 0:
      return 5334;
    case 1:
      return 5335;
    case 2:
      return 5333;
    case 3:
      return 5332;
    case 4:
      return 5434;
    default:
      return -1;
  }
}

int32_t GAME_GetCreateGameSwitchTextId(int32_t nValue) {
  switch (nValue) {
    case 0:
      return 5781;
    case 1:
      return 5782;
    default:
      return -1;
  }
}

int32_t GAME_GetConnectGameStateTextId(int32_t nValue) {
  switch (nValue) {
    case 0:
      return 6555;
    case 1:
      return 6556;
    case 2:
      return 6557;
    default:
      return 6558;
  }
}

int32_t GAME_GetLobbySwitchTextId(int32_t nValue) {
  switch (nValue) {
    case 0:
      return 5783;
    case 1:
      return 5784;
    default:
      return -1;
  }
}

// States 2 and 3 take their indices in crossed order, so no plain offset can replace the switch.
int32_t GAME_GetLobbySlotStateTextId(int32_t nValue) {
  switch (nValue) {
    case 1:
      return 5785;
    case 2:
      return 5787;
    case 3:
      return 5786;
    default:
      return -1;
  }
}

int32_t GAME_GetLobbyPlayerChoiceTextId(int32_t nValue) {
  // 0 to 8 give 8213 to 8221 and 17 to 23 give 8224 to 8230; 8222 and 8223 between them belong to
  // 13 and 15 in the switch.
  if (nValue >= 0 && nValue <= 8) return nValue + 8213;
  if (nValue >= 17 && nValue <= 23) return nValue + 8207;
  switch (nValue) {
    case 9:
      return 5790;
    case 10:
      return 6592;
    case 11:
      return 6591;
    case 12:
      return 5788;
    case 13:
      return 8222;
    case 14:
      return 6589;
    case 15:
      return 8223;
    case 16:
      return 6593;
    case 25:
    case 61:
      return 6590;
    default:
      return -1;
  }
}
