// The lord of a castle asks the player to pay gold for a larger maximum inventory of one troop or
// supply kind: his portrait, his request in a speech bubble, the price and the increase, a yes
// and a no button. The opener reads m_bYes when it closes.
#pragma once

#include <cstdint>
#include <string>

#include "engine2d/scene/DDDialog.h"

class CPerson;

constexpr int32_t DIALOG_TYPE_RAISE_MAX_INVENTORY = 64;
// Resource kinds of the request.
constexpr int32_t RAISE_KIND_HEAVY_INFANTRY = 0;
constexpr int32_t RAISE_KIND_SUPPLIES = 5;
// Ids of the contents.
constexpr int32_t RAISE_TXT_MESSAGE = 0;
constexpr int32_t RAISE_TXT_COST_LABEL = 1;
constexpr int32_t RAISE_TXT_AMOUNT_LABEL = 2;
constexpr int32_t RAISE_TXT_COST = 3;
constexpr int32_t RAISE_TXT_AMOUNT = 4;
constexpr int32_t RAISE_SPRITE_PORTRAIT = 2;
constexpr int32_t RAISE_SPRITE_BUBBLE = 11;
constexpr int32_t RAISE_SPRITE_COST_ICON = 12;
constexpr int32_t RAISE_SPRITE_KIND_ICON = 13;

class CDlgConfirmRaiseMaxInventory : public CDDDialog {
 public:
  // A message position of (-1, -1) puts the message at (5, 20). The opener is kept for the
  // opener's own use; the person is not owned.
  CDlgConfirmRaiseMaxInventory(CPerson* pPerson, int nCost, int nAmount, CPoint2i ptPosition,
                               CPoint2i ptPortrait, const char* pszBackground,
                               const char* pszBubble, CPoint2i ptMessage, CPoint2i ptYes,
                               CPoint2i ptNo, CPoint2i ptBubble, int32_t nKind,
                               const char* pszMessageKey, void* pOpener, bool bStatusIcons);

  int Init() override { return 0; }
  // Y or N answer; a button answers when the press and the release are both on it.
  int SpecificHandleMessage(plat::HWND hwnd, UINT nMessage, WPARAM wParam, LPARAM lParam,
                            bool* pbPass) override;
  // The kind's icon relative to the variant folder; null outside 0..5.
  static const char* GetKindIconFile(int32_t nKind);

  bool m_bYes = false;
  CPerson* m_pPerson = nullptr;  // not owned
  void* m_pOpener = nullptr;     // not used by the dialog
  int m_nCost = 0;
  int m_nAmount = 0;

 private:
  void BuildContents(CPoint2i ptPortrait, const char* pszBubble, CPoint2i ptMessage,
                     CPoint2i ptYes, CPoint2i ptNo, CPoint2i ptBubble, int32_t nKind,
                     const char* pszMessageKey, bool bStatusIcons);
  void AddCostAndAmount(int32_t nKind);
  // The label at the point and the value in font 28 right after it.
  void AddFigure(int32_t nLabelID, const char* pszLabelKey, int32_t nValueID, int nValue,
                 CPoint2i pt);
};
