// One simulation frame of a 3D battle: the battle mode runs it when a frame is due, and the
// headless battle tool runs it in a loop, so both compute the same battle. Everything that
// changes the simulation happens here, in the battle's order, whatever is drawn.
#pragma once

class CBattlefield;

// The frame, in this order: the battle clock (one hour on every 1200th frame, checked before the
// counter moves), the frame counter, the weather, the terrain-object steps, the projectiles in
// flight, then army AI (every army's frame
// step in list order), division AI, battalion AI and unit AI (the units' close-to-enemy marks,
// then every unit's step).
void BATTLE_ProcessFrame(CBattlefield& battlefield);
