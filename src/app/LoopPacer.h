// When the message loop runs frame steps and draws frames, and how long an idle pass may wait for
// a message instead. Outside the 3D battle and Irda the loop asks for a step on every idle pass
// (GAME_Action keeps its own 34 ms rule) and draws after each step that ran, and otherwise at the
// display's rate. The 3D battle and Irda step on every pass; there a pass (step, drawing,
// presenting) runs once per display period, as a present synchronised with the display would let
// it, instead of as often as the processor allows.
#pragma once
#include <cstdint>

class CLoopPacer {
 public:
  // The display's rate, 60 Hz, in whole milliseconds.
  static constexpr uint32_t kDisplayPeriodMs = 16;
  // GAME_Action's least time between two frame steps of the paced modes.
  static constexpr uint32_t kFrameStepMs = 34;

  // Whether this idle pass runs the frame step. bUnpaced: the 3D battle mode or Irda.
  bool StepDue(bool bUnpaced, uint32_t dwNow) const;
  // Whether the pass draws after the step (bStepped: the step ran).
  bool DrawDue(bool bUnpaced, bool bStepped, uint32_t dwNow) const;
  // A frame was drawn at dwNow.
  void Drawn(uint32_t dwNow);
  // How long a pass that draws nothing may wait for a message: until the next step (34 ms rule,
  // from the last step's time) or the next frame, whichever comes first.
  uint32_t WaitMs(bool bUnpaced, uint32_t dwNow, uint32_t dwLastAction) const;
  bool HasDrawn() const { return m_bDrawn; }

 private:
  uint32_t m_dwLastDraw = 0;
  bool m_bDrawn = false;
};
