// SPDX-License-Identifier: MIT
// The reference for "zuv check": maps a file (private, read-only, pages put in place at once,
// as zuv does) and sums its 32-bit words, printing the sum.
//   map_and_sum FILE
#include <fcntl.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

int main(int argc, char** argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: map_and_sum FILE\n");
    return 64;
  }
  const int fd = open(argv[1], O_RDONLY);
  struct stat st;
  if (fd < 0 || fstat(fd, &st) != 0) {
    perror(argv[1]);
    return 2;
  }
  const size_t size = (size_t)st.st_size;
  uint64_t sum = 0;
  if (size > 0) {
    const uint8_t* data = mmap(NULL, size, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0);
    if (data == MAP_FAILED) {
      perror(argv[1]);
      return 2;
    }
    const size_t words = size / 4;
    for (size_t i = 0; i < words; ++i) {
      uint32_t w;
      memcpy(&w, data + 4 * i, 4);
      sum += w;
    }
    for (size_t i = 4 * words; i < size; ++i) sum += data[i];
  }
  printf("%llu\n", (unsigned long long)sum);
  return 0;
}
