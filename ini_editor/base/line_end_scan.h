#pragma once
#include <cstddef>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace ormiva {

/// Ctrl-Z, which ends a DOS text file.
constexpr char kCtrlZ = '\x1a';

/// True for the bytes that end a line or the file: CR, LF and Ctrl-Z.
inline bool endsLine(char c) {
  return c == '\r' || c == '\n' || c == kCtrlZ;
}

/// The first CR, LF or Ctrl-Z in [from, to), or `to`. Inline and sixteen bytes at a time where the
/// processor allows it: this scan is most of the work of copying a large INI file.
inline const char* findLineEnd(const char* from, const char* to) {
#if defined(__SSE2__)
  const __m128i cr = _mm_set1_epi8('\r');
  const __m128i lf = _mm_set1_epi8('\n');
  const __m128i ctrlZ = _mm_set1_epi8(kCtrlZ);
  const auto hits = [&](const char* at) {
    const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
    return static_cast<unsigned>(_mm_movemask_epi8(
        _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(chunk, cr), _mm_cmpeq_epi8(chunk, lf)),
                     _mm_cmpeq_epi8(chunk, ctrlZ))));
  };
  // Two chunks a step: most lines end within the first 32 bytes.
  while (to - from >= 32) {
    const unsigned mask = hits(from) | hits(from + 16) << 16;
    if (mask != 0)
      return from + __builtin_ctz(mask);
    from += 32;
  }
  if (to - from >= 16) {
    const unsigned mask = hits(from);
    if (mask != 0)
      return from + __builtin_ctz(mask);
    from += 16;
  }
#endif
  while (from < to && !endsLine(*from))
    ++from;
  return from;
}

}  // namespace ormiva
