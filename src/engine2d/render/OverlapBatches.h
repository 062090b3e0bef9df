// Things drawn one after another, each with a look (what its draw binds and sets) and the screen
// box its pixels lie in, regrouped into batches of one look so that a run of one look costs one
// draw. Things whose pixels cannot meet may be drawn in any order; those that may meet keep
// theirs: each thing joins the last batch of its look unless a thing before it that may cover
// one of its pixels (a shared cell of a screen grid) lies in that batch's stead or after it, and
// then starts a new batch. Drawn batch after batch in the order they were started, each thing in
// its own order within its batch, every pixel sees the same fragments in the same order.
#pragma once

#include <cstdint>
#include <vector>

class COverlapBatches {
 public:
  // A new sequence for a screen of the size in pixels.
  void Begin(int nWidth, int nHeight);
  // The next thing: its look and the box, in pixels, its corners lie in (a pixel more all round
  // is taken). A box wholly off the screen touches no cell and joins its look's last batch.
  void Add(int nLook, float x0, float y0, float x1, float y1);
  // The next thing, which may touch any pixel (a corner at or behind the eye).
  void AddAnywhere(int nLook);
  // The things added, by the index of their adding, batch after batch.
  const std::vector<int>& Order();
  int GetBatchCount() const { return static_cast<int>(m_aBatchLook.size()); }

 private:
  void AddCells(int nLook, int cx0, int cy0, int cx1, int cy1);
  int m_nWidth = 0, m_nHeight = 0, m_nGridWidth = 0, m_nGridHeight = 0;
  std::vector<int> m_aCellLast;     // the last batch that touched each cell, -1 for none
  std::vector<int> m_aBatchLook;    // each batch's look
  std::vector<int> m_aLookLast;     // each look's last batch, -1 for none
  std::vector<int> m_aBatchOf;      // each thing's batch
  std::vector<int> m_aBatchStart, m_aOrder;
};
