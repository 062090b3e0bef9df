// The type word shared by actions, orders and stances. One int32 holds either a unit behaviour
// number (0..20, in unit actions) or exactly one order flag; the same word travels from the
// battle screen's order buttons down to the units.
#pragma once

#include <cstdint>

constexpr int32_t ACTION_NONE = -1;

constexpr int32_t ORDER_CHARGE = 1;
constexpr int32_t ORDER_ATTACK = 2;  // as a stance: aggressive
constexpr int32_t ORDER_MOVE = 16;
constexpr int32_t ORDER_REGROUP = 64;
constexpr int32_t ORDER_STAND_GROUND = 128;  // as a stance: hold
constexpr int32_t ORDER_RETREAT = 256;
constexpr int32_t ORDER_DEFENSE = 512;  // as a stance: defensive; an order's reset stance
constexpr int32_t ORDER_FORMATION = 0x10000;
constexpr int32_t ORDER_NEW = 0x20000000;          // stance not chosen yet
constexpr int32_t ORDER_STANCE_ONLY = 0x40000000;  // the order only changes the stance

// Highest unit behaviour number a unit action's type word holds.
constexpr int32_t UNIT_BEHAVIOUR_MAX = 20;
