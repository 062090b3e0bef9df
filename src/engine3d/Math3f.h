// Shared constants of the 3D engine, all single precision; pi is 4 atan(1) and the others are
// derived from it.
#pragma once

#include <cmath>

inline const float MATH3F_PI = 4.0f * std::atan(1.0f);
inline const float MATH3F_HALF_PI = MATH3F_PI * 0.5f;
inline const float MATH3F_TWO_PI = MATH3F_PI * 2.0f;
inline const float MATH3F_INV_TWO_PI = 1.0f / MATH3F_TWO_PI;
inline const float MATH3F_DEG_TO_RAD = MATH3F_PI / 180.0f;
inline const float MATH3F_RAD_TO_DEG = 180.0f / MATH3F_PI;
// The largest float marks "no result".
inline constexpr float MATH3F_MAX = 3.4028235e38f;
// Lengths at or below this count as zero when a vector is made unit.
inline constexpr float MATH3F_ZERO_LENGTH = 1e-6f;
