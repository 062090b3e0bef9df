// Program entry.
#include "foundation/Log.h"

int main(int /*argc*/, char** /*argv*/) {
  OpenLogFile("result.txt");
  return 0;
}
