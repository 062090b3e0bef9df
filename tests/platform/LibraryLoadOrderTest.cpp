#include <elf.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include "platform/LibraryLoadOrder.h"
#include "support/TempWorkDir.h"

namespace {

// A shared object's file reduced to what the reader looks at: the ELF header, a loaded segment
// over the whole file at address 0x1000, the dynamic section and its string table.
struct SFakeLibrary {
  std::vector<std::string> needed;
  bool bBigEndian = false;
  uint64_t nStringBytesExtra = 0;   // added to DT_STRSZ
  uint64_t nNeededOffsetExtra = 0;  // added to the last DT_NEEDED offset
  bool bUnterminatedLast = false;   // the string table ends inside the last name

  std::string Bytes() const {
    std::string strings(1, '\0');
    std::vector<uint64_t> offsets;
    for (const std::string& n : needed) {
      offsets.push_back(strings.size());
      strings += n;
      strings += '\0';
    }
    if (bUnterminatedLast && !strings.empty()) strings.pop_back();
    if (!offsets.empty()) offsets.back() += nNeededOffsetExtra;
    constexpr uint64_t kBase = 0x1000;
    const uint64_t nDynamicAt = sizeof(Elf64_Ehdr) + 2 * sizeof(Elf64_Phdr);
    const uint64_t nDynamicBytes = (offsets.size() + 3) * sizeof(Elf64_Dyn);
    const uint64_t nStringsAt = nDynamicAt + nDynamicBytes;
    const uint64_t nFileBytes = nStringsAt + strings.size();

    Elf64_Ehdr eh{};
    std::memcpy(eh.e_ident, ELFMAG, SELFMAG);
    eh.e_ident[EI_CLASS] = ELFCLASS64;
    eh.e_ident[EI_DATA] = bBigEndian ? ELFDATA2MSB : ELFDATA2LSB;
    eh.e_type = ET_DYN;
    eh.e_phoff = sizeof(Elf64_Ehdr);
    eh.e_phentsize = sizeof(Elf64_Phdr);
    eh.e_phnum = 2;
    Elf64_Phdr load{}, dynamic{};
    load.p_type = PT_LOAD;
    load.p_vaddr = kBase;
    load.p_filesz = nFileBytes;
    dynamic.p_type = PT_DYNAMIC;
    dynamic.p_offset = nDynamicAt;
    dynamic.p_vaddr = kBase + nDynamicAt;
    dynamic.p_filesz = nDynamicBytes;
    std::vector<Elf64_Dyn> entries;
    for (const uint64_t at : offsets) entries.push_back({DT_NEEDED, {at}});
    entries.push_back({DT_STRTAB, {kBase + nStringsAt}});
    entries.push_back({DT_STRSZ, {strings.size() + nStringBytesExtra}});
    entries.push_back({DT_NULL, {0}});

    std::string out(reinterpret_cast<const char*>(&eh), sizeof eh);
    out.append(reinterpret_cast<const char*>(&load), sizeof load);
    out.append(reinterpret_cast<const char*>(&dynamic), sizeof dynamic);
    out.append(reinterpret_cast<const char*>(entries.data()), entries.size() * sizeof(Elf64_Dyn));
    return out + strings;
  }
};

class LibraryLoadOrderTest : public WorkDirTest {
 protected:
  std::string Write(const std::string& name, const std::string& bytes) {
    m_dir.WriteAll(name, bytes);
    return m_dir.Path() + "/" + name;
  }
};

}  // namespace

TEST_F(LibraryLoadOrderTest, ReadsTheNeededNamesInFileOrder) {
  const std::string path = Write("libroot.so", SFakeLibrary{{"liba.so.1", "libb.so.2"}}.Bytes());
  EXPECT_EQ(plat::NeededLibraries(path), (std::vector<std::string>{"liba.so.1", "libb.so.2"}));
  EXPECT_TRUE(plat::NeededLibraries(Write("libnone.so", SFakeLibrary{}.Bytes())).empty());
}

