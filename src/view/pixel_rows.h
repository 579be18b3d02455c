// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The inner loops of the flood fill, along one row of pixels. A fill spends
// its time finding where runs of one colour end, and GCC does not vectorise
// a loop that stops at its first odd pixel; so a row is looked at sixteen
// pixels a step with the widest instructions the processor has.

#include <QRgb>

#if defined(__SSE2__) || defined(_M_X64)
#define QUADERFELD_SSE2 1
#include <emmintrin.h>
#endif
// AVX2 is chosen at run time, which needs GCC's or Clang's target attribute.
#if defined(QUADERFELD_SSE2) && defined(__GNUC__)
#define QUADERFELD_AVX2 1
#include <immintrin.h>
#endif

namespace pixel_rows {

// One pixel a step: for any processor, and for a row's last pixels.
struct Plain {
    // Gives the run of colour c that starts at `from` the brush, up to `end`
    // at most, and returns where the run stopped.
    static int fillRun(QRgb* row, int from, int end, QRgb c, QRgb brush) {
        for (; from < end && row[from] == c; ++from) row[from] = brush;
        return from;
    }
    // The first x in [from, end) whose pixel has the colour c, or end.
    static int findColour(const QRgb* row, int from, int end, QRgb c) {
        while (from < end && row[from] != c) ++from;
        return from;
    }
};

// Sixteen pixels a step through the block operations of the instruction
// set in Simd; the pixels left over go one by one. Colours are passed as
// plain values: once inlined, the compiler keeps them in vector registers.
template <class Simd>
struct Blocks {
    static constexpr int Block = 16;

    static int fillRun(QRgb* row, int from, int end, QRgb c, QRgb brush) {
        for (; from + Block <= end && Simd::allAre(row + from, c); from += Block) Simd::store(row + from, brush);
        return Plain::fillRun(row, from, end, c, brush);
    }
    static int findColour(const QRgb* row, int from, int end, QRgb c) {
        while (from + Block <= end && Simd::noneAre(row + from, c)) from += Block;
        return Plain::findColour(row, from, end, c);
    }
};

#ifdef QUADERFELD_SSE2
// Every x86-64 processor has SSE2: four 128-bit lanes a block.
struct Sse2 {
    static __m128i same(const QRgb* block, int lane, QRgb colour) {
        return _mm_cmpeq_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(block) + lane),
                               _mm_set1_epi32(static_cast<int>(colour)));
    }
    static bool allAre(const QRgb* block, QRgb colour) {
        const __m128i all = _mm_and_si128(_mm_and_si128(same(block, 0, colour), same(block, 1, colour)),
                                          _mm_and_si128(same(block, 2, colour), same(block, 3, colour)));
        return _mm_movemask_epi8(all) == 0xffff;
    }
    static bool noneAre(const QRgb* block, QRgb colour) {
        const __m128i any = _mm_or_si128(_mm_or_si128(same(block, 0, colour), same(block, 1, colour)),
                                         _mm_or_si128(same(block, 2, colour), same(block, 3, colour)));
        return _mm_movemask_epi8(any) == 0;
    }
    static void store(QRgb* block, QRgb colour) {
        for (int lane = 0; lane < 4; ++lane)
            _mm_storeu_si128(reinterpret_cast<__m128i*>(block) + lane, _mm_set1_epi32(static_cast<int>(colour)));
    }
};
using Sse2Rows = Blocks<Sse2>;
#endif

#ifdef QUADERFELD_AVX2
// Two 256-bit lanes a block. Besides being wider, these instructions are
// spared the penalty that SSE2 code pays on AVX processors while other code
// has left the upper halves of the registers dirty: after Qt's own fill of
// the picture, the SSE2 loops ran a fifth slower until a vzeroupper.
#define QUADERFELD_AVX2_FUNCTION __attribute__((target("avx2")))
struct Avx2 {
    QUADERFELD_AVX2_FUNCTION static __m256i same(const QRgb* block, int lane, QRgb colour) {
        return _mm256_cmpeq_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(block) + lane),
                                  _mm256_set1_epi32(static_cast<int>(colour)));
    }
    QUADERFELD_AVX2_FUNCTION static bool allAre(const QRgb* block, QRgb colour) {
        return _mm256_movemask_epi8(_mm256_and_si256(same(block, 0, colour), same(block, 1, colour))) == -1;
    }
    QUADERFELD_AVX2_FUNCTION static bool noneAre(const QRgb* block, QRgb colour) {
        return _mm256_movemask_epi8(_mm256_or_si256(same(block, 0, colour), same(block, 1, colour))) == 0;
    }
    QUADERFELD_AVX2_FUNCTION static void store(QRgb* block, QRgb colour) {
        const __m256i paint = _mm256_set1_epi32(static_cast<int>(colour));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(block), paint);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(block) + 1, paint);
    }
};
using Avx2Rows = Blocks<Avx2>;

inline bool processorHasAvx2() {
    static const bool hasAvx2 = __builtin_cpu_supports("avx2");
    return hasAvx2;
}
#endif

}  // namespace pixel_rows
