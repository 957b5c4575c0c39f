// Named values and the hash table.
#include "classlib/ghash.h"

#include <gtest/gtest.h>

#include <string>

namespace {

typedef CGHash<int32_t> Hash;

// Set takes the value by pointer, so Put passes the address of its own copy and returns Set's
// result: 1 when stored, 0 when refused.
int Put(Hash& h, const char* name, int32_t value) { return h.Set(name, &value); }

// A hash whose table is gone, as after a failed construction-time Create.
class BucketlessHash : public Hash {
 public:
  // Releasing the table in the constructor leaves a bucket count of 0, the state every call in
  // RefusesEverythingWithoutBuckets relies on.
  BucketlessHash() { ReleaseBuckets(); }
};

TEST(GNamed, ValueAndName) {
  CGNamed<int32_t> n;
  // A default entry has no name block at all, not an allocated empty name.
  EXPECT_EQ(n.GetName().GetBuffer(), nullptr);
  EXPECT_EQ(n.GetValue(), 0);
  int32_t v = 42;
  EXPECT_EQ(n.SetName("RTT"), 1);
  EXPECT_EQ(n.SetValue(&v), 1);
  // A null value is refused and the earlier 42 stays.
  EXPECT_EQ(n.SetValue(nullptr), 0);
  EXPECT_EQ(n.GetValue(), 42);

  // The copy keeps its own name, so renaming n afterwards leaves it at "RTT".
  CGNamed<int32_t> copy(n);
  n.SetName("other");
  EXPECT_EQ(copy.GetName() == "RTT", 1);
  EXPECT_EQ(copy.GetValue(), 42);
  CGNamed<int32_t> assigned;
  assigned = n;
  EXPECT_EQ(assigned.GetName() == "other", 1);

  EXPECT_EQ(n.Reset(), 1);
  EXPECT_EQ(n.GetName().GetBuffer(), nullptr);
  EXPECT_EQ(n.GetValue(), 0);
}

TEST(GHash, BucketIsUnsignedByteSumModuloCount) {
  Hash h;
  // clang-format off
  struct Case {
    const char* name;
    int32_t bucket;
  } cases[] = {
      {"RTT", 0},   // 0x52 + 0x54 + 0x54 = 250
      {"AB", 1},    // 131
      {"BA", 1},
      {"", 0},
      {"表", 1},    // 0x95 + 0x5C = 241
      {"\xB1", 7},  // 177
      {"\xFF\xFF\xFF", 5},  // 765
  };
  // clang-format on
  EXPECT_EQ(h.GetBucketCount(), 10);
  // Each sum is reduced modulo the 10 buckets, e.g. 177 % 10 = 7 and 765 % 10 = 5; the empty name
  // sums to 0.
  for (const Case& c : cases) EXPECT_EQ(h.BucketOf(c.name), c.bucket) << c.name;
}

TEST(GHash, NamesSharingABucketStaySeparate) {
  Hash h;
  // "AB", "BA" and "@C" all sum to 131.
  ASSERT_EQ(Put(h, "AB", 1), 1);
  ASSERT_EQ(Put(h, "BA", 2), 1);
  ASSERT_EQ(Put(h, "@C", 3), 1);
  ASSERT_EQ(Put(h, "表示", 4), 1);
  EXPECT_EQ(h.Lookup("AB"), 1);
  EXPECT_EQ(h.Lookup("BA"), 2);
  EXPECT_EQ(h.Lookup("@C"), 3);
  EXPECT_EQ(h.Lookup(CGStr("表示")), 4);
  EXPECT_EQ(h.Exists("ab"), 0);  // case-sensitive

  // Removing the first of a bucket moves the later ones down.
  EXPECT_EQ(h.Remove("AB"), 1);
  EXPECT_EQ(h.Exists("AB"), 0);
  EXPECT_EQ(h.Lookup("BA"), 2);
  EXPECT_EQ(h.Lookup("@C"), 3);
  EXPECT_EQ(h.Remove(CGStr("@C")), 1);
  EXPECT_EQ(h.Lookup("BA"), 2);
}

TEST(GHash, SettingANameAgainReplacesItsValue) {
  Hash h;
  Put(h, "SP_PLAYER", 3);
  Put(h, "SP_PLAYER", 8);
  EXPECT_EQ(h.Lookup("SP_PLAYER"), 8);
  // Lookup returns a reference to the stored value, so assigning through it changes the entry.
  h.Lookup("SP_PLAYER") = 11;  // access to the stored value
  EXPECT_EQ(h.Lookup("SP_PLAYER"), 11);
  EXPECT_EQ(h.Remove("SP_PLAYER"), 1);
  EXPECT_EQ(h.Exists("SP_PLAYER"), 0);  // there was only one entry
  EXPECT_EQ(h.Remove("SP_PLAYER"), 0);
}

TEST(GHash, MissReadsZeroEvenAfterAWriteThroughAnEarlierMiss) {
  Hash h;
  Put(h, "RTT", 5);
  // A miss hands back a writable reference, yet the 99 written here does not survive: the next
  // miss, in this hash or in another one, reads 0 again.
  int32_t& miss = h.Lookup("nothing");
  EXPECT_EQ(miss, 0);
  miss = 99;
  EXPECT_EQ(h.Lookup("nothing"), 0);
  EXPECT_EQ(h.Exists("nothing"), 0);
  EXPECT_EQ(h.Lookup("RTT"), 5);
  Hash other;
  other.Lookup("x") = 7;
  EXPECT_EQ(h.Lookup("y"), 0);
}

TEST(GHash, CreateEmptiesAndRefusesAnEmptyTable) {
  Hash h;
  Put(h, "a", 1);
  Put(h, "b", 2);
  EXPECT_EQ(h.Create(10), 1);
  EXPECT_EQ(h.GetBucketCount(), 10);
  EXPECT_EQ(h.Exists("a"), 0);
  EXPECT_EQ(h.Exists("b"), 0);
  Put(h, "c", 3);
  // A count of zero or below is refused and leaves the old table, with its entries, in place.
  EXPECT_EQ(h.Create(0), 0);
  EXPECT_EQ(h.Create(-4), 0);
  EXPECT_EQ(h.GetBucketCount(), 10);
  EXPECT_EQ(h.Lookup("c"), 3);
  EXPECT_EQ(h.Create(3), 1);
  EXPECT_EQ(h.BucketOf("RTT"), 1);  // 250 % 3
}

TEST(GHash, RemoveIfPresent) {
  Hash h;
  Put(h, "tex", 2);
  // RemoveIfPresent reports 1 for a null or absent name, where Remove reports 0 for an absent one.
  EXPECT_EQ(h.RemoveIfPresent(nullptr), 1);
  EXPECT_EQ(h.RemoveIfPresent("absent"), 1);
  EXPECT_EQ(h.Remove("absent"), 0);
  EXPECT_EQ(h.RemoveIfPresent("tex"), 1);
  EXPECT_EQ(h.Exists("tex"), 0);
  EXPECT_EQ(h.Exists(static_cast<const char*>(nullptr)), 0);
}

TEST(GHash, RefusesEverythingWithoutBuckets) {
  BucketlessHash h;
  EXPECT_EQ(h.GetBucketCount(), 0);
  EXPECT_EQ(Put(h, "RTT", 1), 0);
  CGNamed<int32_t> entry;
  entry.SetName("RTT");
  EXPECT_EQ(h.Set(entry), 0);
  EXPECT_EQ(h.Exists("RTT"), 0);
  EXPECT_EQ(h.Lookup("RTT"), 0);
  EXPECT_EQ(h.Remove("RTT"), 0);
  // Even with no table, RemoveIfPresent still reports 1.
  EXPECT_EQ(h.RemoveIfPresent("RTT"), 1);
  // A later Create gives it a table again.
  EXPECT_EQ(h.Create(10), 1);
  EXPECT_EQ(Put(h, "RTT", 1), 1);
  EXPECT_EQ(h.Lookup("RTT"), 1);
}

TEST(GHash, SetRefusesANullValue) {
  Hash h;
  EXPECT_EQ(h.Set("a", nullptr), 0);
  EXPECT_EQ(h.Exists("a"), 0);
}

}  // namespace
