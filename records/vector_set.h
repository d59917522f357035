// SPDX-License-Identifier: MIT
// The vector instructions the computations may use: SSE2, which every x86-64 has (and the package
// is built for), or a wider set the processor has, chosen when the program runs. Each set gives
// the same bits.
#pragma once

namespace veltrane::records {

enum class VectorSet { Sse2, Avx, Avx512 };

bool ProcessorHas(VectorSet vectors);
VectorSet WidestVectorSet();

}  // namespace veltrane::records
