// Shared constants of the 3D engine, all single precision; pi is 4 atan(1).
#pragma once

#include <cmath>

inline const float MATH3F_PI = 4.0f * std::atan(1.0f);
inline const float MATH3F_HALF_PI = MATH3F_PI * 0.5f;
inline const float MATH3F_TWO_PI = MATH3F_PI * 2.0f;
// The largest float marks "no result".
inline constexpr float MATH3F_MAX = 3.4028235e38f;
