// SPDX-License-Identifier: MIT
#include "records/vector_set.h"

#include <initializer_list>

namespace veltrane::records {

// Asks the processor, while the program runs, which vector instructions it has. The widest set is
// found by trying the candidates from wide to narrow, with SSE2 left as the answer.
bool ProcessorHas(VectorSet vectors) {
  __builtin_cpu_init();
  switch (vectors) {
    case VectorSet::Avx512:
      return __builtin_cpu_supports("avx512f") != 0;
    case VectorSet::Avx:
      return __builtin_cpu_supports("avx") != 0;
    case VectorSet::Sse2:
      return true;
  }
  return false;
}

VectorSet WidestVectorSet() {
  for (const VectorSet vectors : {VectorSet::Avx512, VectorSet::Avx}) {
    if (ProcessorHas(vectors)) return vectors;
  }
  return VectorSet::Sse2;
}

}  // namespace veltrane::records
