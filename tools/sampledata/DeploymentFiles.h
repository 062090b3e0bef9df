// The sample files of the deployment screen: the hand-over record of the sample quick battle
// with the persons file it names, the formation database, the battlefield previews, the
// screen's background and image sets, and the mini portraits of the sample generals.
#pragma once

#include <string>

class CFormationSet;
class CPersonList;
class CTctcInfo;

namespace sampledata {

// The persons file the sample hand-over record names (data-file id 3733).
constexpr int kSampleTctcPersonsFileId = 3733;
// Lords of the two armies; each has kSampleTctcGenerals subordinates with the ids that follow.
constexpr int kSampleTctcLords[2] = {10001, 10101};
constexpr int kSampleTctcGenerals = 12;
// The names of the lord (0) and his generals (1-12) in both armies, in the name lookup file.
constexpr int kSampleTctcNameCount = kSampleTctcGenerals + 1;
constexpr const char* kSampleTctcNames[kSampleTctcNameCount] = {
    "Aldric", "Brand", "Cador", "Dunmar", "Edric", "Falk", "Garin",
    "Hale",   "Ivo",   "Jory",  "Kell",   "Loric", "Madoc"};

// The sample hand-over record, relative to the variant's folder. It is not the deployment
// screen's autosave: that file is the game's to write whenever the screen opens with a record.
constexpr const char* kSampleTctcRecordFile = "data\\cmn\\cmn_data_SampleTacticInfo.tci";
// The same, with the running variant's folder.
std::string SampleTctcRecordPath();

// Army 0 the player's (start position 4, heading 0, at the south), army 1 the computer's
// (start position 0, heading 180), on the sample open field, the weather still to be drawn.
void BuildSampleTctcInfo(CTctcInfo& info);
// The two lords and their generals, as full person records.
void BuildSampleTctcPersons(CPersonList& persons);
// The sample formation database: the offered formations of the default set recorded on the
// sample open field for both facings, with the default set's division and battalion lists.
void BuildSampleFormationDatabase(CFormationSet& set);
bool WriteSampleFormationDatabase(const std::string& dir, std::string* error);
bool WriteDeploymentFiles(const std::string& dir, std::string* error);
// The same files in the Ulvo and the Irda folders, with those screens' own pictures and the
// default formation set of their file tables.
bool WriteVariantDeploymentFiles(const std::string& dir, std::string* error);

}  // namespace sampledata
