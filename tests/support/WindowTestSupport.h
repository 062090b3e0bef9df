// A window whose procedure records what it receives, for the windowing tests (offscreen driver).
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "platform/Clock.h"
#include "platform/Messages.h"
#include "platform/Window.h"

struct Received {
  plat::HWND hwnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
};

class WindowTest : public ::testing::Test {
 protected:
  static std::vector<Received>& Log() {
    static std::vector<Received> log;
    return log;
  }
  // Records every message, quits when the top-level window is destroyed and leaves the rest to
  // the default procedure.
  static LRESULT RecordingProc(plat::HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Log().push_back(Received{hwnd, message, wParam, lParam});
    if (message == plat::WM_DESTROY && !plat::GetParent(hwnd)) {
      plat::PostQuitMessage(0);
      return 0;
    }
    return plat::DefWindowProc(hwnd, message, wParam, lParam);
  }

  void SetUp() override {
    plat::ShutdownWindowing();
    Log().clear();
    ASSERT_TRUE(plat::InitWindowing());
  }
  void TearDown() override {
    plat::ShutdownWindowing();
    plat::ReleaseTestClock();
  }

  // Registers a class and makes the 1024 x 768 top-level window, shown, with its queue emptied.
  plat::HWND MakeMainWindow(UINT classStyle = plat::CS_DBLCLKS, plat::HCURSOR cursor = nullptr) {
    plat::WNDCLASS wc;
    wc.style = classStyle;
    wc.lpfnWndProc = &RecordingProc;
    wc.hCursor = cursor;
    wc.lpszClassName = "OpenGL";
    EXPECT_NE(plat::RegisterClass(wc), 0);
    plat::HWND hwnd = plat::CreateWindowEx(plat::WS_EX_APPWINDOW, "OpenGL", "Velmar 3",
                                           plat::WS_POPUP, 0, 0, 1024, 768, nullptr, nullptr);
    EXPECT_NE(hwnd, nullptr);
    plat::ShowWindow(hwnd, plat::SW_SHOW);
    Drain();
    Log().clear();
    return hwnd;
  }

  // Every message waiting now (the system's events included), removed from the queue.
  static std::vector<plat::MSG> Drain() {
    std::vector<plat::MSG> out;
    plat::MSG m;
    while (plat::PeekMessage(&m, nullptr, 0, 0, plat::PM_REMOVE)) {
      out.push_back(m);
      if (m.message == plat::WM_QUIT) break;
    }
    return out;
  }

  // Only the messages of the given kinds, in order.
  static std::vector<plat::MSG> Only(const std::vector<plat::MSG>& all, std::vector<UINT> kinds) {
    std::vector<plat::MSG> out;
    for (const plat::MSG& m : all)
      for (UINT k : kinds)
        if (m.message == k) out.push_back(m);
    return out;
  }
};
