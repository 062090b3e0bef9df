// The options dialog of the Irda build: a pop-up with three tab buttons. A tab opens its page
// (sound, video or gameplay) in place of the tabs; the page's OK applies that page and its Cancel
// drops its edits, both returning to the tabs; the return button only closes.
#pragma once

#include "dialogs/DDDlgOptions.h"

class CDDDlgOptionsIrda : public CDDDlgOptions {
 public:
  CDDDlgOptionsIrda();

  int Init() override;
  int SpecificHandleMessage(plat::HWND hwnd, UINT nMessage, WPARAM wParam, LPARAM lParam,
                            bool* pbPass) override;
  int InitVideoPage() override;
  int InitSoundPage() override;
  int InitGameplayPage() override;
  void PopupSlideAnimation() override;

  // Shows or hides the sprites and text blocks of a page, or the tabs with the return button.
  virtual void ShowSoundPage(bool bShow);
  virtual void ShowVideoPage(bool bShow);
  virtual void ShowGameplayPage(bool bShow);
  virtual void ShowTabs(bool bShow);
  virtual int HandleVideoPageMessage(plat::HWND hwnd, UINT nMessage, WPARAM wParam, LPARAM lParam);
  virtual int HandleSoundPageMessage(plat::HWND hwnd, UINT nMessage, WPARAM wParam, LPARAM lParam);
  virtual int HandleGameplayPageMessage(plat::HWND hwnd, UINT nMessage, WPARAM wParam,
                                        LPARAM lParam);

 private:
  void ShowRange(int32_t nFirstSprite, int32_t nLastSprite, int32_t nFirstText, int32_t nLastText,
                 bool bShow);
  // Shows this page alone.
  void ShowOnly(int nPage);
  void ClosePage();
  CDDSprite* AddPageSprite(int32_t nSet, int32_t nID, int32_t x, int32_t y, int32_t z);
  void AddPageText(int32_t nID, const char* pszKey, int32_t x, int32_t y, int32_t z);
  // Press and release of a page's OK and Cancel: true when the release confirms the button.
  void PressButtons(CDDSprite* pTop, int32_t nOK, int32_t nCancel);
  bool Released(CDDSprite* pTop, int32_t nID) const;
};
