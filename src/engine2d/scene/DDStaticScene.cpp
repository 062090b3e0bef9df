/*
 * Swaps the single background picture of a fixed scene, deleting the old one before it loads the
 * next.
 */
#include "engine2d/scene/DDStaticScene.h"

#include "engine2d/scene/DDBkgnd.h"
#include "engine2d/scene/ScenePieces.h"
#include "foundation/io/Log.h"

CDDBkgnd* CDDStaticScene::NewBackground(const char* pszPath) {
  LogMessage(LOG_TRACE, "CDDStaticScene::NewBackground\n");
  delete m_pBackground;
  m_pBackground = LoadBackground(pszPath);
  return m_pBackground;
}
