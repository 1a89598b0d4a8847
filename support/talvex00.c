// SPDX-License-Identifier: MIT
// The signal functions that generated ZUV code calls. postsig(n) posts signal n; issig(n)
// says whether n was posted since it was last tested, and clears it. A signal posted twice
// before a test is seen once. Both are safe against an interrupt routine (on a host, a
// signal handler) that posts while the main loop tests or posts.
//
// Compile and link it with every program that has signal wires:
//   sdcc -mmcs51 -c talvex00.c            (the 8051, with the sdcc template)
//   cc -c talvex00.c                      (host builds, with the host template)
// There are TALVEX_SIGNALS signal numbers (default 64, -DTALVEX_SIGNALS=N to change);
// higher numbers are never posted.

#ifndef TALVEX_SIGNALS
#define TALVEX_SIGNALS 64
#endif

#define TALVEX_BYTES ((TALVEX_SIGNALS + 7) / 8)
#define TALVEX_MASK(n) ((unsigned char)(1u << ((n) & 7u)))

// On a host, issig returns the host template's bit: _Bool, or a byte before C99.
#if defined(__STDC_VERSION__) && __STDC_VERSION__ >= 199901L
#define TALVEX_BIT _Bool
#else
#define TALVEX_BIT unsigned char
#endif

#if defined(__SDCC)

// Each update runs with interrupts off (__critical restores them as they were), and both are
// reentrant, so an interrupt routine may call them while the main loop is inside one.
static volatile unsigned char posted[TALVEX_BYTES];

void postsig(unsigned char n) __reentrant {
  if (n >= TALVEX_SIGNALS) return;
  __critical { posted[n >> 3] |= TALVEX_MASK(n); }
}

__bit issig(unsigned char n) __reentrant {
  unsigned char was = 0;
  if (n >= TALVEX_SIGNALS) return 0;
  __critical {
    was = posted[n >> 3] & TALVEX_MASK(n);
    posted[n >> 3] &= (unsigned char)~TALVEX_MASK(n);
  }
  return was != 0;
}

#elif defined(__STDC_VERSION__) && __STDC_VERSION__ >= 201112L && !defined(__STDC_NO_ATOMICS__)

// Lock-free atomic updates, which a signal handler may make.
#include <stdatomic.h>

static atomic_uchar posted[TALVEX_BYTES];

void postsig(unsigned char n) {
  if (n < TALVEX_SIGNALS) atomic_fetch_or(&posted[n >> 3], TALVEX_MASK(n));
}

TALVEX_BIT issig(unsigned char n) {
  if (n >= TALVEX_SIGNALS) return 0;
  return (atomic_fetch_and(&posted[n >> 3], (unsigned char)~TALVEX_MASK(n)) & TALVEX_MASK(n)) != 0;
}

#else

// Without atomics: one flag a signal, each written in one go. A post that comes between a
// test's read and its clear merges with the post the test has just seen.
#include <signal.h>

static volatile sig_atomic_t posted[TALVEX_SIGNALS];

void postsig(unsigned char n) {
  if (n < TALVEX_SIGNALS) posted[n] = 1;
}

TALVEX_BIT issig(unsigned char n) {
  if (n >= TALVEX_SIGNALS || !posted[n]) return 0;
  posted[n] = 0;
  return 1;
}

#endif
