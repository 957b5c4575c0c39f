// String-keyed hash of named values with a fixed number of buckets.
#pragma once
#include <cstdint>
#include <new>

#include "classlib/darray.h"
#include "classlib/gstr.h"

template <class T>
class CGNamed {
 public:
  CGNamed() : Name(), Value() {}
  CGNamed(const CGNamed& other) : Name(other.Name), Value(other.Value) {}
  virtual ~CGNamed() { Name.Clear(); }

  int Reset() {
    Name.Clear();
    Value = T();
    return 1;
  }
  CGNamed& operator=(const CGNamed& other) {
    if (this != &other) {
      Name = other.Name;
      Value = other.Value;
    }
    return *this;
  }
  CGStr GetName() const { return Name; }
  // The name without a copy.
  const CGStr& NameRef() const { return Name; }
  T& GetValue() { return Value; }
  const T& GetValue() const { return Value; }
  int SetName(const char* text) { return Name.Set(text); }
  // 0 for a null pointer.
  int SetValue(const T* value) {
    if (value == nullptr) return 0;
    Value = *value;
    return 1;
  }

 private:
  CGStr Name;
  T Value;
};

template <class T>
class CGHash {
 public:
  typedef CDObjArray<CGNamed<T>> Bucket;

  CGHash() : BucketCount(0), Buckets(nullptr) { Create(10); }
  CGHash(const CGHash&) = delete;
  CGHash& operator=(const CGHash&) = delete;
  virtual ~CGHash() { ReleaseBuckets(); }

  // A fresh table of n empty buckets; 0 (old table kept) when n < 1 or the
  // table cannot be allocated.
  int Create(int32_t n) {
    if (n < 1) return 0;
    Bucket* buckets = new (std::nothrow) Bucket[n];
    if (buckets == nullptr) return 0;
    ReleaseBuckets();
    Buckets = buckets;
    BucketCount = n;
    return 1;
  }

  // Bucket of a name: the sum of its bytes (0..255 each) modulo the count.
  int32_t BucketOf(const char* name) const {
    if (BucketCount < 1) return 0;
    uint32_t sum = 0;
    if (name != nullptr) {
      for (const unsigned char* p = reinterpret_cast<const unsigned char*>(name); *p; ++p) sum += *p;
    }
    return static_cast<int32_t>(sum % static_cast<uint32_t>(BucketCount));
  }
  int32_t GetBucketCount() const { return BucketCount; }

  // Replaces the value of an entry of equal name, or appends a copy.
  // 0 when there are no buckets or the copy cannot be appended.
  int Set(const CGNamed<T>& entry) {
    if (Buckets == nullptr) return 0;
    const CGStr& name = entry.NameRef();
    Bucket& bucket = Buckets[BucketOf(name.GetBuffer())];
    int32_t i = Find(bucket, name);
    if (i >= 0) {
      *bucket.GetAt(i) = entry;
      return 1;
    }
    return bucket.Add(entry) >= 0 ? 1 : 0;
  }
  int Set(const char* name, const T* value) {
    CGNamed<T> entry;
    if (!entry.SetName(name) || !entry.SetValue(value)) return 0;
    return Set(entry);
  }

  int Exists(const CGStr& name) const {
    if (Buckets == nullptr) return 0;
    return Find(Buckets[BucketOf(name.GetBuffer())], name) >= 0 ? 1 : 0;
  }
  int Exists(const char* name) const {
    if (name == nullptr) return 0;
    return Exists(CGStr(name));
  }

  // The entry's value, or the miss value (reset to 0 on every lookup).
  T& Lookup(const CGStr& name) {
    MissValue = T();
    if (Buckets == nullptr) return MissValue;
    Bucket& bucket = Buckets[BucketOf(name.GetBuffer())];
    int32_t i = Find(bucket, name);
    if (i < 0) return MissValue;
    return bucket.GetAt(i)->GetValue();
  }
  T& Lookup(const char* name) { return Lookup(CGStr(name)); }

  // Deletes the entry of that name; 0 when there is none.
  int Remove(const CGStr& name) {
    if (Buckets == nullptr) return 0;
    Bucket& bucket = Buckets[BucketOf(name.GetBuffer())];
    int32_t i = Find(bucket, name);
    if (i < 0) return 0;
    return bucket.RemoveAt(i);
  }
  int Remove(const char* name) { return Remove(CGStr(name)); }
  // 1 unless the entry exists and cannot be removed.
  int RemoveIfPresent(const char* name) {
    if (name == nullptr || !Exists(name)) return 1;
    return Remove(name);
  }

 protected:
  void ReleaseBuckets() {
    delete[] Buckets;
    Buckets = nullptr;
    BucketCount = 0;
  }

  int32_t BucketCount;
  Bucket* Buckets;

 private:
  static int32_t Find(const Bucket& bucket, const CGStr& name) {
    for (int32_t i = 0; i < bucket.GetCount(); ++i) {
      if (bucket.GetAt(i)->NameRef() == name) return i;
    }
    return -1;
  }

  static inline T MissValue{};
};
