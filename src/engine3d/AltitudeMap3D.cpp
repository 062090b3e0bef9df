/*
 * Turns a height image into ground heights for field points, and loads, saves and releases that
 * image. An interpolated query shifts the point by half the field size, divides by the field units
 * per pixel and blends the heights around the cell it lands in. Both axes share the scale taken
 * from the width, so the field extents must be set before such queries mean anything. LoadData
 * fills only the image, while Read restores the extents with it.
 */
#include "engine3d/AltitudeMap3D.h"

#include <algorithm>
#include <cmath>

#include "foundation/io/FileStream.h"
#include "foundation/io/Log.h"

namespace {
constexpr double kMaxHeight = 3000.0;

// Pixel and fraction along one axis, clamped into the image.
void ClampAxis(int& pixel, double& fraction, int size) {
  if (pixel < 0) {
    pixel = 0;
    fraction = 0.0;
  } else if (pixel >= size) {
    pixel = size - 1;
    fraction = 0.0;
  }
}

// Scales the value so that the top of its range stands for kMaxHeight: an 8-bit pixel of 51 gives
// 51 x 3000 / 255 = 600.
double HeightPerValue(const CMyImage& image) {
  return image.m_nFormat == IMGFMT_BGR24 ? kMaxHeight / 16777215.0 : kMaxHeight / 255.0;
}

// A pixel's value read in place, without the image's per-pixel checks: the pixel lies inside the
// image, and the units ask for their ground height at every step they move.
double PixelValue(const CMyImage& image, int nBytes, int x, int y) {
  const uint8_t* p = image.m_pPixels + int64_t{image.m_nPitch} * y + int64_t{nBytes} * x;
  uint32_t v = 0;
  // The last byte weighs most, so the bytes 1, 2, 3 read as 0x030201.
  for (int i = nBytes - 1; i >= 0; --i) v = (v << 8) | p[i];
  return static_cast<double>(v);
}
}  // namespace

CAltitudeMap3D::~CAltitudeMap3D() { m_Image.Reset(); }

void CAltitudeMap3D::Clear() {
  m_Image.Reset();
  m_bLoaded = false;
}

bool CAltitudeMap3D::LoadData(const char* pszPath) {
  LogMessage(LOG_TRACE, "Entering CAltitudeMap: LoadData\n");
  // The old map goes first, so a failed load, even for a null path, leaves no earlier heights
  // behind.
  Clear();
  if (!pszPath || FAILED(m_Image.Load(pszPath, false)) || m_Image.m_nWidth <= 0 ||
      m_Image.m_nHeight <= 0) {
    LogMessage(LOG_WARNING, "CAltitudeMap3D::LoadData - cannot load the height image \"%s\"\n",
               pszPath ? pszPath : "");
    m_Image.Reset();
    return false;
  }
  m_bLoaded = true;
  return true;
}

double CAltitudeMap3D::GetScale() {
  if (m_Image.m_nWidth < 2 || m_Image.m_nHeight < 2) return 0.0;
  return static_cast<float>(static_cast<double>(m_nFieldWidth) / (m_Image.m_nWidth - 1));
}

double CAltitudeMap3D::GetAltitude(CPoint2i pt, bool bInterpolate) {
  const int width = m_Image.m_nWidth;
  const int height = m_Image.m_nHeight;
  if (width <= 0 || height <= 0 || !m_Image.m_pPixels) return 0.0;
  int x = pt.m_nX;
  int z = pt.m_nY;
  double t = 0.0;
  double u = 0.0;
  if (bInterpolate) {
    const double s = GetScale();
    if (s > 0.0) {
      // With a field 1000 wide and an image 101 pixels wide the scale is 10, so field x -463 gives
      // 37 / 10 = 3.7: pixel 3, fraction 0.7.
      const double fx = (static_cast<double>(m_nFieldWidth / 2) + pt.m_nX) / s;
      const double fz = (static_cast<double>(m_nFieldDepth / 2) + pt.m_nY) / s;
      // Far-off points are clamped before the conversion so that it cannot overflow.
      x = static_cast<int>(std::clamp(std::trunc(fx), -1.0, static_cast<double>(width)));
      z = static_cast<int>(std::clamp(std::trunc(fz), -1.0, static_cast<double>(height)));
      t = std::max(0.0, fx - std::floor(fx));
      u = std::max(0.0, fz - std::floor(fz));
    } else {
      x = 0;
      z = 0;
    }
  }
  // Far-off points arrive as -1 or the image size, not as an edge pixel, so they still count as
  // outside here and lose their fraction too.
  ClampAxis(x, t, width);
  ClampAxis(z, u, height);
  const int x1 = std::min(x + 1, width - 1);
  const int z1 = std::min(z + 1, height - 1);
  const int nBytes = CMyImage::GetBytesPerPixel(m_Image.m_nFormat);
  const double factor = HeightPerValue(m_Image);
  const double h00 = PixelValue(m_Image, nBytes, x, z) * factor;
  const double h10 = PixelValue(m_Image, nBytes, x1, z) * factor;
  const double h01 = PixelValue(m_Image, nBytes, x, z1) * factor;
  const double h11 = PixelValue(m_Image, nBytes, x1, z1) * factor;
  double h;
  // The diagonal from h00 to h11 splits the cell, and t and u pick the triangle. Both formulas
  // agree on the diagonal, so the ground has no step there. With h00 = 0, h10 = 10, h11 = 30, t =
  // 0.7 and u = 0.2 the height is 10 - 3 + 4 = 11.
  if (t > u)
    h = h10 + (h00 - h10) * (1.0 - t) + u * (h11 - h10);
  else
    h = (h00 - h01) * (1.0 - u) + h01 + t * (h11 - h01);
  return static_cast<float>(h);
}

bool CAltitudeMap3D::Read(CFileStream* pStream) {
  Clear();
  if (!pStream) return false;
  if (!CAltitudeMap::Read(pStream)) {
    LogMessage(LOG_WARNING, "CAltitudeMap3D::Read - the base record is damaged\n");
    m_bLoaded = false;
    return false;
  }
  int32_t version = 0;
  if (!pStream->ReadInt(version)) {
    LogMessage(LOG_WARNING, "CAltitudeMap3D::Read - the record is cut short\n");
    Clear();
    return false;
  }
  if (version != 1 && version != 2) return true;
  int32_t ints[4] = {0, 0, 0, 0};
  const size_t count = version == 1 ? 4 : 2;
  bool ok = m_Image.ReadMif(*pStream);
  // Version 1's last two ints are read only to move the stream past them.
  for (size_t i = 0; ok && i < count; ++i) ok = pStream->ReadInt(ints[i]);
  if (!ok || ints[0] < 0 || ints[1] < 0) {
    LogMessage(LOG_WARNING,
               "CAltitudeMap3D::Read - the height image or the field size is damaged\n");
    Clear();
    return false;
  }
  m_nFieldWidth = ints[0];
  m_nFieldDepth = ints[1];
  return true;
}

bool CAltitudeMap3D::Write(CFileStream* pStream) {
  if (!pStream) return false;
  bool ok = CAltitudeMap::Write(pStream);
  // The call stands before "&& ok", so each later part is still written after a failure and the
  // result reports it.
  ok = pStream->WriteInt(2) && ok;
  ok = m_Image.WriteMif(*pStream) && ok;
  ok = pStream->WriteInt(m_nFieldWidth) && ok;
  ok = pStream->WriteInt(m_nFieldDepth) && ok;
  return ok;
}
