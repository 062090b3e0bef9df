/*
 * Pins the exact flag words that GAME_SetBuildGameFlags produces and the variant that
 * GAME_GetVariant reads from them. Both work on global words, which the tests overwrite freely;
 * the fixture holds a ScopedGameFlags for each test.
 */
#include <gtest/gtest.h>

#include "shell/GameFlags.h"
#include "support/ScopedGlobals.h"

namespace {

class GameFlagsTest : public ::testing::Test {
 protected:
  ScopedGameFlags m_flags;
};

TEST_F(GameFlagsTest, BuildValuesFromZeroAndFromAllBits) {
  GAME_SetBuildGameFlags();
  EXPECT_EQ(g_dwGameFlags, 0x01244000u);
  EXPECT_EQ(g_dwGameFlags2, 0x26Du);
  EXPECT_EQ(g_dwGameFlags, GAMEFLAG_NATIONAL_TREASURY | GAMEFLAG_UNIT_PATHS | GAMEFLAG_BRASK |
                               GAMEFLAG_GUEST_RULES);
  // Bits outside both masks survive; the cleared ones go, whatever they were before.
  g_dwGameFlags = 0xFFFFFFFFu;
  g_dwGameFlags2 = 0xFFFFFFFFu;
  GAME_SetBuildGameFlags();
  // The cleared bits are 0x008B820C: the seven listed on the next line plus 0x10000.
  EXPECT_EQ(g_dwGameFlags, 0xFF747DF3u);
  EXPECT_EQ(g_dwGameFlags & (0x4u | 0x8u | 0x200u | 0x8000u | 0x20000u | 0x80000u | 0x800000u), 0u);
  // The low twelve bits, 0xA6D, are 0x26D plus 0x800, a bit that is neither set nor cleared.
  EXPECT_EQ(g_dwGameFlags2, 0xFFFFFA6Du);
#ifdef DRAVOLEN_RENDERER_DDRAW
  EXPECT_FALSE(g_bBuildOpenGL);
#else
  EXPECT_TRUE(g_bBuildOpenGL);
#endif
  EXPECT_TRUE(g_bBuildClassicWorldMap);
}

// With two variant bits set, the one named earlier in the title wins: BRASK with OZUL gives Brask.
// Flags that name no variant leave Irda.
TEST_F(GameFlagsTest, VariantOrderPemraBraskOzulUlvo) {
  struct Case {
    uint32_t flags;
    EGameVariant variant;
  } cases[] = {
      {0, EGameVariant::Irda},
      {GAMEFLAG_NATIONAL_TREASURY | GAMEFLAG_GUEST_RULES, EGameVariant::Irda},
      {GAMEFLAG_ULVO, EGameVariant::Ulvo},
      {GAMEFLAG_OZUL | GAMEFLAG_ULVO, EGameVariant::Ozul},
      {GAMEFLAG_BRASK | GAMEFLAG_OZUL, EGameVariant::Brask},
      {GAMEFLAG_PEMRA | GAMEFLAG_BRASK, EGameVariant::Pemra},
  };
  for (const Case& c : cases) {
    g_dwGameFlags = c.flags;
    EXPECT_EQ(GAME_GetVariant(), c.variant) << c.flags;
    EXPECT_EQ(GAME_IsIrda(), c.variant == EGameVariant::Irda);
  }
  EXPECT_EQ(GAMEFLAG_ANY_VARIANT, 0x2700000u);
}

}  // namespace
