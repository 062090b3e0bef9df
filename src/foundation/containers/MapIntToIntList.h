// Ordered map from ints to int lists held elsewhere (the map never frees them).
#pragma once

#include <cstdint>
#include <map>

class CIntList;

class CMapIntToIntList {
 public:
  virtual ~CMapIntToIntList() = default;

  std::map<int32_t, CIntList*> m_mapLists;
};
