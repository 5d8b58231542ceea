#pragma once
// The median and the 99th percentile of a bench's samples.
#include <algorithm>
#include <vector>

struct Percentis {
  double mediana, p99;
};

inline Percentis Calcular(std::vector<double> ms) {
  std::sort(ms.begin(), ms.end());
  const auto em = [&](double q) { return ms[std::min(ms.size() - 1, size_t(q * double(ms.size())))]; };
  return {em(0.5), em(0.99)};
}
