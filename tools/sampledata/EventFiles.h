// The sample event database of the world map, written through the game's own event record.
#pragma once

#include <string>

class CEventRecord;

namespace sampledata {

// Fills the record with the sample events: two definitions (one with two options, one without
// options but with a mandatory-action message), one data record and one entry in each container
// of both registries.
void FillSampleEventDatabase(CEventRecord& record);
// Writes "data\wrld\event\wrld_event_db.edb" under `dir` (no variant folder).
bool WriteEventFiles(const std::string& dir, std::string* error);

}  // namespace sampledata
