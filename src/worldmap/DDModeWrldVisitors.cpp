// Visitors at the player's capital as the map shows them: the question, which the turn answers
// (a guest taken in, a paying guest only when the money is there, or turned away).
#include <algorithm>
#include <string>
#include <vector>

#include "campaign/CampaignData.h"
#include "campaign/Castle.h"
#include "campaigndlg/DlgNonVendorVisitor.h"
#include "dialogs/DialogParts.h"
#include "dialogs/DDDlgClickableImage.h"
#include "engine2d/scene/DDScrollScene.h"
#include "engine2d/scene/DDSprite.h"
#include "engine2d/scene/TextBlock.h"
#include "engine2d/text/LocalTextManager.h"
#include "foundation/io/Log.h"
#include "foundation/math/RandStream.h"
#include "nations/Nation.h"
#include "persons/Person.h"
#include "persons/PersonList.h"
#include "shell/FileDefs.h"
#include "shell/GameFlags.h"
#include "worldmap/DDModeWrld.h"
#include "worldmap/DDModeWrldLookIds.h"

// Any alpha other than exactly zero counts as shown, so a picture that is still fading keeps this
// true. Without a scene or the sprite the answer is false.
bool CDDModeWrld::IsOpeningPictureShown() const {
  const CDDScrollScene* pScene = GetScrollScene();
  const CDDSprite* pSplash = pScene ? pScene->GetSprite(WRLD_SPRITE_SPLASH) : nullptr;
  return pSplash && pSplash->GetAlpha() != 0.0f;
}

void CDDModeWrld::OnVisitorAsks(const SCampaignQuestion& q, CPerson& visitor, int32_t nAmount) {
  auto* pAsk = new CDlgNonVendorVisitor(&visitor, nAmount, true, 0);
  AskQuestion(pAsk, q);
  m_pendingDialogs.AddTail(pAsk);
}

bool CDDModeWrld::PrepareVisitorQuestion(CDDDialog* pDialog) {
  const EGameVariant v = GAME_GetVariant();
  if (!pDialog || pDialog->m_nType != DIALOG_TYPE_NON_VENDOR_VISITOR || v == EGameVariant::Pemra ||
      v == EGameVariant::Ozul || !m_pCampaignData)
    return true;
  // The player's money may have gone since the visitor came: below the fee he is not asked. It
  // is the money the fee is paid from.
  const int32_t nMoney = m_turn.PlayerMoney();
  if (nMoney < VISITOR_FEE) return false;
  if (CTextBlock* pAmount = pDialog->GetTextBlock(VISITOR_TXT_AMOUNT)) pAmount->SetText(DLG_Decimal(nMoney).c_str());
  return true;
}
