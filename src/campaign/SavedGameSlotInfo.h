// What a saved-game slot holds, told without loading its campaign: the slot's name, when it was
// saved, the player's nation with its flag, the ruler with his portrait, the campaign date and the
// mission number. One record per ".slt" file, beside the slot's saved campaign list.
#pragma once

#include <string>
#include <cstdint>

#include "foundation/strings/MyString.h"
#include "foundation/strings/MyWideString.h"

class CFileStream;

constexpr int32_t SAVEDSLOT_RECORD_VERSION = 2;
constexpr int32_t SAVEDSLOT_OLDEST_RECORD_VERSION = 1;
// The version that added the mission number.
constexpr int32_t SAVEDSLOT_V2_MISSION_NUMBER = 2;
static_assert(SAVEDSLOT_OLDEST_RECORD_VERSION < SAVEDSLOT_V2_MISSION_NUMBER &&
                  SAVEDSLOT_V2_MISSION_NUMBER <= SAVEDSLOT_RECORD_VERSION,
              "every gate of the slot record lies within the versions read");
// Longest strings a descriptor may hold, terminator included: bytes (narrow), units (wide).
constexpr int SAVEDSLOT_MAX_NARROW = 1024;
constexpr int SAVEDSLOT_MAX_WIDE = 256;
// Nation colours run 0..17.
constexpr int32_t SAVEDSLOT_COLOUR_COUNT = 18;

// Data-file ids of slot s (0..4) of the first profile.
constexpr int32_t SAVEDSLOT_CAMPAIGN_FILE_ID = 3839;    // + s: the saved campaign list
constexpr int32_t SAVEDSLOT_DESCRIPTOR_FILE_ID = 3890;  // + s: the descriptor
constexpr int SAVEDSLOT_COUNT = 5;

class CSavedGameSlotInfo {
 public:
  CSavedGameSlotInfo() { Clear(); }
  CSavedGameSlotInfo(const CSavedGameSlotInfo& other) = default;
  CSavedGameSlotInfo& operator=(const CSavedGameSlotInfo& other) = default;
  ~CSavedGameSlotInfo() = default;

  // Empty strings, every number -1.
  void Clear();
  // Version 2. False when the stream did not take every byte (a full disk, a closed file).
  [[nodiscard]] bool Write(CFileStream& fs);
  // Clears, then reads version 1 (no mission number) or 2. A file that is not a whole, sound
  // record (another version, a string without its end or longer than the limits, a number cut
  // short or out of its range, bytes after the record) is refused: false, and the record is
  // cleared again, so that nothing of a damaged file is shown.
  [[nodiscard]] bool Read(CFileStream& fs);

  CMyString m_strSlotName;
  CMyString m_strSaveDate;
  CMyString m_strSaveTime;
  CMyString m_strNationFlagImage;
  CMyString m_strRulerPortraitImage;
  CMyWideString m_wstrCampaignDate;
  CMyWideString m_wstrNationName;
  CMyWideString m_wstrRulerName;
  int32_t m_nNationColor = -1;
  int32_t m_nNationID = -1;
  int32_t m_nRulerID = -1;
  int32_t m_nMissionNumber = -1;
  int32_t m_nVersion = -1;

 private:
  bool ReadFields(CFileStream& fs);
};

// The descriptor and campaign-list paths of slot s (0..4) of the first profile.
std::string SAVEDSLOT_GetDescriptorPath(int nSlot);
std::string SAVEDSLOT_GetCampaignPath(int nSlot);
// Opens and reads the descriptor of slot s. False when there is none or it is refused (*pbFound
// then tells which); the record is cleared in both cases.
bool SAVEDSLOT_ReadSlot(int nSlot, CSavedGameSlotInfo* pInfo, bool* pbFound);
