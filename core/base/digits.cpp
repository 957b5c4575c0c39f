// Decimal digit counters: adding with carry, counting down, reading and
// writing their value.
#include "core/base/digits.h"

// Adds at one digit and carries upward a single step at a time, for example {9,9,0} plus 1 at
// digit 0 gives {0,0,1}; a carry past the top digit sets every digit to 9.
void digits_add(int32_t* digits, int32_t n, int32_t position, int32_t amount) {
  if (!digits || position < 0 || position >= n) return;
  int32_t d = digits[position] + amount;
  for (;;) {
    digits[position] = d;
    if (d <= 9) return;
    digits[position] = d - 10;
    position += 1;
    if (position >= n) {
      for (int32_t i = 0; i < n; ++i) digits[i] = 9;
      return;
    }
    d = digits[position] + 1;
  }
}

void digits_add_list(int32_t* digits, int32_t n, const int32_t* list) {
  if (!digits || !list) return;
  // list[0] is the pair count; a position outside 0..n-1 is skipped.
  for (int32_t k = 0; k < list[0]; ++k) {
    int32_t position = list[1 + 2 * k], amount = list[2 + 2 * k];
    if (position < 0 || position >= n) continue;
    digits[position] += amount;
    if (digits[position] <= 9) continue;
    if (position == n - 1) {
      for (int32_t i = 0; i < n; ++i) digits[i] = 9;
    } else {
      digits[position] -= 10;
      digits_add(digits, n, position + 1, 1);
    }
  }
}

int32_t digits_dec(int32_t* digits, int32_t n, int32_t position) {
  if (!digits || position < 0 || position >= n) return -1;
  if (digits[position] > 0) {
    digits[position] -= 1;
    return 0;
  }
  // Borrows from the next digit up, so {0,3} becomes {9,2}; an all-zero counter reaches position
  // n, gives -1 and is left unchanged.
  if (digits_dec(digits, n, position + 1) != 0) return -1;
  digits[position] = 9;
  return 0;
}

int32_t digits_value(const int32_t* digits, int32_t n) {
  int32_t v = 0, scale = 1;
  // Least significant first: {5,2} gives 25.
  for (int32_t i = 0; i < n; ++i, scale *= 10) v += digits[i] * scale;
  return v;
}

void digits_set(int32_t* digits, int32_t n, int32_t value) {
  for (int32_t k = 0; k < n; ++k) {
    // 1234 into three digits gives {4,3,2}.
    digits[k] = value % 10;
    value /= 10;
  }
}
