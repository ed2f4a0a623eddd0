// An executable without the STEP library, the baseline of sdai_registry's size figure.
#include <cstdio>

int main(int argc, char**) {
  std::printf("%d\n", argc);
  return 0;
}
