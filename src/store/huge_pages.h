#ifndef ARRAYCNV_STORE_HUGE_PAGES_H
#define ARRAYCNV_STORE_HUGE_PAGES_H

#include <cstddef>

namespace arraycnv {

// Asks the kernel to back the whole 2 MB pages within data..data+size with huge pages. Meant
// for freshly allocated, untouched storage of tens of megabytes: faulting it in 4 KB at a time,
// or visiting it at random on small pages, costs more than the work done on it. Changes
// nothing but timing; a kernel without the advice ignores it.
void AdviseHugePages(const void* data, std::size_t size);

}  // namespace arraycnv

#endif
