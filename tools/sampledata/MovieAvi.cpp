#include "sampledata/MovieAvi.h"

#include <cmath>

#include "foundation/io/FileStream.h"
#include "platform/ByteOrder.h"

namespace sampledata {

namespace {

// Little-endian RIFF builder: chunks are opened, filled, then closed to patch their size.
class RiffWriter {
 public:
  void U16(uint16_t v) { plat::AppendLE16(m_bytes, v); }
  void U32(uint32_t v) { plat::AppendLE32(m_bytes, v); }
  void FourCC(const char* id) { m_bytes.insert(m_bytes.end(), id, id + 4); }
  void Bytes(const std::vector<uint8_t>& data) {
    m_bytes.insert(m_bytes.end(), data.begin(), data.end());
  }
  // Starts a chunk ("RIFF"/"LIST" with a form type, or a plain chunk when `form` is null) and
  // answers the position of its size field.
  size_t Open(const char* id, const char* form = nullptr) {
    FourCC(id);
    size_t at = m_bytes.size();
    U32(0);
    if (form) FourCC(form);
    return at;
  }
  // Patches the size and pads the chunk to an even length, as RIFF requires.
  void Close(size_t sizeAt) {
    uint32_t size = static_cast<uint32_t>(m_bytes.size() - sizeAt - 4);
    plat::WriteLE32(&m_bytes[sizeAt], size);
    if (size & 1) m_bytes.push_back(0);
  }
  size_t Size() const { return m_bytes.size(); }
  std::vector<uint8_t>& Data() { return m_bytes; }

