// The notice that a new nation rose out of a civil war in another: both nations' banners, names,
// rulers, city counts and capitals, and the new ruler's portrait. A picture pop-up that closes
// on a click, Esc or a right click, in the layout of the lettered variants or of Irda.
#pragma once

#include <cstdint>

#include "dialogs/DDDlgClickableImage.h"

class CDDSprite;
class CNation;
class CPerson;

constexpr int32_t DIALOG_TYPE_NEW_NATION = 42;

class CDlgNewNation : public CDDDlgClickableImage {
 public:
  CDlgNewNation(CNation* pNewNation, CNation* pFormerNation);

  CNation* m_pNewNation = nullptr;     // not owned
  CNation* m_pFormerNation = nullptr;  // not owned

 private:
  void InitContent();
  // The Irda layout: the new nation and its ruler under the description, both nations' military,
  // economy, population, cities and capital side by side, the ruler's portrait with his icons.
  void InitIrdaContent();
  // The reward-star, job and division-type icon sets, in both layouts.
  void LoadFigureIconSets();
  void AddPersonStatusIcons(CDDSprite* pPortrait, CPerson& ruler);
};
