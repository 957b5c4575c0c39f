// The growable array: adds, removes, truncation and its steps.
#include "classlib/darray.h"

// Before gtest: the platform's stat record must precede <sys/stat.h>.
#include "platform/files.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "classlib/gstr.h"
#include "classlib/logfile.h"

namespace {

// Copies the elements through GetAt in index order, so a whole array can be compared against a
// std::vector with one EXPECT_EQ.
std::vector<int32_t> Values(const CDArray<int32_t>& a) {
  std::vector<int32_t> out;
  for (int32_t i = 0; i < a.GetCount(); ++i) out.push_back(a.GetAt(i));
  return out;
}

// Adds 100, 101, ... and asserts that each Add returns the new element's index, which is the count
// before the add. An ASSERT inside a void helper returns only from the helper, so the calling test
// goes on after a failure here.
void Fill(CDArray<int32_t>& a, int n) {
  for (int i = 0; i < n; ++i) ASSERT_EQ(a.Add(100 + i), i);
}

// Counts live instances, to see who deletes what.
struct Tracked {
  // Shared by every test, so each test that reads it sets it to 0 first. Both constructors raise
  // it and the virtual destructor lowers it. Copy assignment leaves it unchanged because no object
  // is created.
  static int live;
  int id = 0;
  Tracked() { ++live; }
  Tracked(const Tracked& o) : id(o.id) { ++live; }
  Tracked& operator=(const Tracked& o) {
    id = o.id;
    return *this;
  }
  virtual ~Tracked() { --live; }
};
int Tracked::live = 0;

// With a step of 10, capacity stays 0 until the first add. It then grows by exactly one step
// whenever the count passes it: ten elements fit in 10, the 11th makes 20, and the 25th ends at
// 30. AddEmpty's slot is written through the reference GetAt returns.
TEST(DArray, GrowsInWholeStepsKeepingElements) {
  CDArray<int32_t> a(10);
  EXPECT_EQ(a.GetCapacity(), 0);
  ASSERT_EQ(a.AddEmpty(), 0);
  EXPECT_EQ(a.GetCapacity(), 10);
  a.GetAt(0) = 100;
  for (int i = 1; i < 10; ++i) a.Add(100 + i);
  EXPECT_EQ(a.GetCapacity(), 10);
  EXPECT_EQ(a.Add(110), 10);
  EXPECT_EQ(a.GetCapacity(), 20);
  for (int i = 11; i < 25; ++i) a.Add(100 + i);
  EXPECT_EQ(a.GetCapacity(), 30);
  std::vector<int32_t> expected;
  for (int i = 0; i < 25; ++i) expected.push_back(100 + i);
  EXPECT_EQ(Values(a), expected);
}

// Thousands of adds: the capacity still moves by steps while the block
// grows faster, and the elements survive every move of it and a truncation.
TEST(DArray, LongGrowthKeepsStepCapacityAndElements) {
  for (int32_t step : {1, 7}) {
    CDArray<int32_t> a(step);
    std::vector<int32_t> expected;
    for (int32_t i = 0; i < 5000; ++i) {
      ASSERT_EQ(a.Add(i * 3), i);
      expected.push_back(i * 3);
      // After adding element i the count is i + 1, and capacity is the smallest multiple of step
      // above i. With step 7, i = 6 gives 7 and i = 7 gives 14.
      ASSERT_EQ(a.GetCapacity(), (i / step + 1) * step) << step << " " << i;
    }
    EXPECT_EQ(Values(a), expected);
    // Truncating also shrinks capacity to the count rounded up to a multiple of the step. With
    // step 7: (1000 + 6) / 7 * 7 = 1001.
    a.Truncate(1000);
    EXPECT_EQ(a.GetCapacity(), (1000 + step - 1) / step * step);
    expected.resize(1000);
    for (int32_t i = 1000; i < 3000; ++i) {
      ASSERT_EQ(a.AddEmpty(), i);
      a.GetAt(i) = -i;
      expected.push_back(-i);
    }
    EXPECT_EQ(a.GetCapacity(), (3000 + step - 1) / step * step);
    EXPECT_EQ(Values(a), expected);
  }
}

// A step of 0 or below must not stop growth. Only the contents are checked here, not the capacity.
TEST(DArray, NonPositiveStepStillGrows) {
  for (int32_t step : {0, -3}) {
    CDArray<int32_t> a(step);
    Fill(a, 3);
    EXPECT_EQ(Values(a), (std::vector<int32_t>{100, 101, 102}));
    a.Truncate(1);
    EXPECT_EQ(Values(a), (std::vector<int32_t>{100}));
  }
}

// Out-of-range indices, count and -1, return 0 and leave the elements alone. A valid one returns 1
// and shifts the later elements down without shrinking the capacity. Removing index 0 from an
// empty array returns 0.
TEST(DArray, RemoveAtKeepsOrderAndRefusesOutOfRange) {
  CDArray<int32_t> a(10);
  Fill(a, 3);
  EXPECT_EQ(a.RemoveAt(3), 0);
  EXPECT_EQ(a.RemoveAt(-1), 0);
  EXPECT_EQ(Values(a), (std::vector<int32_t>{100, 101, 102}));
  EXPECT_EQ(a.RemoveAt(1), 1);
  EXPECT_EQ(Values(a), (std::vector<int32_t>{100, 102}));
  EXPECT_EQ(a.GetCapacity(), 10);
  EXPECT_EQ(a.RemoveAt(1), 1);
  EXPECT_EQ(a.RemoveAt(0), 1);
  EXPECT_EQ(a.GetCount(), 0);
  EXPECT_EQ(a.RemoveAt(0), 0);
}

TEST(DArray, Truncate) {
  struct Case {
    int32_t n;
    int32_t count;
    int32_t capacity;
  } cases[] = {
      {3, 3, 10},   {10, 10, 10}, {11, 11, 20}, {0, 0, 0}, {12, 12, 20},  // not below count: nothing happens
      {20, 12, 20},                                                       //
      {-1, 12, 20},                                                       // negative: nothing happens
  };
  // When n is below the count, the first n elements are kept and capacity becomes n rounded up to
  // a step: 3 gives 10, 11 gives 20, and 0 gives 0. When n is at or above the count (12 or 20), or
  // negative, the 12 elements and capacity 20 are kept.
  for (const Case& c : cases) {
    CDArray<int32_t> a(10);
    Fill(a, 12);
    a.Truncate(c.n);
    EXPECT_EQ(a.GetCount(), c.count) << c.n;
    EXPECT_EQ(a.GetCapacity(), c.capacity) << c.n;
    std::vector<int32_t> expected;
    for (int i = 0; i < c.count; ++i) expected.push_back(100 + i);
    EXPECT_EQ(Values(a), expected) << c.n;
  }
  // Truncating an array that never grew leaves its capacity at 0.
  CDArray<int32_t> empty(10);
  empty.Truncate(0);
  EXPECT_EQ(empty.GetCapacity(), 0);
}

TEST(DArray, RemoveAllAndSetStepStartOver) {
  CDArray<int32_t> a(10);
  Fill(a, 5);
  // RemoveAll frees the block: count and capacity both go to 0, and the next Add lands at index 0
  // again.
  a.RemoveAll();
  EXPECT_EQ(a.GetCount(), 0);
  EXPECT_EQ(a.GetCapacity(), 0);
  EXPECT_EQ(a.Add(7), 0);
  // SetStep drops the element added just before it, so the count is 0 again. The next add gets
  // index 0 and a capacity of one new step, 4.
  a.SetStep(4);
  EXPECT_EQ(a.GetCount(), 0);
  EXPECT_EQ(a.Add(8), 0);
  EXPECT_EQ(a.GetCapacity(), 4);
  EXPECT_EQ(Values(a), (std::vector<int32_t>{8}));
}

// DARRAY_SEARCHINDEX returns the lowest null slot and leaves the count unchanged. If there is no
// null slot, it appends one, raising the count by 1, and returns that slot's index. An empty array
// therefore gives index 0 and count 1.
TEST(DArray, SearchIndexReusesLowestNullSlot) {
  int p = 1, q = 2, r = 3;
  struct Case {
    std::vector<int*> slots;
    int32_t index;
    int32_t count;
  } cases[] = {
      {{&p, nullptr, &q}, 1, 3},
      {{&p, nullptr, &q, nullptr}, 1, 4},
      {{nullptr, &p}, 0, 2},
      {{&p, &q}, 2, 3},
      {{}, 0, 1},
  };
  // A search that finds or appends its slot logs nothing: the error log,
  // created by its first line, stays absent.
  std::string logPath = std::string(YELTWIN_BINARY_DIR) + "/darray_search.log";
  // Deletes any log left by an earlier run, so that the absence check at the end reflects this run
  // only.
  plat_remove(logPath.c_str());
  CLogFile log;
  log.SetFileName(logPath.c_str());
  log.SetLevel(LOG_LEVEL_INFO);
  SetErrorLogFile(&log);
  for (const Case& c : cases) {
    CDArray<int*> a(10);
    for (int* s : c.slots) a.Add(s);
    int32_t i = DArray_Macro::DARRAY_SEARCHINDEX(a);
    ASSERT_EQ(i, c.index);
    ASSERT_EQ(a.GetCount(), c.count);
    ASSERT_GE(i, 0);
    EXPECT_EQ(a.GetAt(i), nullptr);
    // The caller fills the slot; other slots are untouched.
    a.GetAt(i) = &r;
    // Walks only the original slots, so an appended slot, whose index lies past them, is not
    // compared.
    for (int32_t k = 0; k < static_cast<int32_t>(c.slots.size()); ++k) {
      if (k != i) {
        EXPECT_EQ(a.GetAt(k), c.slots[k]);
      }
    }
  }
  SetErrorLogFile(nullptr);
  log.Close();
  EXPECT_EQ(PathFileExistsA(logPath.c_str()), 0);
}

// Destroying a pointer array deletes none of the pointees: both objects stay live and usable.
TEST(DArray, PointerArrayDoesNotOwnItsElements) {
  Tracked::live = 0;
  Tracked a, b;
  {
    CDArray<Tracked*> arr(10);
    arr.Add(&a);
    arr.Add(&b);
  }
  EXPECT_EQ(Tracked::live, 2);
  EXPECT_EQ(a.id, 0);  // still usable
}

// Add stores its own copy of the characters, so editing the source afterwards does not reach the
// stored string. An empty string is stored. A null pointer is refused with -1 and the count is
// unchanged.
TEST(DStringArray, OwnsCopies) {
  CDStringArray a(10);
  char text[] = "value";
  ASSERT_EQ(a.Add(text), 0);
  text[0] = 'X';
  EXPECT_STREQ(a.GetAt(0), "value");
  ASSERT_EQ(a.Add(""), 1);
  EXPECT_STREQ(a.GetAt(1), "");
  EXPECT_EQ(a.Add(nullptr), -1);
  EXPECT_EQ(a.GetCount(), 2);
  a.RemoveAll();
  EXPECT_EQ(a.GetCount(), 0);
  ASSERT_EQ(a.Add("again"), 0);
  EXPECT_STREQ(a.GetAt(0), "again");
}

// RemoveFrom drops every element from start onward. A start at or past the count, or a negative
// start, changes nothing. The following Add returns the remaining count, which shows the count was
// updated.
TEST(DStringArray, RemoveFrom) {
  struct Case {
    int32_t start;
    std::vector<std::string> expected;
  } cases[] = {
      {1, {"a"}},
      {0, {}},
      {2, {"a", "b"}},
      {3, {"a", "b", "c"}},   // not below count
      {-1, {"a", "b", "c"}},  // negative: nothing happens
  };
  for (const Case& c : cases) {
    CDStringArray a(10);
    a.Add("a");
    a.Add("b");
    a.Add("c");
    a.RemoveFrom(c.start);
    std::vector<std::string> got;
    for (int32_t i = 0; i < a.GetCount(); ++i) got.push_back(a.GetAt(i));
    EXPECT_EQ(got, c.expected) << c.start;
    EXPECT_EQ(a.Add("d"), static_cast<int32_t>(c.expected.size()));
  }
}

TEST(DObjArray, OwnsHeapCopies) {
  Tracked::live = 0;
  {
    // Add stores a heap copy of its argument. After four adds, five objects are live: the local t
    // plus the four copies.
    CDObjArray<Tracked> arr(10);
    Tracked t;
    for (int id = 1; id <= 4; ++id) {
      t.id = id;
      ASSERT_EQ(arr.Add(t), id - 1);
    }
    EXPECT_EQ(Tracked::live, 5);
    t.id = 99;
    EXPECT_EQ(arr.GetAt(3)->id, 4);  // a copy, not the source

    // Out-of-range RemoveAt returns 0 and deletes nothing. A valid one deletes that copy and
    // closes the gap.
    EXPECT_EQ(arr.RemoveAt(4), 0);
    EXPECT_EQ(arr.RemoveAt(-1), 0);
    EXPECT_EQ(Tracked::live, 5);
    EXPECT_EQ(arr.RemoveAt(1), 1);
    EXPECT_EQ(Tracked::live, 4);
    ASSERT_EQ(arr.GetCount(), 3);
    EXPECT_EQ(arr.GetAt(0)->id, 1);
    EXPECT_EQ(arr.GetAt(1)->id, 3);
    EXPECT_EQ(arr.GetAt(2)->id, 4);

    // RemoveFrom(1) on three elements deletes two copies, so live falls from 4 to 2.
    arr.RemoveFrom(-1);
    arr.RemoveFrom(3);
    EXPECT_EQ(Tracked::live, 4);
    arr.RemoveFrom(1);
    EXPECT_EQ(Tracked::live, 2);
    ASSERT_EQ(arr.GetCount(), 1);
    EXPECT_EQ(arr.GetAt(0)->id, 1);
    EXPECT_EQ(arr.Add(t), 1);
  }
  // At scope end, t is destroyed and the array's destructor deletes its two remaining copies,
  // bringing live to 0.
  EXPECT_EQ(Tracked::live, 0);  // the destructor deleted the rest
}

// The array is on the heap so that its destruction happens at an explicit delete. CGStr's ==
// against a C string answers 1 for equal.
TEST(DObjArray, StringsAreReleasedWithTheArray) {
  // LeakSanitizer reports the strings if the array keeps them.
  auto* names = new CDObjArray<CGStr>(10);
  names->Add(CGStr("SP_PLAYER"));
  names->Add(CGStr("表示"));
  EXPECT_EQ(*names->GetAt(1) == "表示", 1);
  names->RemoveAll();
  EXPECT_EQ(names->GetCount(), 0);
  names->Add(CGStr("again"));
  delete names;
}

}  // namespace
