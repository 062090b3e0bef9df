/*
 * Sets a material's defaults and moves its colours and power through a stream; Read takes in one
 * block what Write puts out field by field, so both must keep the same order.
 */
#include "engine3d/Material.h"

#include "foundation/io/FileStream.h"
#include "foundation/io/Log.h"

namespace {
constexpr int32_t kMaterialVersion = 32;
}

// The constructor relies on this: the members have no initialisers, so one left out here would
// start indeterminate.
void CMaterial::Init() {
  m_bFlag = false;
  m_Ambient.Set(1, 1, 1, 1);
  m_Diffuse.Set(1, 1, 1, 1);
  m_Specular.Set(0, 0, 0, 1);
  m_fPower = 0.0f;
  m_Emissive.Set(0, 0, 0, 1);
  m_Color.Set(1, 1, 1, 1);
  m_nMagFilter = 1;
  m_nMinFilter = 5;
  m_nWrap = 1;
  m_nTextureID = -1;
  m_nAnimFrame = 0;
}

bool CMaterial::Read(CFileStream& fs) {
  int32_t nVersion = 0;
  if (!fs.ReadInt(nVersion)) {
    LogMessage(LOG_WARNING, "CMaterial::Read - the material record is cut short\n");
    return false;
  }
  if (nVersion != kMaterialVersion) {
    LogMessage(LOG_WARNING, "CMaterial::Read - unknown material version %d\n", nVersion);
    return false;
  }
  // Read whole into a scratch so that a cut record changes nothing.
  struct {
    CColor4f ambient, diffuse, specular;
    float power;
    CColor4f emissive, color;
  } rec;
  // Five colours of 16 bytes and one 4-byte float: 5 x 16 + 4 = 84, so no padding shifts the
  // fields.
  static_assert(sizeof rec == 84);
  if (!fs.ReadValue(rec)) {
    LogMessage(LOG_WARNING, "CMaterial::Read - the material record is cut short\n");
    return false;
  }
  m_Ambient = rec.ambient;
  m_Diffuse = rec.diffuse;
  m_Specular = rec.specular;
  m_fPower = rec.power;
  m_Emissive = rec.emissive;
  m_Color = rec.color;
  return true;
}

bool CMaterial::Write(CFileStream& fs) const {
  bool ok = fs.WriteInt(kMaterialVersion);
  // With the call left of "&& ok", later writes still run after a failure, and ok stays false.
  for (const CColor4f* c : {&m_Ambient, &m_Diffuse, &m_Specular}) ok = fs.WriteValue(*c) && ok;
  ok = fs.WriteValue(m_fPower) && ok;
  ok = fs.WriteValue(m_Emissive) && ok;
  ok = fs.WriteValue(m_Color) && ok;
  return ok;
}
