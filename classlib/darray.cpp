// The growable arrays: adding, inserting, removing and growing the blocks of
// CDArray, and the owning string and object arrays.
#include "classlib/darray.h"

#include <cstring>

#include "classlib/gstr.h"

CDStringArray::CDStringArray(int32_t step) : Array(step) {}

CDStringArray::~CDStringArray() { RemoveAll(); }

// Takes the slot first, holding null, and makes the copy after. If the copy cannot be allocated,
// the only thing to undo is giving the slot back with RemoveAt.
int32_t CDStringArray::Add(const char* text) {
  if (text == nullptr) return -1;
  int32_t i = Array.Add(nullptr);
  if (i < 0) return -1;
  size_t n = std::strlen(text) + 1;
  char* copy = new (std::nothrow) char[n];
  if (copy == nullptr) {
    Array.RemoveAt(i);
    return -1;
  }
  std::memcpy(copy, text, n);
  Array.GetAt(i) = copy;
  return i;
}

void CDStringArray::RemoveFrom(int32_t start) {
  if (start < 0 || start >= Array.GetCount()) return;
  for (int32_t i = start; i < Array.GetCount(); ++i) {
    // Each string was allocated with new[], so it is released with delete[]. The slot is nulled
    // before Truncate drops it.
    delete[] Array.GetAt(i);
    Array.GetAt(i) = nullptr;
  }
  // Truncate keeps the capacity in whole steps. With step 10 and start 13, the block shrinks to 20
  // slots.
  Array.Truncate(start);
}

void CDStringArray::RemoveAll() {
  for (int32_t i = 0; i < Array.GetCount(); ++i) {
    delete[] Array.GetAt(i);
    Array.GetAt(i) = nullptr;
  }
  Array.RemoveAll();
}

// Explicit instantiation compiles every member of these two templates here.
template class CDArray<int32_t>;
template class CDObjArray<CGStr>;
