// The address sanitizer's options of every program that opens the video system (Window.cpp gives
// them to the sanitizer's run-time; a program that gives options of its own must give these too).
//
// The GL driver keeps thread-local variables in blocks the dynamic loader allocates when a thread
// first touches them. The run-time notes each such block's range, and for a block that starts 16
// bytes past a page it reads the 16 bytes before it as the header older C libraries put there.
// Here those bytes are the run-time's own record of the allocation, so the range it notes starts
// at the id of the allocation's call stack, a small number, and the leak check at exit dies
// reading it ("Tracer caught signal 11: addr=0x11b8"). Whether a block lands there depends only
// on what the process allocated before it, so a change anywhere can bring it on or take it away.
// Unnoted, the blocks are still searched for pointers: the thread's table of its blocks, which the
// check reaches through the thread's control block, points to each of them.
#pragma once

#define PLAT_VIDEO_SANITIZER_OPTIONS "intercept_tls_get_addr=0"
