// Resources built into the program, found by name and type (such as a wave of type "WAVE").
// The program registers them at start; names and types match without regard to letter case.
#pragma once

#include <cstddef>
#include <cstdint>

namespace plat {

struct ResourceData {
  const uint8_t* data = nullptr;
  size_t size = 0;
};

// Adds (or replaces) a resource; the bytes are copied.
void RegisterResource(const char* name, const char* type, const void* data, size_t size);
void UnregisterResource(const char* name, const char* type);
// The bytes of a resource, valid until it is replaced or unregistered; false when none is known.
bool FindResource(const char* name, const char* type, ResourceData* out);

}  // namespace plat
