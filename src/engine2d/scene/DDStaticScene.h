// A scene fixed to the screen: the menus, the screens behind the dialogs, the battle preparation
// screens. Everything is drawn at screen coordinates over one background picture.
#pragma once

#include "engine2d/scene/Scene.h"

class CDDStaticScene : public CDDScene {
 public:
  CDDStaticScene() { m_nType = SCENE_TYPE_STATIC; }
  ~CDDStaticScene() override { m_pTooltipSprite = nullptr; }

  // Replaces the background by the picture; null (and no background) when it cannot be loaded.
  CDDBkgnd* NewBackground(const char* pszPath);
};
