// Growable arrays: CDArray of plain values or raw pointers it does not own,
// CDStringArray owning C strings, CDObjArray owning heap objects.
#pragma once
#include <cstdint>
#include <cstdlib>
#include <new>
#include <type_traits>

#include "classlib/logfile.h"

#if defined(__SANITIZE_ADDRESS__)
#define DARRAY_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define DARRAY_ASAN 1
#endif
#endif
#ifdef DARRAY_ASAN
#include <sanitizer/common_interface_defs.h>
#endif

template <class T>
class CDArray {
  static_assert(std::is_trivially_copyable<T>::value, "CDArray holds plain values or pointers");

 public:
  explicit CDArray(int32_t step = 10) : Items(nullptr), Step(step), Count(0), Capacity(0), Reserved(0) {}
  CDArray(const CDArray&) = delete;
  CDArray& operator=(const CDArray&) = delete;
  virtual ~CDArray() { RemoveAll(); }

  // Appends one uncleared slot; its index, or -1 when the block cannot grow.
  int32_t AddEmpty() {
    if (Count >= Capacity) {
      int32_t step = Step > 0 ? Step : 1;
      if (Count > INT32_MAX - step) return -1;
      int32_t capacity = Count + step;
      if (capacity > Reserved && !Reserve(capacity)) return -1;
      Mark(Capacity, capacity);
      Capacity = capacity;
    }
    return Count++;
  }
  int32_t Add(T value) {
    int32_t i = AddEmpty();
    if (i >= 0) Items[i] = value;
    return i;
  }
  // No range test: callers pass 0..count-1.
  T& GetAt(int32_t i) { return Items[i]; }
  const T& GetAt(int32_t i) const { return Items[i]; }
  int32_t GetCount() const { return Count; }
  int32_t GetCapacity() const { return Capacity; }
  int32_t GetStep() const { return Step; }

  // Moves the later elements down; 0 when i is out of range.
  int RemoveAt(int32_t i) {
    if (i < 0 || i >= Count) return 0;
    for (int32_t k = i + 1; k < Count; ++k) Items[k - 1] = Items[k];
    --Count;
    return 1;
  }
  void RemoveAll() {
    Mark(Capacity, Reserved);
    std::free(Items);
    Items = nullptr;
    Count = 0;
    Capacity = 0;
    Reserved = 0;
  }
  // Shrinks to n elements and to n rounded up to whole steps (0 releases the
  // block). Nothing happens unless 0 <= n < count.
  void Truncate(int32_t n) {
    if (Items == nullptr || n < 0 || n >= Count) return;
    if (n == 0) {
      RemoveAll();
      return;
    }
    int32_t step = Step > 0 ? Step : 1;
    int32_t capacity = (n + step - 1) / step * step;
    Count = n;
    if (capacity >= Capacity) return;
    Mark(Capacity, Reserved);
    T* items = static_cast<T*>(std::realloc(Items, sizeof(T) * static_cast<size_t>(capacity)));
    if (items == nullptr) {  // keep the old block
      Mark(Reserved, Capacity);
      return;
    }
    Items = items;
    Capacity = capacity;
    Reserved = capacity;
  }
  // Empties the array (elements untouched) and sets the step.
  void SetStep(int32_t step) {
    RemoveAll();
    Step = step;
  }

 private:
  // The block grows by half again (at least to `capacity`), so that adding n
  // elements copies O(n) of them and not O(n^2 / step); the capacity seen
  // outside still grows by steps.
  bool Reserve(int32_t capacity) {
    int32_t want = Reserved > INT32_MAX / 3 * 2 ? INT32_MAX : Reserved + Reserved / 2;
    if (want < capacity) want = capacity;
    Mark(Capacity, Reserved);
    T* items = static_cast<T*>(std::realloc(Items, sizeof(T) * static_cast<size_t>(want)));
    if (items == nullptr && want > capacity) {
      want = capacity;
      items = static_cast<T*>(std::realloc(Items, sizeof(T) * static_cast<size_t>(want)));
    }
    if (items == nullptr) {
      Mark(Reserved, Capacity);
      return false;
    }
    Items = items;
    Reserved = want;
    Mark(Reserved, Capacity);
    return true;
  }
  // Under AddressSanitizer the slots past the capacity stay unreachable, as
  // when the block ended there.
  void Mark(int32_t from, int32_t to) {
#ifdef DARRAY_ASAN
    if (Items != nullptr && from != to)
      __sanitizer_annotate_contiguous_container(Items, Items + Reserved, Items + from, Items + to);
#else
    (void)from;
    (void)to;
#endif
  }

