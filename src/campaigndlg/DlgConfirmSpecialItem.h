// The travelling merchant's offer of a special item: its picture, price and description, answered
// with the yes and no buttons or the keys Y and N. While m_bIgnoreInput is set it answers nothing.
#pragma once

#include <cstdint>

#include "engine2d/scene/DDDialog.h"

class CSpecialItem;

constexpr int32_t DIALOG_TYPE_CONFIRM_SPECIAL_ITEM = 63;

class CDlgConfirmSpecialItem : public CDDDialog {
 public:
  CDlgConfirmSpecialItem(CSpecialItem* pSpecialItem, int32_t nCost);

  int Init() override;
  int SpecificHandleMessage(plat::HWND hwnd, UINT nMessage, WPARAM wParam, LPARAM lParam,
                            bool* pbPass) override;

  bool m_bYes = false;
  bool m_bIgnoreInput = false;
  CSpecialItem* m_pSpecialItem = nullptr;  // not owned
  int32_t m_nCost = 0;
  bool m_bIsEventQuestion = true;  // the map's event answers take its closing
};
