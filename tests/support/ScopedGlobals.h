// Globals a test changes (the game-flags words, the log threshold, the options record, the
// renderer...), put back as they were when the test or one block of it ends, so that no test
// hands its settings on to the next one, even when an assertion leaves it early.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine2d/scene/GameFlagsWords.h"
#include "foundation/io/Log.h"
#include "support/TempWorkDir.h"

// Saves the variable and, when a value is given, sets it; the saved value comes back at the end.
template <class T>
class ScopedValue {
 public:
  explicit ScopedValue(T& variable) : m_variable(variable), m_saved(variable) {}
  ScopedValue(T& variable, T value) : ScopedValue(variable) { m_variable = value; }
  ~ScopedValue() { m_variable = m_saved; }
  ScopedValue(const ScopedValue&) = delete;
  ScopedValue& operator=(const ScopedValue&) = delete;

 private:
  T& m_variable;
  T m_saved;
};

// Both game-flags words, set for the scope (to 0 unless given).
class ScopedGameFlags {
 public:
  explicit ScopedGameFlags(uint32_t dwFlags = 0, uint32_t dwFlags2 = 0)
      : m_flags(g_dwGameFlags, dwFlags), m_flags2(g_dwGameFlags2, dwFlags2) {}

 private:
  ScopedValue<uint32_t> m_flags;
  ScopedValue<uint32_t> m_flags2;
};

// The log threshold for the scope.
class ScopedLogThreshold {
 public:
  explicit ScopedLogThreshold(uint32_t nThreshold) : m_threshold(g_nLogThreshold, nThreshold) {}

 private:
  ScopedValue<uint32_t> m_threshold;
};

// The game's log for the scope: what was open is closed first, so that the log starts afresh in
// the working folder ("result.txt", opened by the first line kept); at the end the log is closed
// and the threshold put back.
class ScopedLogFile {
 public:
  ScopedLogFile() : m_path(std::filesystem::current_path() / "result.txt") { CloseLogFile(); }
  explicit ScopedLogFile(uint32_t nThreshold) : ScopedLogFile() { g_nLogThreshold = nThreshold; }
  ~ScopedLogFile() { CloseLogFile(); }
  ScopedLogFile(const ScopedLogFile&) = delete;
  ScopedLogFile& operator=(const ScopedLogFile&) = delete;

  // Closes the log and answers all it holds.
  std::string Text() const {
    CloseLogFile();
    std::ifstream in(m_path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  // What the log received since the last call; the log stays open.
  // Reads only the new bytes: tests that log thousands of lines call this after each one.
  std::string NewText() {
    std::ifstream in(m_path, std::ios::binary | std::ios::ate);
    if (!in) return {};
    const auto size = static_cast<size_t>(in.tellg());
    if (size < m_nSeen) m_nSeen = 0;  // opened afresh since
    std::string fresh(size - m_nSeen, '\0');
    in.seekg(static_cast<std::streamoff>(m_nSeen));
    in.read(fresh.data(), static_cast<std::streamsize>(fresh.size()));
    fresh.resize(static_cast<size_t>(in.gcount()));
    m_nSeen += fresh.size();
    return fresh;
  }

 private:
  ScopedValue<uint32_t> m_threshold{g_nLogThreshold};
  std::filesystem::path m_path;
  size_t m_nSeen = 0;
};

// A fixture whose tests run in their own working folder and read the game's log there; the
// threshold they set is put back afterwards.
class LogFileTest : public WorkDirTest {
 protected:
  std::string Log() const { return m_log.Text(); }
  std::string NewLog() { return m_log.NewText(); }
  ScopedLogFile m_log;
};
