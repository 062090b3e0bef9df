// The landed 2D screens of a variant, each opened as a person reaches it (the main menu's
// buttons, its keys, a click on a saved slot), run on the stepped platform clock until nothing
// moves any more, composed, saved as a picture when asked and checked.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "shell/GameFlags.h"

class CDDMode;

namespace screens {

class CScreenCheck;
class CShotRenderer;

struct SScreenResult {
  std::string name;                   // "Brask load", ...
  bool shown = false;                 // false: the screen could not be opened here
  std::string why;                    // what kept it from opening
  std::vector<std::string> findings;  // one line each (a screen that never rests has one)
};

const char* VariantName(EGameVariant v);
// Sets the variant bit of the game-flags word (none for Irda); the other flags stay.
void SetVariantFlag(EGameVariant v);
// The variant of the name (any case); false for an unknown name.
bool VariantOfName(const std::string& name, EGameVariant* pVariant);

class CScreenRun {
 public:
  // The renderer is the game's (g_pRenderer); pictures go to the folder when it is not empty.
  CScreenRun(CShotRenderer& renderer, CScreenCheck& check, std::string shotsDir);

  // Every screen of the variant whose name contains the filter (all for an empty filter), but
  // those named in the skip list (whole names, any case). The game-flags word is set to the
  // variant.
  std::vector<SScreenResult> RunVariant(EGameVariant v, const std::string& filter,
                                        const std::vector<std::string>& skipped = {});

  struct SScreen;

 private:
  // The screen, and each further page of a screen of pages ("Brask create game page 2").
  std::vector<SScreenResult> Run(EGameVariant v, const SScreen& screen);
  // The screen at hand composed, saved and checked; `why` says what kept it from opening.
  SScreenResult Compose(const std::string& name, const SScreen& screen, std::unique_ptr<CDDMode>& mode,
                        const std::string& why);

  CShotRenderer& m_renderer;
  CScreenCheck& m_check;
  std::string m_shotsDir;
};

}  // namespace screens
