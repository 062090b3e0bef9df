// The notice that the governor of a city has rebelled: the city went over to an existing nation
// or to a new one with the governor as its ruler. It shows the governor, the city, the nation he
// left and the one the city belongs to now, each with its banner, and on its first frame speaks
// the line that goes with its message. A picture pop-up that closes on a click, Esc or a right
// click.
#pragma once

#include <cstdint>
#include <string>

#include "dialogs/DDDlgClickableImage.h"

class CPerson;

constexpr int32_t DIALOG_TYPE_REBELLION = 44;
// The sound id the spoken line is loaded under.
constexpr int32_t REBELLION_SPOKEN_LINE_SOUND = 19;

// What the notice shows of one nation: its banner number (negative: none), colour index and the
// name its text is looked up by.
struct SRebellionNation {
  int32_t nFlag = -1;
  int32_t nColour = -1;
  std::string strName;
};

class CDlgRebellion : public CDDDlgClickableImage {
 public:
  // bJoined: the city joined an existing nation (else the governor founded a new one). The
  // message key is the text key of one of the rebellion message names.
  CDlgRebellion(CPerson* pGovernor, const SRebellionNation& former, const std::string& strCityName,
                const SRebellionNation& now, bool bJoined, const std::string& strBackground,
                const std::string& strMessageKey);

  // The spoken line on the first frame only, then the pop-up's own frame step.
  int SpecificAction() override;
  // The wave of the message key, relative to the variant folder: the line of the first message
  // name whose text key equals it, the plain rebellion line for any other key.
  static const char* GetSpokenLineFile(const std::string& strMessageKey);

  CPerson* m_pGovernor = nullptr;  // not owned
  bool m_bSpokenLinePlayed = false;
  std::string m_strMessageKey;

 private:
  void InitContent(const SRebellionNation& former, const std::string& strCityName,
                   const SRebellionNation& now, bool bJoined);
  void AddBanner(const SRebellionNation& nation, int32_t nBackSet, int32_t nFlagSet, CPoint2i pt);
};
