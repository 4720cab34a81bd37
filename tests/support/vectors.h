#ifndef ARRAYCNV_TESTS_SUPPORT_VECTORS_H
#define ARRAYCNV_TESTS_SUPPORT_VECTORS_H

#include <cstddef>
#include <vector>

#include "containers/vector.h"

namespace arraycnv::testing {

// A Vector<float> holding values, so that a test can write a signal as a literal.
inline Vector<float> ToVector(const std::vector<float>& values) {
    Vector<float> v(static_cast<int>(values.size()), 0.0f);
    for (int i = 0; i < v.dim(); ++i) v[i] = values[static_cast<std::size_t>(i)];
    return v;
}

}  // namespace arraycnv::testing

#endif
