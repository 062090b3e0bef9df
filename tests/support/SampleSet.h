// The sample data set as the tests see it. Writing it costs seconds (tens of seconds in the
// sanitizer build: the battlefields' path databases), and every test case runs in a process of
// its own, so the build writes it once (the test_sample_set target runs dravolen-sampledata) and
// tests copy what they read into their own working folder.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

// The folder the build wrote the set into. Read-only for tests: a test that changes a file
// changes its own copy.
const std::string& SharedSampleSetDir();

// Copies the named top-level entries of the set (files or folders, e.g. "Brask"), or the whole
// set when none are named, into `dest`. Fails the calling test when an entry is missing.
// Pictures (.bmp, .jpg) are linked to the shared set, not copied (sampledata::MirrorDataSet): a
// test that replaces one removes the link first (TempWorkDir::WriteAll and the picture writers
// do), and the program fails when a linked picture was written.
void CopySampleSet(const std::string& dest, std::initializer_list<const char*> entries = {});

// The bytes of every file of a working copy of the set that the set ships and that is not a linked
// picture, by path relative to the copy (a hash and a size per file), to tell afterwards which of
// them play wrote.
class CSampleFilesSnapshot {
 public:
  explicit CSampleFilesSnapshot(const std::string& dir);
  // The files of the snapshot that are gone or hold other bytes now; files made since are not
  // listed.
  std::vector<std::string> ChangedSince() const;
  size_t GetCount() const { return m_files.size(); }

 private:
  static std::map<std::string, std::pair<uint64_t, uint64_t>> Take(const std::string& dir);
  std::string m_dir;
  std::map<std::string, std::pair<uint64_t, uint64_t>> m_files;  // hash, size
};
