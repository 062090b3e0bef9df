// Surface colours and texture of a mesh or mesh instance.
#pragma once

#include <cstdint>

class CFileStream;

// A colour of four floats (red, green, blue, alpha), laid out as the renderers hand them on.
struct CColor4f {
  float r = 0.0f;
  float g = 0.0f;
  float b = 0.0f;
  float a = 0.0f;

  const float* Data() const { return &r; }
  void Set(float fr, float fg, float fb, float fa) {
    r = fr;
    g = fg;
    b = fb;
    a = fa;
  }
};

class CMaterial {
 public:
  CMaterial() { Init(); }
  virtual ~CMaterial() = default;
  CMaterial(const CMaterial&) = default;
  CMaterial& operator=(const CMaterial&) = default;

  // The defaults: white ambient, diffuse and colour, black specular and emission (alpha 1),
  // power 0, linear magnification, trilinear minification, clamped, untextured, frame 0.
  void Init();
  // The material record of the battlefield files: int32 version 32, then ambient, diffuse,
  // specular (4 floats each), power, emission and colour (4 floats each). Another version or a
  // cut record is refused (logged) and leaves the material as it was. Filters, wrap mode,
  // texture id, flag and frame are not in the record and keep their values.
  [[nodiscard]] bool Read(CFileStream& fs);
  // The same record; true when every byte was written.
  bool Write(CFileStream& fs) const;

  bool m_bFlag;
  CColor4f m_Ambient;
  CColor4f m_Diffuse;
  CColor4f m_Specular;
  float m_fPower;
  CColor4f m_Emissive;
  CColor4f m_Color;
  int32_t m_nMagFilter;  // 0 nearest, 1 linear
  int32_t m_nMinFilter;  // 0 nearest, 1 linear, 2..5 the mipmap modes
  int32_t m_nWrap;       // 0 repeat, 1 clamp to the edge
  int32_t m_nTextureID;  // -1 draws untextured
  int32_t m_nAnimFrame;  // the frame of an animated material, 0 to 9
};
