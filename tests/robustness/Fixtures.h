// The good files of the robustness suite that the sample set does not hold, and the checks that
// tell a reader's sound result from a broken one.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CColorConversionDB;
class CMultiPlayerInfo;
class CGraph;
class CMeshList;

namespace robustness {

// What one run of a reader came to: refused, or read; `fault` says what is wrong with the object
// it handed back (or with the run), empty when nothing is.
struct Outcome {
  bool read = false;
  std::string fault;
  static Outcome Refused() { return {false, ""}; }
  static Outcome Read(std::string fault) { return {true, std::move(fault)}; }
  static Outcome Fault(std::string fault) { return {false, std::move(fault)}; }
};

// The first `n` lines (CR LF, UTF-16LE) of a localised-text file.
std::string FirstLines(const std::string& utf16, int n);

// Writers of small good files into the working folder; each returns the paths it wrote.
std::vector<std::string> WriteBmpFixtures();
std::vector<std::string> WriteJpegFixtures();
std::vector<std::string> WriteMifFixtures();
// A colour picture (8 and 24 bits) and the 8-bit picture of its alpha values.
std::vector<std::string> WriteColourAndAlphaFixtures();
std::vector<std::string> WriteWaveFixtures();
std::vector<std::string> WriteCursorFixtures();
std::vector<std::string> WriteMeshFixtures();

// A lobby player's record as the session's create-player message leaves it (owned by the caller).
CMultiPlayerInfo* NewLobbyPlayer(int32_t id, int32_t slot, uint32_t flags);

// Bytes of good records.
std::string ShrinkDataBytes(uint32_t rows, uint32_t cols);
std::string AltitudeBytes();
std::string IntListBytes();
std::string StrToIntMapBytes();
std::string IntToStrMapBytes();
std::string UIntMapBytes();
std::string StringListBytes();
std::string Pt2iListBytes();
std::string Rect2iListBytes();
std::string DateBytes();
std::string ColourTableBytes();
std::string PathMapBytes(int version);
std::string PathDBBytes();
std::string GraphBytes();
std::string NearbyVertexBytes();
std::string MeshListBytes();

// Bytes of good battle records from the sample set: its battle set-ups (".bsr"), the first
// formations of each list of its formation set (".fed"), and its battlefield descriptions
// (".ted", without the path databases and the background mesh) or, with nPart 1 to 3, their
// terrain object records, water boxes or path controller alone.
std::vector<std::string> BattleSetupBytes();
std::string FormationSetBytes();
std::vector<std::string> BattlefieldBytes(int nPart);
constexpr int kBattlefieldParts = 4;
// The sample set's tactics hand-over record (the one its deployment screen reads back).
std::string TacticsRecordBytes();

// Readers run on a path, with their checks.
Outcome ReadImage(const std::string& path);
// The colour and alpha pair of which the path is one part (the other part is left good).
Outcome ReadColourAndAlpha(const std::string& path);
Outcome ReadShrinkData(const std::string& path);
Outcome ReadWave(const std::string& path);
Outcome ReadCursor(const std::string& path);
Outcome ReadFont(const std::string& imagePath, const std::string& lookUpPath);
Outcome ReadLocalText(const std::string& path);
Outcome ReadPathMap(const std::string& path);
Outcome ReadPathDB(const std::string& path);
Outcome ReadNearbyVertices(const std::string& path);
Outcome ReadMesh(const std::string& path);
Outcome ReadBattleSetup(const std::string& path);
Outcome ReadFormationSet(const std::string& path);
// nPart as for BattlefieldBytes.
Outcome ReadBattlefield(const std::string& path, int nPart);
// A record read whole holds what the battle's set-up takes and reads back to itself; a refused one
// keeps what it held.
Outcome ReadTacticsRecord(const std::string& path);

// Checks of objects a record reader accepted.
std::string CheckColourTable(CColorConversionDB& db);
std::string CheckGraph(CGraph& graph);
std::string CheckMeshList(CMeshList& list);

}  // namespace robustness
