#include "sampledata/JpegWriter.h"

#include <jpeglib.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <vector>

#include "engine2d/image/MyImage.h"
#include "platform/FileSystem.h"

namespace sampledata {

bool WriteJpeg(const CMyImage& img, const std::string& path) {
  if (img.m_nWidth <= 0 || img.m_nHeight <= 0) return false;
  // A picture is written as a new file: a working copy of a data set may link its pictures to
  // the set it was copied from, and writing through the link would change that set.
  (void)plat::DeleteFile(path.c_str());
  FILE* pFile = std::fopen(path.c_str(), "wb");
  if (!pFile) return false;
  jpeg_compress_struct info;
  jpeg_error_mgr err;
  info.err = jpeg_std_error(&err);
  jpeg_create_compress(&info);
  jpeg_stdio_dest(&info, pFile);
  info.image_width = static_cast<JDIMENSION>(img.m_nWidth);
  info.image_height = static_cast<JDIMENSION>(img.m_nHeight);
  // Pictures of three or four bytes a pixel are handed over row by row as they are held (blue,
  // green, red first); the compressor turns them into the same samples as red, green, blue.
  const int bytes = img.m_pPixels ? CMyImage::GetBytesPerPixel(img.m_nFormat) : 0;
  const bool bDirect = bytes == 3 || bytes == 4;
  info.input_components = bDirect ? bytes : 3;
  info.in_color_space = !bDirect ? JCS_RGB : bytes == 3 ? JCS_EXT_BGR : JCS_EXT_BGRX;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, 95, TRUE);
  jpeg_start_compress(&info, TRUE);
  std::vector<JSAMPLE> row(bDirect ? 0 : static_cast<size_t>(img.m_nWidth) * 3);
  for (int y = 0; y < img.m_nHeight && bDirect; ++y) {
    JSAMPROW pRow = img.m_pPixels + static_cast<size_t>(y) * static_cast<size_t>(img.m_nPitch);
    jpeg_write_scanlines(&info, &pRow, 1);
  }
  for (int y = 0; y < img.m_nHeight && !bDirect; ++y) {
    for (int x = 0; x < img.m_nWidth; ++x) {
      const uint32_t c = img.GetPixelColor(x, y);
      row[3 * x] = static_cast<JSAMPLE>(ColorRed(c));
      row[3 * x + 1] = static_cast<JSAMPLE>(ColorGreen(c));
      row[3 * x + 2] = static_cast<JSAMPLE>(ColorBlue(c));
    }
    JSAMPROW pRow = row.data();
    jpeg_write_scanlines(&info, &pRow, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  return std::fclose(pFile) == 0;
}

bool WritePictureAsNamed(CMyImage& img, const std::string& path) {
  std::string ext = path.size() >= 4 ? path.substr(path.size() - 4) : std::string();
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return ext == ".jpg" ? WriteJpeg(img, path) : SUCCEEDED(img.Save(path.c_str()));
}

}  // namespace sampledata
