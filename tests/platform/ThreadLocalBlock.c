/* A library loaded at run time with one thread-local block, which the dynamic loader allocates
   for a thread when the thread first touches it (as a GL driver's are). */
_Thread_local char g_block[24];

char* ThreadLocalBlock(void) { return g_block; }
