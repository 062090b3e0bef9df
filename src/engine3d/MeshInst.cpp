#include "engine3d/MeshInst.h"

#include "engine3d/Mesh.h"

void CMeshInst::UpdatePulse() {
  float* apf[4] = {&m_Material.m_Emissive.r, &m_Material.m_Emissive.g, &m_Material.m_Emissive.b,
                   &m_Material.m_Emissive.a};
  for (float* pf : apf) {
    if (m_bPulseRising) {
      *pf += 0.1f;
      if (*pf > 1.0f) {
        *pf = 1.0f;
        m_bPulseRising = false;
      }
    } else {
      *pf -= 0.1f;
      if (*pf < 0.0f) {
        *pf = 0.0f;
        m_bPulseRising = true;
      }
    }
  }
}

int32_t CMeshInst::GetFirstTextureID() const {
  return m_pMesh ? m_pMesh->GetMaterialTextureID(0) : -1;
}

bool CMeshInst::IsAfter(const CMeshInst& other) const {
  if (m_nOrderKey != other.m_nOrderKey) return m_nOrderKey > other.m_nOrderKey;
  const int32_t nTexture = GetFirstTextureID(), nOther = other.GetFirstTextureID();
  if (nTexture != nOther) return nTexture > nOther;
  return m_nID > other.m_nID;
}
