// A list that owns the objects it points to, in insertion order. It reads like a list of plain
// pointers (iteration, front, back and size give T*), but appending hands the object over, and
// erasing or clearing deletes it; Release takes one out again without deleting it.
#pragma once

#include <cstddef>
#include <iterator>
#include <list>
#include <memory>

template <class T>
class COwnedPtrList {
  using Store = std::list<std::unique_ptr<T>>;

 public:
  class iterator {
   public:
    using iterator_category = std::bidirectional_iterator_tag;
    using value_type = T*;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = T*;

    iterator() = default;
    T* operator*() const { return m_it->get(); }
    iterator& operator++() {
      ++m_it;
      return *this;
    }
    iterator operator++(int) {
      iterator before = *this;
      ++m_it;
      return before;
    }
    iterator& operator--() {
      --m_it;
      return *this;
    }
    iterator operator--(int) {
      iterator before = *this;
      --m_it;
      return before;
    }
    bool operator==(const iterator& other) const { return m_it == other.m_it; }
    bool operator!=(const iterator& other) const { return m_it != other.m_it; }

   private:
    friend class COwnedPtrList;
    explicit iterator(typename Store::const_iterator it) : m_it(it) {}
    typename Store::const_iterator m_it;
  };
  using const_iterator = iterator;
  using value_type = T*;

  COwnedPtrList() = default;
  ~COwnedPtrList() { clear(); }
  COwnedPtrList(const COwnedPtrList&) = delete;
  COwnedPtrList& operator=(const COwnedPtrList&) = delete;

  iterator begin() const { return iterator(m_store.cbegin()); }
  iterator end() const { return iterator(m_store.cend()); }
  size_t size() const { return m_store.size(); }
  bool empty() const { return m_store.empty(); }
  T* front() const { return m_store.front().get(); }
  T* back() const { return m_store.back().get(); }

  // The list takes over the object.
  void push_back(T* p) { m_store.emplace_back(p); }
  void push_front(T* p) { m_store.emplace_front(p); }
  iterator insert(iterator pos, T* p) { return iterator(m_store.emplace(pos.m_it, p)); }
  void push_back(std::unique_ptr<T> p) { m_store.push_back(std::move(p)); }
  iterator insert(iterator pos, std::unique_ptr<T> p) {
    return iterator(m_store.insert(pos.m_it, std::move(p)));
  }

  // Unlinks the object and deletes it; gives the position after it.
  iterator erase(iterator pos) {
    std::unique_ptr<T> p(Release(pos++));
    return pos;
  }
  // Deletes every object, first to last, each once it is out of the list, and empties the list.
  void clear() {
    while (!m_store.empty()) {
      std::unique_ptr<T> p = std::move(m_store.front());
      m_store.pop_front();
    }
  }
  // Unlinks the first object and hands it to the caller; null when the list is empty.
  std::unique_ptr<T> PopFront() {
    if (m_store.empty()) return nullptr;
    std::unique_ptr<T> p = std::move(m_store.front());
    m_store.pop_front();
    return p;
  }
  // Unlinks the object at the position without deleting it: the caller owns it again.
  T* Release(iterator pos) {
    auto it = m_store.erase(pos.m_it, pos.m_it);  // the same node, writable
    T* p = it->release();
    m_store.erase(it);
    return p;
  }

 private:
  Store m_store;
};