// Whatever the bytes say, the reader stays inside the file and its tables: a damaged file gives
// no names, or only those that lie whole inside the string table.
TEST_F(LibraryLoadOrderTest, DamagedFilesGiveNoNameOutsideTheirTables) {
  const std::string good = SFakeLibrary{{"liba.so.1", "libb.so.2"}}.Bytes();
  SFakeLibrary bigEndian{{"liba.so.1"}};
  bigEndian.bBigEndian = true;
  SFakeLibrary longTable{{"liba.so.1"}};
  longTable.nStringBytesExtra = 1;
  SFakeLibrary farName{{"liba.so.1", "libb.so.2"}};
  farName.nNeededOffsetExtra = 1000;
  SFakeLibrary unterminated{{"liba.so.1", "libb.so.2"}};
  unterminated.bUnterminatedLast = true;
  std::string farHeaders = good;
  const uint64_t nFarOffset = good.size();
  std::memcpy(farHeaders.data() + offsetof(Elf64_Ehdr, e_phoff), &nFarOffset, sizeof nFarOffset);
  const struct {
    const char* what;
    std::string bytes;
    std::vector<std::string> names;
  } cases[] = {
      {"empty", "", {}},
      {"not an ELF file", std::string(200, 'x'), {}},
      {"cut inside the header", good.substr(0, sizeof(Elf64_Ehdr) - 1), {}},
      {"cut inside the string table", good.substr(0, good.size() - 3), {}},
      {"big-endian", bigEndian.Bytes(), {}},
      {"headers past the end", farHeaders, {}},
      {"string table longer than its segment", longTable.Bytes(), {}},
      {"a name offset past the table", farName.Bytes(), {"liba.so.1"}},
      {"the last name runs to the table's end", unterminated.Bytes(), {"liba.so.1"}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(plat::NeededLibraries(Write("lib.so", c.bytes)), c.names) << c.what;
  EXPECT_TRUE(plat::NeededLibraries(m_dir.Path() + "/missing.so").empty());
}

TEST_F(LibraryLoadOrderTest, OrdersEachLibraryAfterThoseItNeeds) {
  // root needs a and b, a needs b and root (a loop), b needs one found nowhere and a path.
  (void)Write("libroot.so", SFakeLibrary{{"liba.so", "libb.so"}}.Bytes());
  (void)Write("liba.so", SFakeLibrary{{"libb.so", "libroot.so"}}.Bytes());
  (void)Write("libb.so", SFakeLibrary{{"libmissing.so", "/lib/libpath.so"}}.Bytes());
  const std::vector<std::string> dirs = {"", m_dir.Path() + "/nothing-here", m_dir.Path()};
  EXPECT_EQ(plat::LibraryLoadOrder({"libroot.so"}, dirs),
            (std::vector<std::string>{"libb.so", "liba.so", "libroot.so"}));
  EXPECT_EQ(plat::LibraryLoadOrder({"libb.so", "libmissing.so", "libroot.so"}, dirs),
            (std::vector<std::string>{"libb.so", "liba.so", "libroot.so"}));
  EXPECT_TRUE(plat::LibraryLoadOrder({"libroot.so"}, {m_dir.Path() + "/nothing-here"}).empty());
}

// On this system's own libraries: the loader's directories hold the C library, and a library
// with many dependencies comes last, after every one of them, each named once.
TEST(LibraryLoadOrderSystemTest, OrdersTheSystemsLibraries) {
  const std::vector<std::string> dirs = plat::LoaderSearchDirectories();
  ASSERT_FALSE(dirs.empty());
  const std::vector<std::string> order = plat::LibraryLoadOrder({"libSDL2-2.0.so.0"}, dirs);
  ASSERT_GT(order.size(), 5u);
  EXPECT_EQ(order.back(), "libSDL2-2.0.so.0");
  EXPECT_NE(std::find(order.begin(), order.end(), "libc.so.6"), order.end());
  for (size_t i = 0; i < order.size(); ++i) {
    EXPECT_EQ(std::count(order.begin(), order.end(), order[i]), 1) << order[i];
    std::string path;
    for (const std::string& d : dirs)
      if (path.empty() && access((d + "/" + order[i]).c_str(), R_OK) == 0)
        path = d + "/" + order[i];
    for (const std::string& needed : plat::NeededLibraries(path)) {
      const auto at = std::find(order.begin(), order.end(), needed);
      if (at != order.end()) {
        EXPECT_LT(at - order.begin(), static_cast<std::ptrdiff_t>(i)) << needed;
      }
    }
  }
}
