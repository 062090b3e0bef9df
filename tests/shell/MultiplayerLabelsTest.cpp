/*
 * Compares each label function, which turns a small setting or state number into a text index,
 * with a table written out here. ExpectTable calls the function for a range of inputs and demands
 * the fallback value wherever the table has no entry, so gaps are tested as strictly as entries.
 */
#include <gtest/gtest.h>

#include <map>

#include "shell/MultiplayerLabels.h"

namespace {

// Every value from -3 to 70 against the expected table; values absent from it must give `other`.
void ExpectTable(int32_t (*fn)(int32_t), const std::map<int32_t, int32_t>& table, int32_t other,
                 const char* name) {
  for (int32_t v = -3; v <= 70; ++v) {
    auto it = table.find(v);
    EXPECT_EQ(fn(v), it == table.end() ? other : it->second) << name << "(" << v << ")";
  }
  EXPECT_EQ(fn(INT32_MIN), other) << name;
  EXPECT_EQ(fn(INT32_MAX), other) << name;
}

}  // namespace

TEST(MultiplayerLabelsTest, EveryLabelTable) {
  EXPECT_EQ(GAME_GetNoId(), -1);
  ExpectTable(GAME_GetCreateGameSettingTextId,
              {{0, 5334}, {1, 5335}, {2, 5333}, {3, 5332}, {4, 5434}}, -1, "CreateGameSetting");
  ExpectTable(GAME_GetCreateGameSwitchTextId, {{0, 5781}, {1, 5782}}, -1, "CreateGameSwitch");
  // Unlike its neighbours, this function answers unknown states with a text index, 6558, not -1.
  ExpectTable(GAME_GetConnectGameStateTextId, {{0, 6555}, {1, 6556}, {2, 6557}}, 6558,
              "ConnectGameState");
  ExpectTable(GAME_GetLobbySwitchTextId, {{0, 5783}, {1, 5784}}, -1, "LobbySwitch");
  ExpectTable(GAME_GetLobbySlotStateTextId, {{1, 5785}, {2, 5787}, {3, 5786}}, -1,
              "LobbySlotState");
  // Inputs 25 and 61 share text 6590, while 24 and 26 to 60 between them must give -1.
  ExpectTable(GAME_GetLobbyPlayerChoiceTextId,
              {{0, 8213},  {1, 8214},  {2, 8215},  {3, 8216},  {4, 8217},  {5, 8218},  {6, 8219},
               {7, 8220},  {8, 8221},  {9, 5790},  {10, 6592}, {11, 6591}, {12, 5788}, {13, 8222},
               {14, 6589}, {15, 8223}, {16, 6593}, {17, 8224}, {18, 8225}, {19, 8226}, {20, 8227},
               {21, 8228}, {22, 8229}, {23, 8230}, {25, 6590}, {61, 6590}},
              -1, "LobbyPlayerChoice");
}
