#pragma once
#include <cstdint>

// The row blend eight pixels at a time, for x86-64 machines with AVX2 (checked at run time): the
// blend of sprites drawn 1:1 is most of such a frame. Same arithmetic as the SSE2 and scalar
// code, so the same pixels. (Sampling scaled sprites this way gained nothing measurable: there
// the per-pixel texel loads dominate.)
namespace rt::pixel_avx2 {

bool Available();
// Blends the row, eight pixels at a time and the rest masked; returns how many (all of them).
int OverRowTinted(uint32_t* dst, const uint32_t* src, int count, uint32_t tint);

}  // namespace rt::pixel_avx2
