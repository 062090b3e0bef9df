/*
 * Gives the same answer whatever order type comes in; the argument is ignored.
 */
#include "shell/OrderSounds.h"

int GAME_GetOrderSoundID(int /*nOrderType*/) { return -1; }
