#include "platform/LibraryLoadOrder.h"

#include <dlfcn.h>
#include <elf.h>
#include <fcntl.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <set>

namespace plat {

namespace {

// Bounds no shared library comes near, so that a damaged file asks for little memory.
constexpr uint16_t kMaxProgramHeaders = 4096;
constexpr uint64_t kMaxDynamicBytes = uint64_t{1} << 20;
constexpr uint64_t kMaxStringBytes = uint64_t{16} << 20;

// Whether n bytes at the offset lie inside the file.
bool Inside(uint64_t nFileSize, uint64_t nOffset, uint64_t n) {
  return nOffset <= nFileSize && n <= nFileSize - nOffset;
}

// Reads n bytes at the offset; false unless every one of them lies inside the file.
bool ReadAt(int fd, uint64_t nFileSize, uint64_t nOffset, void* p, size_t n) {
  if (!Inside(nFileSize, nOffset, n)) return false;
  size_t done = 0;
  while (done < n) {
    const ssize_t r =
        pread(fd, static_cast<char*>(p) + done, n - done, static_cast<off_t>(nOffset + done));
    if (r <= 0) return false;
    done += static_cast<size_t>(r);
  }
  return true;
}

// The file offset of a run of bytes at a virtual address, through the loaded segment that holds
// all of them; false when none does.
bool FileOffsetOf(const std::vector<Elf64_Phdr>& headers, uint64_t nAddress, uint64_t nBytes,
                  uint64_t* pOffset) {
  for (const Elf64_Phdr& ph : headers) {
    if (ph.p_type != PT_LOAD || nAddress < ph.p_vaddr) continue;
    const uint64_t into = nAddress - ph.p_vaddr;
    if (into >= ph.p_filesz || nBytes > ph.p_filesz - into || ph.p_offset > UINT64_MAX - into)
      continue;
    *pOffset = ph.p_offset + into;
    return true;
  }
  return false;
}

}  // namespace

std::vector<std::string> NeededLibraries(const std::string& strPath) {
  std::vector<std::string> names;
  const int fd = open(strPath.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return names;
  struct SClose {
    int fd;
    ~SClose() { close(fd); }
  } closer{fd};
  struct stat st {};
  if (fstat(fd, &st) != 0 || st.st_size <= 0) return names;
  const uint64_t nSize = static_cast<uint64_t>(st.st_size);
  Elf64_Ehdr eh{};
  if (!ReadAt(fd, nSize, 0, &eh, sizeof eh) || std::memcmp(eh.e_ident, ELFMAG, SELFMAG) != 0 ||
      eh.e_ident[EI_CLASS] != ELFCLASS64 || eh.e_ident[EI_DATA] != ELFDATA2LSB ||
      eh.e_phentsize != sizeof(Elf64_Phdr) || eh.e_phnum == 0 || eh.e_phnum > kMaxProgramHeaders)
    return names;
  // Each table is sized only once it is known to lie inside the file.
  if (!Inside(nSize, eh.e_phoff, uint64_t{eh.e_phnum} * sizeof(Elf64_Phdr))) return names;
  std::vector<Elf64_Phdr> headers(eh.e_phnum);
  if (!ReadAt(fd, nSize, eh.e_phoff, headers.data(), headers.size() * sizeof(Elf64_Phdr)))
    return names;
  const Elf64_Phdr* pDynamic = nullptr;
  for (const Elf64_Phdr& ph : headers)
    if (ph.p_type == PT_DYNAMIC) pDynamic = &ph;
  if (!pDynamic || pDynamic->p_filesz > kMaxDynamicBytes ||
      !Inside(nSize, pDynamic->p_offset, pDynamic->p_filesz))
    return names;
  std::vector<Elf64_Dyn> entries(pDynamic->p_filesz / sizeof(Elf64_Dyn));
  if (!ReadAt(fd, nSize, pDynamic->p_offset, entries.data(), entries.size() * sizeof(Elf64_Dyn)))
    return names;
  uint64_t nStrings = 0, nStringBytes = 0;
  bool bStrings = false, bStringBytes = false;
  std::vector<uint64_t> needed;
  for (const Elf64_Dyn& d : entries) {
    if (d.d_tag == DT_NULL) break;
    if (d.d_tag == DT_STRTAB) {
      nStrings = d.d_un.d_ptr;
      bStrings = true;
    } else if (d.d_tag == DT_STRSZ) {
      nStringBytes = d.d_un.d_val;
      bStringBytes = true;
    } else if (d.d_tag == DT_NEEDED) {
      needed.push_back(d.d_un.d_val);
    }
  }
  uint64_t nOffset = 0;
  if (!bStrings || !bStringBytes || nStringBytes == 0 || nStringBytes > kMaxStringBytes ||
      !FileOffsetOf(headers, nStrings, nStringBytes, &nOffset) ||
      !Inside(nSize, nOffset, nStringBytes))
    return names;
  std::string strings(nStringBytes, '\0');
  if (!ReadAt(fd, nSize, nOffset, strings.data(), strings.size())) return names;
  for (const uint64_t at : needed) {
    if (at >= strings.size()) continue;
    const size_t nLength = strnlen(strings.data() + at, strings.size() - at);
    // A name must end inside the table.
    if (nLength > 0 && nLength < strings.size() - at)
      names.emplace_back(strings.data() + at, nLength);
  }
  return names;
}

std::vector<std::string> LibraryLoadOrder(const std::vector<std::string>& names,
                                          const std::vector<std::string>& directories) {
  std::vector<std::string> order;
  std::set<std::string> seen;
  // Names only: one with a slash is a path the loader takes as it stands.
  std::function<void(const std::string&)> visit = [&](const std::string& name) {
    if (name.empty() || name.find('/') != std::string::npos || !seen.insert(name).second) return;
    for (const std::string& dir : directories) {
      const std::string path = dir + "/" + name;
      if (dir.empty() || access(path.c_str(), R_OK) != 0) continue;
      for (const std::string& needed : NeededLibraries(path)) visit(needed);
      order.push_back(name);
      return;
    }
  };
  for (const std::string& name : names) visit(name);
  return order;
}

std::vector<std::string> LoaderSearchDirectories() {
  std::vector<std::string> dirs;
  void* self = dlopen(nullptr, RTLD_LAZY);
  if (!self) return dirs;
  Dl_serinfo size{};
  if (dlinfo(self, RTLD_DI_SERINFOSIZE, &size) == 0 && size.dls_size >= sizeof(Dl_serinfo)) {
    // The loader fills the block it sized: the list, then the strings it points to.
    std::vector<std::max_align_t> block(size.dls_size / sizeof(std::max_align_t) + 1);
    auto* pInfo = reinterpret_cast<Dl_serinfo*>(block.data());
    if (dlinfo(self, RTLD_DI_SERINFOSIZE, pInfo) == 0 && dlinfo(self, RTLD_DI_SERINFO, pInfo) == 0)
      for (unsigned i = 0; i < pInfo->dls_cnt; ++i)
        if (pInfo->dls_serpath[i].dls_name) dirs.emplace_back(pInfo->dls_serpath[i].dls_name);
  }
  dlclose(self);
  return dirs;
}

}  // namespace plat
