// Runs a test in a fresh temporary working folder (the game writes "result.txt", options, caches
// and temporary files into the working folder) and returns to the old one afterwards.
#pragma once

#include <gtest/gtest.h>

#include <string>

class TempWorkDir {
 public:
  TempWorkDir();
  ~TempWorkDir();
  const std::string& Path() const { return m_path; }
  // Bytes of a file in the folder ("" when missing).
  std::string ReadAll(const std::string& name) const;
  void WriteAll(const std::string& name, const std::string& bytes) const;
  // Names of the files in the folder, sorted.
  std::vector<std::string> List() const;

 private:
  std::string m_path;
  std::string m_old;
};

// A fixture whose every test runs in its own temporary working folder.
class WorkDirTest : public ::testing::Test {
 protected:
  TempWorkDir m_dir;
};
