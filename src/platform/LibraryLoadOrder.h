// The shared libraries that some libraries need, in an order they can be loaded one at a time:
// each after every library it needs. The loader holds one lock through a whole load, so a set of
// a hundred libraries loaded by one call keeps every other thread's load waiting until the last
// is bound; loaded one at a time, the others' loads find the lock free in between.
#pragma once

#include <string>
#include <vector>

namespace plat {

// The names a shared library's file says it needs (its DT_NEEDED entries, in file order). Empty
// when the file is not a 64-bit little-endian shared object or its tables lie outside it.
std::vector<std::string> NeededLibraries(const std::string& strPath);

// The names of the named libraries and of every library they need, each after those it needs
// and the named ones after all of theirs. A library's file is looked for in the directories in
// the order given, only to read what it needs; the loader still picks the file each name loads.
// A name found in none of them is left out, with what it needs, and so is one with a slash.
std::vector<std::string> LibraryLoadOrder(const std::vector<std::string>& names,
                                          const std::vector<std::string>& directories);

// The loader's own search directories for the running program (its library path, run path and
// system directories, in the loader's order).
std::vector<std::string> LoaderSearchDirectories();

}  // namespace plat
