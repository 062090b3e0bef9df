// Shared pieces of the battle-vocabulary tests: a fixture that runs in its own working folder,
// keeps the game-flags word and the log threshold as it found them and can read the log, and
// the round trip of a record through a file.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine2d/scene/GameFlagsWords.h"
#include "foundation/io/FileStream.h"
#include "foundation/geometry/Orientation.h"
#include "foundation/geometry/Rect2i.h"
#include "foundation/io/Log.h"
#include "support/RecordBytes.h"
#include "support/TempWorkDir.h"

inline void ExpectRect(const CRect2i& rc, int l, int t, int r, int b) {
  EXPECT_EQ(rc.GetLeft(), l);
  EXPECT_EQ(rc.GetTop(), t);
  EXPECT_EQ(rc.GetRight(), r);
  EXPECT_EQ(rc.GetBottom(), b);
}

inline COrientation Heading(float degrees) {
  COrientation o;
  o.SetHeading(degrees);
  return o;
}

class CommandTest : public WorkDirTest {
 protected:
  void SetUp() override {
    m_dwFlags = g_dwGameFlags;
    g_dwGameFlags = GAMEFLAG_BRASK;
  }
  void TearDown() override {
    CloseLogFile();
    g_nLogThreshold = 101;
    g_dwGameFlags = m_dwFlags;
  }
  // Every level reaches "result.txt" from now on.
  void LogAll() { g_nLogThreshold = 0; }
  std::string Log() {
    CloseLogFile();
    return m_dir.ReadAll("result.txt");
  }
  template <class T>
  std::string BytesOf(T& record) {
    return WrittenBytes(m_dir, [&](CFileStream& fs) { record.Write(fs); });
  }

  uint32_t m_dwFlags = 0;
};

// Every shorter copy of a record's bytes must be refused; `read` builds a fresh object, reads it
// from the stream and returns the result.
template <class F>
void ExpectEveryTruncationRefused(const TempWorkDir& dir, const std::string& bytes, F read) {
  for (size_t n = 0; n < bytes.size(); ++n)
    EXPECT_FALSE(ReadFromBytes(dir, bytes.substr(0, n), read))
        << "cut at " << n << " of " << bytes.size();
}
