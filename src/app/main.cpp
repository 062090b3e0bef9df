// Program entry: "dravolen -win" plays in a window, "dravolen" full screen.
#include "app/GameMain.h"

int main(int argc, char** argv) { return GAME_Main(argc, argv); }
