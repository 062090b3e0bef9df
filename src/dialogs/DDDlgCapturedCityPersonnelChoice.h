// What to do with one person taken in a captured city or battle (kill, hire, release, keep as
// governor, ...): a message with options in a fixed window with the person's portrait or status
// icons and the question. The opener reads the options result and the kept person.
#pragma once

#include <cstdint>

#include "dialogs/DDDlgMessageWithOptions.h"

class CDDDlgCapturedCityPersonnelChoice : public CDDDlgMessageWithOptions {
 public:
  CDDDlgCapturedCityPersonnelChoice(const char* pszQuestionKey, CPerson* pPerson,
                                    const CIntList& listOptionTextIDs, bool bRightPanel,
                                    CPoint2i ptOptionOrigin, CPoint2i ptOK, bool bLargePortrait,
                                    int32_t nStyle);

  CPerson* m_pPerson = nullptr;  // not owned; may be null
};
