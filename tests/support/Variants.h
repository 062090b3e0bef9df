// The game's variants for tests: tables over all of them, their names in messages, and the
// game-flags word set to one of them.
#pragma once

#include "shell/GameFlags.h"

inline const EGameVariant kAllVariants[] = {EGameVariant::Irda, EGameVariant::Ulvo,
                                            EGameVariant::Brask, EGameVariant::Pemra,
                                            EGameVariant::Ozul};

inline const char* VariantName(EGameVariant v) {
  switch (v) {
    case EGameVariant::Irda:
      return "Irda";
    case EGameVariant::Ulvo:
      return "Ulvo";
    case EGameVariant::Brask:
      return "Brask";
    case EGameVariant::Pemra:
      return "Pemra";
    case EGameVariant::Ozul:
      return "Ozul";
  }
  return "?";
}

// Only the variant bit of the variant (none for Irda); the other flags stay.
inline void SetVariantFlag(EGameVariant v) {
  g_dwGameFlags &= ~GAMEFLAG_ANY_VARIANT;
  switch (v) {
    case EGameVariant::Irda:
      break;
    case EGameVariant::Ulvo:
      g_dwGameFlags |= GAMEFLAG_ULVO;
      break;
    case EGameVariant::Brask:
      g_dwGameFlags |= GAMEFLAG_BRASK;
      break;
    case EGameVariant::Pemra:
      g_dwGameFlags |= GAMEFLAG_PEMRA;
      break;
    case EGameVariant::Ozul:
      g_dwGameFlags |= GAMEFLAG_OZUL;
      break;
  }
}
