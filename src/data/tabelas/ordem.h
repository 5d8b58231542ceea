#pragma once
// Three-way comparison of two values that have operator<: -1, 0 or 1 as `a` comes before, with or
// after `b`.
template <typename T>
int Ordem(const T& a, const T& b) {
  return a < b ? -1 : (b < a ? 1 : 0);
}
