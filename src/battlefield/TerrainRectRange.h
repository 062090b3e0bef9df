// The blocked rectangles of a terrain object as a range to walk over in place: the rectangle
// list of one of its states, or one rectangle standing for them (a plain gate's bounding
// rectangle), or nothing. The hot queries of the battlefield's cells walk these for every object
// of a cell many times a frame, so the range copies nothing; it is read at once and must not
// outlive a change of the object's states.
#pragma once

#include <cstddef>
#include <iterator>
#include <list>

#include "foundation/geometry/Rect2i.h"

class CTerrainRectRange {
 public:
  class const_iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = CRect2i;
    using difference_type = std::ptrdiff_t;
    using pointer = const CRect2i*;
    using reference = const CRect2i&;

    const_iterator() = default;
    const_iterator(std::list<CRect2i>::const_iterator it, const CRect2i* pOne)
        : m_it(it), m_pOne(pOne) {}
    reference operator*() const { return m_pOne ? *m_pOne : *m_it; }
    pointer operator->() const { return &**this; }
    const_iterator& operator++() {
      if (m_pOne)
        m_pOne = nullptr;
      else
        ++m_it;
      return *this;
    }
    const_iterator operator++(int) {
      const_iterator old = *this;
      ++*this;
      return old;
    }
    bool operator==(const const_iterator& o) const { return m_pOne == o.m_pOne && m_it == o.m_it; }

   private:
    std::list<CRect2i>::const_iterator m_it;
    // Set while the single rectangle has not been passed yet.
    const CRect2i* m_pOne = nullptr;
  };

  // No rectangle.
  CTerrainRectRange() : m_pList(&NoRects()) {}
  explicit CTerrainRectRange(const std::list<CRect2i>& rects) : m_pList(&rects) {}
  // Just the one rectangle.
  explicit CTerrainRectRange(const CRect2i& rc) : m_pList(&NoRects()), m_rcOne(rc), m_bOne(true) {}
  CTerrainRectRange(const CTerrainRectRange& other) = default;
  CTerrainRectRange& operator=(const CTerrainRectRange& other) = default;

  const_iterator begin() const {
    return m_bOne ? const_iterator(m_pList->end(), &m_rcOne) : const_iterator(m_pList->begin(), nullptr);
  }
  const_iterator end() const { return const_iterator(m_pList->end(), nullptr); }
  bool empty() const { return !m_bOne && m_pList->empty(); }
  size_t size() const { return m_bOne ? 1 : m_pList->size(); }
  // The first rectangle; the range must not be empty.
  const CRect2i& front() const { return m_bOne ? m_rcOne : m_pList->front(); }
  // Union of all rectangles, where empty ones do not widen it; (0, 0, 0, 0) for no rectangle.
  CRect2i GetBoundingRect() const;

 private:
  static const std::list<CRect2i>& NoRects();

  const std::list<CRect2i>* m_pList;
  CRect2i m_rcOne;
  bool m_bOne = false;
};
