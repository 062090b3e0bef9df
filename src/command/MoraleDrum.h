// The army's morale drum: a few beats per battle, each raising the army's morale by the strength
// of its divisions and its lord's command, announced by the drum sound. A fallen army flag stops
// the local player's drum unless the program-wide drum switch is on.
#pragma once

#include <cstdint>

class CArmy;
class CSoundX;

// Off at start: a fallen flag silences the local player's drum.
extern bool g_bMoraleDrumSwitch;

// Results of CMoraleDrum::Use besides the morale change.
constexpr int MORALE_DRUM_NO_BEAT_LEFT = -1;
constexpr int MORALE_DRUM_FLAG_DOWN = -2;

class CMoraleDrum {
 public:
  CMoraleDrum() = default;
  virtual ~CMoraleDrum() = default;

  // A fresh drum of the army: no beat made, three allowed.
  void Init(CArmy* pArmy);
  // One beat: -1 when no beat is left (three more when the lord's nation has feature bit
  // 0x1000); -2 for the local player's army while one of its flags is down and the drum switch is
  // off; otherwise the morale change (0 with a flag down), applied to the army when it is not
  // negative or the average division value is 1000 or more, with the drum sound. Every beat that
  // returns the change is counted and stamped with the battle frame. A drum without army has no
  // beat left.
  int Use();

  CArmy* m_pArmy = nullptr;  // the owning army
  int32_t m_nUseCount = 0;
  int32_t m_nLastUseFrame = -10000;
  int32_t m_nUseLimit = 0;
  // How a computer army beats it: 1 only while its divisions weaken, 2 twice when they are weak,
  // 0 whenever it is engaged.
  int32_t m_nMode = 0;
  CSoundX* m_pSound = nullptr;  // the game's sound object; not owned; no sound when null
};
