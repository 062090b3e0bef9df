/*
 * Keeps copies of named byte blocks in one process-wide map, keyed by upper-cased name and type,
 * with a mutex held around each access to the map.
 */
#include "platform/Resources.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace plat {

namespace {

// Converts ASCII letters only, whatever the locale; null becomes an empty string.
std::string Upper(const char* s) {
  std::string out(s ? s : "");
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

struct Registry {
  std::mutex lock;
  // Each resource's bytes live in their own block so that a pointer handed out stays valid
  // while other resources are added.
  std::map<std::pair<std::string, std::string>, std::unique_ptr<std::vector<uint8_t>>> items;
};

Registry& TheRegistry() {
  // Built on first use, so registering from another file's static initialiser works.
  static Registry r;
  return r;
}

}  // namespace

void RegisterResource(const char* name, const char* type, const void* data, size_t size) {
  auto bytes = std::make_unique<std::vector<uint8_t>>();
  // Null data or a zero size still registers an empty resource, which FindResource reports as
  // found.
  if (data && size) {
    const auto* p = static_cast<const uint8_t*>(data);
    bytes->assign(p, p + size);
  }
  Registry& r = TheRegistry();
  std::lock_guard<std::mutex> guard(r.lock);
  r.items[{Upper(name), Upper(type)}] = std::move(bytes);
}

void UnregisterResource(const char* name, const char* type) {
  Registry& r = TheRegistry();
  std::lock_guard<std::mutex> guard(r.lock);
  r.items.erase({Upper(name), Upper(type)});
}

bool FindResource(const char* name, const char* type, ResourceData* out) {
  if (!name || !type) return false;
  Registry& r = TheRegistry();
  std::lock_guard<std::mutex> guard(r.lock);
  auto it = r.items.find({Upper(name), Upper(type)});
  if (it == r.items.end()) return false;
  // A null out just asks whether the resource exists.
  if (out) {
    out->data = it->second->data();
    out->size = it->second->size();
  }
  return true;
}

}  // namespace plat
