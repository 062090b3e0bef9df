// Values the army AI writes and compares: its stances and the group and flag bits it leaves in a
// division's order-flags word.
#pragma once

#include <cstdint>

// Army stance (one value at a time).
constexpr uint32_t ARMY_STANCE_NONE = 1;
constexpr uint32_t ARMY_STANCE_ATTACK_ALL = 2;
constexpr uint32_t ARMY_STANCE_ATTACK_CENTRE = 4;
constexpr uint32_t ARMY_STANCE_RESERVED_8 = 8;
constexpr uint32_t ARMY_STANCE_RESERVED_16 = 16;
constexpr uint32_t ARMY_STANCE_RESERVED_32 = 32;
constexpr uint32_t ARMY_STANCE_ATTACK_LEFT = 64;
constexpr uint32_t ARMY_STANCE_ATTACK_RIGHT = 128;
constexpr uint32_t ARMY_STANCE_PRESS_LEFT = 256;
constexpr uint32_t ARMY_STANCE_PRESS_RIGHT = 512;
constexpr uint32_t ARMY_STANCE_DEFEND = 1024;
constexpr uint32_t ARMY_STANCE_RESERVED_2048 = 2048;
constexpr uint32_t ARMY_STANCE_MOP_UP = 4096;
// The stances in which the army actively fights.
constexpr uint32_t ARMY_STANCE_ACTIVE_MASK = 0x3fe;

// How the army decides its stance and what its AI step then runs (the army's decision mode).
constexpr int32_t DECISION_MODE_FORMATION_CHANGES = 0;
constexpr int32_t DECISION_MODE_ENEMY_COUNT = 1;
constexpr int32_t DECISION_MODE_FORMATION_PLAN = 2;
constexpr int32_t DECISION_MODE_SIDE_A = 3;
constexpr int32_t DECISION_MODE_VERSUS_SIDE_A = 4;

// A division's order-flags word. The group values are exact values (only DIV_FLAG_RESERVE may be
// added to them): a division with any other bit set belongs to no group.
constexpr uint32_t DIV_FLAG_CHARGING = 0x1;
constexpr uint32_t DIV_FLAG_FREE_HUNT = 8;
constexpr uint32_t DIV_GROUP_LEFT = 32;
constexpr uint32_t DIV_GROUP_RIGHT = 64;
constexpr uint32_t DIV_GROUP_CENTRE = 128;
constexpr uint32_t DIV_FLAG_HELD_BACK = 256;
constexpr uint32_t DIV_FLAG_WEAK = 512;
constexpr uint32_t DIV_FLAG_EXTRA = 0x800;
constexpr uint32_t DIV_FLAG_RESERVE = 0x1000;
constexpr uint32_t DIV_FLAG_HOLD = 0x4000;
constexpr uint32_t DIV_FLAG_STANDBY = 0x1;
