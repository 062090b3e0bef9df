#include "engine2d/render/TextureLevelMemo.h"

#include <cstring>
#include <utility>

namespace {

// Eight bytes a step: the sources are whole pictures, and a byte a step made hashing them a
// noticeable part of what a test process that starts the battle mode again and again costs.
uint64_t Hash(const std::string& s) {
  uint64_t h = 0xCBF29CE484222325ull;
  size_t i = 0;
  for (; i + 8 <= s.size(); i += 8) {
    uint64_t word = 0;
    std::memcpy(&word, s.data() + i, 8);
    h = (h ^ word) * 0x100000001B3ull;
    h ^= h >> 29;
  }
  for (; i < s.size(); ++i) h = (h ^ static_cast<uint8_t>(s[i])) * 0x100000001B3ull;
  return h;
}

}  // namespace

CTextureLevelMemo& CTextureLevelMemo::Instance() {
  static CTextureLevelMemo memo;
  return memo;
}

void CTextureLevelMemo::SetEnabled(bool bEnabled) {
  CTextureLevelMemo& m = Instance();
  m.m_bEnabled = bEnabled;
  if (!bEnabled) m.m_entries.clear();
}

bool CTextureLevelMemo::IsEnabled() { return Instance().m_bEnabled; }

const std::vector<CTextureLevelMemo::Level>* CTextureLevelMemo::Find(const std::string& source) {
  CTextureLevelMemo& m = Instance();
  if (!m.m_bEnabled) return nullptr;
  const auto range = m.m_entries.equal_range(Hash(source));
  for (auto it = range.first; it != range.second; ++it)
    if (it->second.first == source) return &it->second.second;
  return nullptr;
}

void CTextureLevelMemo::Remember(const std::string& source, std::vector<Level> levels) {
  CTextureLevelMemo& m = Instance();
  if (!m.m_bEnabled || levels.empty() || Find(source)) return;
  m.m_entries.emplace(Hash(source), std::make_pair(source, std::move(levels)));
}

size_t CTextureLevelMemo::GetCount() { return Instance().m_entries.size(); }