 private:
  std::vector<uint8_t> m_bytes;
};

// One frame as the stored DIB: 24-bit blue-green-red pixels, the bottom row first, every row
// padded to four bytes.
std::vector<uint8_t> DrawFrame(const BarMovie& movie, int frame) {
  const int w = movie.width, h = movie.height;
  const size_t stride = (static_cast<size_t>(w) * 3 + 3) & ~size_t{3};
  std::vector<uint8_t> dib(stride * static_cast<size_t>(h), 0);
  const int barLeft = BarMovieBarLeft(movie, frame);
  const int barRight = barLeft + BarMovieBarWidth(movie);
  for (int y = 0; y < h; ++y) {
    uint8_t* row = dib.data() + stride * static_cast<size_t>(h - 1 - y);
    const bool ground = y >= h * 3 / 4;
    const bool barRow = y >= h / 8 && !ground;
    for (int x = 0; x < w; ++x) {
      uint32_t rgb = ground ? kBarMovieGround : kBarMovieSky;
      if (barRow && x >= barLeft && x < barRight) rgb = kBarMovieBar;
      row[x * 3 + 0] = static_cast<uint8_t>(rgb);
      row[x * 3 + 1] = static_cast<uint8_t>(rgb >> 8);
      row[x * 3 + 2] = static_cast<uint8_t>(rgb >> 16);
    }
  }
  return dib;
}

// The sound of frame f: the tone's samples from f * per-frame on, faded in over the first and
// out over the last 10 ms of the movie.
std::vector<uint8_t> ToneChunk(const BarMovie& movie, int frame) {
  const uint32_t n = BarMovieAudioSamplesPerFrame(movie);
  const uint64_t total = static_cast<uint64_t>(n) * static_cast<uint64_t>(movie.frameCount);
  const uint64_t fade = kBarMovieAudioRate / 100;
  std::vector<uint8_t> bytes;
  bytes.reserve(static_cast<size_t>(n) * 2);
  for (uint32_t i = 0; i < n; ++i) {
    const uint64_t s = static_cast<uint64_t>(frame) * n + i;
    double gain = 0.5;
    if (s < fade) gain *= static_cast<double>(s) / fade;
    if (total - s <= fade) gain *= static_cast<double>(total - s - 1) / fade;
    const double v = gain * std::sin(2.0 * 3.14159265358979323846 * movie.toneFrequency *
                                     static_cast<double>(s) / kBarMovieAudioRate);
    plat::AppendLE16(bytes, static_cast<uint16_t>(static_cast<int16_t>(std::lround(v * 32767.0))));
  }
  return bytes;
}

}  // namespace

uint32_t BarMovieAudioSamplesPerFrame(const BarMovie& movie) {
  return movie.framesPerSecond > 0 ? kBarMovieAudioRate / static_cast<uint32_t>(movie.framesPerSecond)
                                   : 0;
}

int BarMovieBarWidth(const BarMovie& movie) { return movie.width >= 16 ? movie.width / 8 : 1; }

int BarMovieBarLeft(const BarMovie& movie, int frame) {
  if (movie.frameCount <= 1) return 0;
  return frame * (movie.width - BarMovieBarWidth(movie)) / (movie.frameCount - 1);
}

std::vector<uint8_t> MakeBarMovieAvi(const BarMovie& movie) {
  MovieSource source;
  source.width = movie.width;
  source.height = movie.height;
  source.framesPerSecond = movie.framesPerSecond;
  source.frameCount = movie.frameCount;
  source.frame = [&movie](int f) { return DrawFrame(movie, f); };
  if (movie.toneFrequency > 0.0) source.sound = [&movie](int f) { return ToneChunk(movie, f); };
  return MakeMovieAvi(source);
}

std::vector<uint8_t> MakeMovieAvi(const MovieSource& movie) {
  if (movie.width <= 0 || movie.height <= 0 || movie.framesPerSecond <= 0 ||
      movie.frameCount <= 0 || !movie.frame)
    return {};
  const uint32_t w = static_cast<uint32_t>(movie.width);
  const uint32_t h = static_cast<uint32_t>(movie.height);
  const uint32_t frames = static_cast<uint32_t>(movie.frameCount);
  const uint32_t fps = static_cast<uint32_t>(movie.framesPerSecond);
  const uint32_t frameBytes = ((w * 3 + 3) & ~3u) * h;
  constexpr uint32_t kHasIndex = 0x10;  // avih flag: an idx1 chunk follows "movi"
  constexpr uint32_t kKeyFrame = 0x10;  // idx1 flag: the frame stands alone
  const bool bSound = static_cast<bool>(movie.sound);
  const uint32_t samplesPerFrame = kBarMovieAudioRate / fps;
  const uint32_t soundBytes = samplesPerFrame * 2;

  RiffWriter out;
  // Headers, then every frame with its chunk header and index entry: one allocation.
  out.Data().reserve(4096 + static_cast<size_t>(frames) * (frameBytes + 8 + 16));
  size_t riff = out.Open("RIFF", "AVI ");
  size_t hdrl = out.Open("LIST", "hdrl");
  size_t avih = out.Open("avih");
  out.U32(1000000u / fps);    // microseconds per frame
  out.U32(frameBytes * fps);  // maximum bytes per second
  out.U32(0);                 // padding granularity
  out.U32(kHasIndex);
  out.U32(frames);
  out.U32(0);           // initial frames
  out.U32(bSound ? 2 : 1);  // streams
  out.U32(frameBytes);  // suggested buffer size
  out.U32(w);
  out.U32(h);
  for (int i = 0; i < 4; ++i) out.U32(0);
  out.Close(avih);

  size_t strl = out.Open("LIST", "strl");
  size_t strh = out.Open("strh");
  out.FourCC("vids");
  out.U32(0);  // handler: none, the frames are plain DIBs
  out.U32(0);  // flags
  out.U16(0);  // priority
  out.U16(0);  // language
  out.U32(0);  // initial frames
  out.U32(1);  // scale: rate / scale frames per second
  out.U32(fps);
  out.U32(0);            // start
  out.U32(frames);       // length in frames
  out.U32(frameBytes);   // suggested buffer size
  out.U32(0xFFFFFFFFu);  // quality: default
  out.U32(0);            // sample size: varies per chunk
  out.U16(0);            // frame rectangle left, top, right, bottom
  out.U16(0);
  out.U16(w);
  out.U16(h);
  out.Close(strh);
  size_t strf = out.Open("strf");
  out.U32(40);  // BITMAPINFOHEADER size
  out.U32(w);
  out.U32(h);   // positive: rows are stored bottom-up
  out.U16(1);   // planes
  out.U16(24);  // bits per pixel
  out.U32(0);   // uncompressed RGB
  out.U32(frameBytes);
  out.U32(0);  // pixels per metre, x and y
  out.U32(0);
  out.U32(0);  // colours used, important
  out.U32(0);
  out.Close(strf);
  out.Close(strl);
  if (bSound) {
    strl = out.Open("LIST", "strl");
    strh = out.Open("strh");
    out.FourCC("auds");
    out.U32(0);  // handler
    out.U32(0);  // flags
    out.U16(0);  // priority
    out.U16(0);  // language
    out.U32(0);  // initial frames
    out.U32(2);  // scale: one block of 2 bytes is one sample
    out.U32(kBarMovieAudioRate * 2);
    out.U32(0);  // start
    out.U32(samplesPerFrame * frames);  // length in samples
    out.U32(soundBytes);                                     // suggested buffer size
    out.U32(0xFFFFFFFFu);                                    // quality: default
    out.U32(2);                                              // sample size
    for (int i = 0; i < 4; ++i) out.U16(0);
    out.Close(strh);
    strf = out.Open("strf");
    out.U16(1);  // PCM
    out.U16(1);  // mono
    out.U32(kBarMovieAudioRate);
    out.U32(kBarMovieAudioRate * 2);  // bytes per second
    out.U16(2);                       // block
    out.U16(16);                      // bits per sample
    out.U16(0);                       // no extra bytes
    out.Close(strf);
    out.Close(strl);
  }
  out.Close(hdrl);

  size_t movi = out.Open("LIST", "movi");
  const size_t moviType = movi + 4;  // idx1 offsets count from the "movi" form type
  struct IndexEntry {
    const char* id;
    uint32_t offset, bytes;
  };
  std::vector<IndexEntry> index;
  for (int f = 0; f < movie.frameCount; ++f) {
    index.push_back({"00db", static_cast<uint32_t>(out.Size() - moviType), frameBytes});
    size_t chunk = out.Open("00db");
    const std::vector<uint8_t> pixels = movie.frame(f);
    if (pixels.size() != frameBytes) return {};
    out.Bytes(pixels);
    out.Close(chunk);
    if (bSound) {
      index.push_back({"01wb", static_cast<uint32_t>(out.Size() - moviType), soundBytes});
      chunk = out.Open("01wb");
      const std::vector<uint8_t> samples = movie.sound(f);
      if (samples.size() != soundBytes) return {};
      out.Bytes(samples);
      out.Close(chunk);
    }
  }
  out.Close(movi);

  size_t idx1 = out.Open("idx1");
  for (const IndexEntry& e : index) {
    out.FourCC(e.id);
    out.U32(kKeyFrame);
    out.U32(e.offset);
    out.U32(e.bytes);
  }
  out.Close(idx1);
  out.Close(riff);
  return std::move(out.Data());
}

bool WriteMovieAvi(const char* path, const MovieSource& movie) {
  std::vector<uint8_t> bytes = MakeMovieAvi(movie);
  if (bytes.empty()) return false;
  CFileStream fs;
  if (!fs.Open(path, "wb")) return false;
  bool ok = fs.Write(bytes.data(), bytes.size());
  fs.Close();
  return ok;
}

bool WriteBarMovieAvi(const char* path, const BarMovie& movie) {
  std::vector<uint8_t> bytes = MakeBarMovieAvi(movie);
  if (bytes.empty()) return false;
  CFileStream fs;
  if (!fs.Open(path, "wb")) return false;
  bool ok = fs.Write(bytes.data(), bytes.size());
  fs.Close();
  return ok;
}

}  // namespace sampledata
