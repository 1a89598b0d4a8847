// SPDX-License-Identifier: MIT
// Preloaded into talvex by bench/talvex_start.sh: prints the wall-clock time of the first
// image Qt puts into a window over the X shared-memory extension (the first painted window),
// and ends the process FIRST_FRAME_EXIT_MS milliseconds later (0: at once).
#define _GNU_SOURCE
#include <dlfcn.h>
#include <pthread.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

typedef struct {
  unsigned int sequence;
} cookie_t;
typedef cookie_t (*put_image_t)(void*, uint32_t, uint32_t, uint16_t, uint16_t, uint16_t, uint16_t, uint16_t, uint16_t,
                                int16_t, int16_t, uint8_t, uint8_t, uint8_t, uint32_t, uint32_t);

static void* exitLater(void* ms) {
  const long wait = (long)(intptr_t)ms;
  const struct timespec t = {wait / 1000, (wait % 1000) * 1000000};
  nanosleep(&t, NULL);
  _exit(0);
}

cookie_t xcb_shm_put_image(void* c, uint32_t drawable, uint32_t gc, uint16_t tw, uint16_t th, uint16_t sx, uint16_t sy,
                           uint16_t sw, uint16_t sh, int16_t dx, int16_t dy, uint8_t depth, uint8_t format,
                           uint8_t sendEvent, uint32_t segment, uint32_t offset) {
  static put_image_t real;
  static int seen;
  // Qt loads the library with its platform plugin, out of RTLD_NEXT's reach.
  if (!real) real = (put_image_t)dlsym(dlopen("libxcb-shm.so.0", RTLD_LAZY), "xcb_shm_put_image");
  const cookie_t r = real(c, drawable, gc, tw, th, sx, sy, sw, sh, dx, dy, depth, format, sendEvent, segment, offset);
  if (!seen++) {
    struct timespec t;
    clock_gettime(CLOCK_REALTIME, &t);
    fprintf(stderr, "first-frame %lld\n", (long long)t.tv_sec * 1000000000LL + t.tv_nsec);
    const char* after = getenv("FIRST_FRAME_EXIT_MS");
    const long ms = after ? atol(after) : 0;
    pthread_t thread;
    if (ms <= 0 || pthread_create(&thread, NULL, exitLater, (void*)(intptr_t)ms) != 0) _exit(0);
  }
  return r;
}
