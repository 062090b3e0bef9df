/*
 * Moves the whole process into a new folder under the system's temporary one while the object
 * lives, then moves back and deletes it. As the working folder is shared by the process, nested
 * objects must end in reverse order.
 */
#include "support/TempWorkDir.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

TempWorkDir::TempWorkDir() {
  m_old = fs::current_path().string();
  std::string tmpl = (fs::temp_directory_path() / "dravolen-test-XXXXXX").string();
  // mkdtemp writes the name it picks over the X's in tmpl's own buffer.
  char* made = ::mkdtemp(tmpl.data());
  if (!made) throw std::runtime_error("mkdtemp failed");
  m_path = made;
  fs::current_path(m_path);
}

TempWorkDir::~TempWorkDir() {
  std::error_code ec;
  // Errors go to ec because a throw from a destructor would end the program.
  fs::current_path(m_old, ec);
  fs::remove_all(m_path, ec);
}

std::string TempWorkDir::ReadAll(const std::string& name) const {
  std::ifstream in(m_path + "/" + name, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

void TempWorkDir::WriteAll(const std::string& name, const std::string& bytes) const {
  fs::path p = fs::path(m_path) / name;
  fs::create_directories(p.parent_path());
  // A sample picture in the folder is a link to the shared set: replace the link, not its target.
  std::error_code ec;
  fs::remove(p, ec);
  std::ofstream out(p, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::vector<std::string> TempWorkDir::List() const {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(m_path))
    names.push_back(e.path().filename().string());
  // directory_iterator promises no order.
  std::sort(names.begin(), names.end());
  return names;
}
