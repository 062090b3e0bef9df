/*
 * Replaces a scene's background with a picture loaded from a file.
 */
#include "engine2d/DDStaticScene.h"

#include "engine2d/DDBkgnd.h"
#include "engine2d/MyImage.h"
#include "foundation/Log.h"

CDDBkgnd* CDDStaticScene::NewBackground(const char* pszPath) {
  LogMessage(25, "CDDStaticScene::NewBackground\n");
  delete m_pBackground;
  m_pBackground = nullptr;
  auto* pImage = new CMyImage;
  if (!pszPath || FAILED(pImage->Load(pszPath, false))) {
    LogMessage(99, "Failed to create background from bitmap %s.\n", pszPath ? pszPath : "");
    // The old background is gone before the load, so a failure leaves the scene with none, not
    // with a dangling pointer.
    delete pImage;
    return nullptr;
  }
  m_pBackground = new CDDBkgnd(pImage);
  return m_pBackground;
}
