// The clan events of Irda and Ulvo as the map shows them: the questions and news of the Velmar,
// Varek and Dorrim clans the turn raises.
#include <algorithm>
#include <string>
#include <vector>

#include "campaign/CampaignData.h"
#include "campaign/Castle.h"
#include "dialogs/DDDlgClickableImage.h"
#include "engine2d/scene/TextBlock.h"
#include "foundation/io/Log.h"
#include "nations/Nation.h"
#include "nations/WorldArmy.h"
#include "nations/WorldArmyList.h"
#include "persons/Person.h"
#include "worldmap/DDModeWrld.h"
#include "worldmap/DDModeWrldPanelIds.h"

void CDDModeWrld::OnClanEventQuestion(const SCampaignQuestion& q, int32_t nBackgroundFileID) {
  CDDDialog* pAsk = RaiseEventQuestion(q.strKey.c_str(), nBackgroundFileID, q.nGroup);
  // The event travels with the question: keys naming persons need not have a text to be told apart.
  pAsk->m_anOwnerData[WRLD_DLG_VALUE2] = q.nEvent;
  AskQuestion(pAsk, q);
}

void CDDModeWrld::OnClanEventNews(int32_t nPictureFileID, const char* pszKey, int32_t nGroup) {
  // News takes the same road as an answer and is marked with its group afterwards. When no dialog
  // comes back, there is nothing to mark.
  if (CDDDialog* pNews = ShowEventAnswer(nPictureFileID, pszKey, false)) {
    pNews->m_anOwnerData[WRLD_DLG_CATEGORY] = nGroup;
    pNews->m_bOwnerFlag = true;
  }
}

