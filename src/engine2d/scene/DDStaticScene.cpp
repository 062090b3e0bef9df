#include "engine2d/scene/DDStaticScene.h"

#include "engine2d/scene/DDBkgnd.h"
#include "engine2d/image/MyImage.h"
#include "foundation/io/Log.h"

CDDBkgnd* CDDStaticScene::NewBackground(const char* pszPath) {
  LogMessage(25, "CDDStaticScene::NewBackground\n");
  delete m_pBackground;
  m_pBackground = nullptr;
  auto* pImage = new CMyImage;
  if (!pszPath || FAILED(pImage->Load(pszPath, false))) {
    LogMessage(99, "Failed to create background from bitmap %s.\n", pszPath ? pszPath : "");
    delete pImage;
    return nullptr;
  }
  m_pBackground = new CDDBkgnd(pImage);
  return m_pBackground;
}
