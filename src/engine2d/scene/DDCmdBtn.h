// Command buttons are sprites whose image-set column shows their state and which carry a normal
// and a pressed caption. Plain buttons: column 0 normal, 1 pressed, the last column greyed (with
// two columns the greyed cell is the pressed cell). Roll-over buttons: column 0 normal, 1 mouse
// over, 2 pressed. The owner (a dialog or a mode) moves a roll-over button between its states
// from the mouse; disabled buttons are translucent and ignored by their owners.
#pragma once

#include <cstdint>
#include <list>

#include "engine2d/scene/DDSprite.h"

class CDDCmdBtn : public CDDSprite {
 public:
  CDDCmdBtn(int32_t nID, int32_t x, int32_t y, int32_t z, CDDImageSet* pImageSet);
  CDDCmdBtn(int32_t nID, int32_t x, int32_t y, int32_t z, CDDImageSet* pImageSet,
            CDDSprite* pParent);
  // Deletes both captions (once when they are the same block).
  ~CDDCmdBtn() override;

  // Pressed: column 1 when it was 0 (a greyed button stays greyed) and the pressed caption;
  // released: column 0 and the normal caption. A roll-over button answers with its own rule,
  // also when this operation is called by its qualified name.
  virtual void SetPressed(bool bPressed);
  // Greyed: the last column; not greyed: column 0. The caption stays.
  virtual void SetGreyed(bool bGreyed);
  // The column shown is not 0 (pressed, rolled over or greyed).
  bool IsPressed() const { return m_nColumn != 0; }
  bool IsGreyed() const;
  // A translucent button is disabled; owners ignore the mouse on it.
  bool IsDisabled() const { return (m_dwFlags & RF_TRANSLUCENT) != 0; }
  void SetGroup(int32_t nGroup) { m_nGroup = nGroup; }
  int32_t GetGroup() const { return m_nGroup; }
  void SetCaptionOffset(const CPoint2i& pt) { m_ptCaptionOffset = pt; }
  CPoint2i GetCaptionOffset() const { return m_ptCaptionOffset; }

  CTextBlock* m_pPressedCaption = nullptr;  // owned
  CTextBlock* m_pNormalCaption = nullptr;   // owned; may be the pressed caption too
  bool m_bRollover = false;                 // the button is a CDDRolloverCmdBtn
  int32_t m_nGroup = -1;                    // button group of the scene; -1 = none
  CPoint2i m_ptCaptionOffset{0, 3};         // caption position relative to the button
};

class CDDRolloverCmdBtn : public CDDCmdBtn {
 public:
  CDDRolloverCmdBtn(int32_t nID, int32_t x, int32_t y, int32_t z, CDDImageSet* pImageSet,
                    bool bStaysPressed, const CPoint2i& ptPressedShift);
  CDDRolloverCmdBtn(int32_t nID, int32_t x, int32_t y, int32_t z, CDDImageSet* pImageSet,
                    CDDSprite* pParent, bool bStaysPressed, const CPoint2i& ptPressedShift);

  // Pressed: column 2 and the pressed caption, moved by the pressed shift; released: column 0
  // and the normal caption at the caption offset.
  void SetPressed(bool bPressed) override;
  // Column 1 (mouse over) or 0 with the normal caption; the caption does not move.
  void SetRollover(bool bRollover);
  // Disabled: the button and both captions translucent with the alpha; enabled: opaque again
  // (the alphas are left as they are).
  void SetDisabled(bool bDisabled, float fAlpha);
  bool StaysPressed() const { return m_bStaysPressed; }

  bool m_bStaysPressed = false;  // a release over it leaves it pressed for its owner to release
  CPoint2i m_ptPressedShift;     // added to the caption offset while pressed
};

// The roll-over buttons of a scene or dialog in order of creation; owns nothing.
class CDDRolloverCmdBtnList {
 public:
  void Add(CDDRolloverCmdBtn* pButton) { m_lstButtons.push_back(pButton); }
  // Removes every entry holding the pointer.
  void Remove(const CDDSprite* pSprite);
  bool Contains(const CDDSprite* pSprite) const;
  int GetCount() const { return static_cast<int>(m_lstButtons.size()); }

  std::list<CDDRolloverCmdBtn*> m_lstButtons;
};
