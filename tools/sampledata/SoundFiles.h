// Sample sounds of the battle: a short tone at the path of every battle sound file id of the
// Brask table, and the battle music tracks in both qualities.
#pragma once

#include <string>

namespace sampledata {

// The data-file ids of the battle's sound effects.
constexpr int kFirstBattleSoundFileId = 7038;
constexpr int kLastBattleSoundFileId = 7083;
constexpr int kBattleMusicTracks = 9;

// "<variant>sound\bttl\music\bttl_bkgnd_track<t>.wav", or with bLow the "_low_" track.
std::string BattleMusicPath(int nTrack, bool bLow);

// Writes them for the Brask build under `dir`.
bool WriteSoundFiles(const std::string& dir, std::string* error);

}  // namespace sampledata