  T* Items;
  int32_t Step;
  int32_t Count;
  int32_t Capacity;
  int32_t Reserved;  // slots in the block
};

typedef CDArray<int32_t> CDLongArray;

namespace DArray_Macro {
// The lowest slot holding null, or a new null slot appended; -1 (and an error
// line) when the array cannot grow.
template <class T>
int32_t DARRAY_SEARCHINDEX(CDArray<T*>& array) {
  for (int32_t i = 0; i < array.GetCount(); ++i) {
    if (array.GetAt(i) == nullptr) return i;
  }
  int32_t i = array.Add(nullptr);
  if (i < 0) PrintErrorLog("DArray_Macro::DARRAY_SEARCHINDEX : 配列に新規要素を追加できませんでした。\n");
  return i;
}
}  // namespace DArray_Macro

class CDStringArray {
 public:
  explicit CDStringArray(int32_t step = 10);
  CDStringArray(const CDStringArray&) = delete;
  CDStringArray& operator=(const CDStringArray&) = delete;
  virtual ~CDStringArray();

  // Appends a heap copy of text; its index, or -1 (also for a null text).
  int32_t Add(const char* text);
  // No range test.
  char* GetAt(int32_t i) { return Array.GetAt(i); }
  const char* GetAt(int32_t i) const { return Array.GetAt(i); }
  int32_t GetCount() const { return Array.GetCount(); }
  // Releases the strings from start on and truncates; no-op unless
  // 0 <= start < count.
  void RemoveFrom(int32_t start);
  void RemoveAll();

 private:
  CDArray<char*> Array;
};

template <class T>
class CDObjArray {
 public:
  explicit CDObjArray(int32_t step = 10) : Array(step) {}
  CDObjArray(const CDObjArray&) = delete;
  CDObjArray& operator=(const CDObjArray&) = delete;
  virtual ~CDObjArray() { RemoveAll(); }

  // Appends a heap copy of value; its index, or -1.
  int32_t Add(const T& value) {
    int32_t i = Array.Add(nullptr);
    if (i < 0) return -1;
    T* copy = new (std::nothrow) T;
    if (copy == nullptr) {
      Array.RemoveAt(i);
      return -1;
    }
    *copy = value;
    Array.GetAt(i) = copy;
    return i;
  }
  // No range test.
  T* GetAt(int32_t i) { return Array.GetAt(i); }
  const T* GetAt(int32_t i) const { return Array.GetAt(i); }
  int32_t GetCount() const { return Array.GetCount(); }

  // Deletes the object in slot i and moves the later ones down; 0 when i is
  // out of range.
  int RemoveAt(int32_t i) {
    if (i < 0 || i >= Array.GetCount()) return 0;
    delete Array.GetAt(i);
    Array.GetAt(i) = nullptr;
    return Array.RemoveAt(i);
  }
  // Deletes the objects from start on and truncates; no-op unless
  // 0 <= start < count.
  void RemoveFrom(int32_t start) {
    if (start < 0 || start >= Array.GetCount()) return;
    for (int32_t i = start; i < Array.GetCount(); ++i) {
      delete Array.GetAt(i);
      Array.GetAt(i) = nullptr;
    }
    Array.Truncate(start);
  }
  void RemoveAll() {
    for (int32_t i = 0; i < Array.GetCount(); ++i) {
      delete Array.GetAt(i);
      Array.GetAt(i) = nullptr;
    }
    Array.RemoveAll();
  }

 private:
  CDArray<T*> Array;
};
