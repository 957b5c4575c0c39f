// Decimal digit counters (the score, the points, the time limit), least
// significant digit first; adding saturates at all nines.
#pragma once
#include <cstddef>
#include <cstdint>

void digits_add(int32_t* digits, int32_t n, int32_t position, int32_t amount);
// list[0] pairs of (position, amount) follow.
void digits_add_list(int32_t* digits, int32_t n, const int32_t* list);
// Lowers the counter by one from the given digit: 0, or -1 when exhausted.
int32_t digits_dec(int32_t* digits, int32_t n, int32_t position);
int32_t digits_value(const int32_t* digits, int32_t n);
// Writes a value of 0 or more into the n digits: digit k := (value / 10^k)
// mod 10, so only its last n digits are kept.
void digits_set(int32_t* digits, int32_t n, int32_t value);
// The highest value of n digits (up to 9): n nines.
constexpr int32_t digits_max(int32_t n) {
  int32_t v = 0;
  for (int32_t i = 0; i < n; ++i) v = v * 10 + 9;
  return v;
}

// The same on a whole counter of the records, its width taken from the array.
template <size_t N>
void digits_add(int32_t (&digits)[N], int32_t position, int32_t amount) {
  digits_add(digits, static_cast<int32_t>(N), position, amount);
}
template <size_t N>
void digits_add_list(int32_t (&digits)[N], const int32_t* list) {
  digits_add_list(digits, static_cast<int32_t>(N), list);
}
template <size_t N>
int32_t digits_dec(int32_t (&digits)[N], int32_t position) {
  return digits_dec(digits, static_cast<int32_t>(N), position);
}
template <size_t N>
int32_t digits_value(const int32_t (&digits)[N]) {
  return digits_value(digits, static_cast<int32_t>(N));
}
template <size_t N>
void digits_set(int32_t (&digits)[N], int32_t value) {
  digits_set(digits, static_cast<int32_t>(N), value);
}
template <size_t N>
constexpr int32_t digits_max(const int32_t (&)[N]) {
  return digits_max(static_cast<int32_t>(N));
}
