#include <Math/Utils.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>

namespace {

// Tolerance of equals: the square root of the double machine epsilon, 2^-26.
const double epsilon2 = 0x1p-26;

// The mean of two values, added from 0.0 in order as the mean of any array is.
double meanOfTwo(double a, double b) { return ((0.0 + a) + b) / 2.0; }

// NaN after every number and equivalent to NaN: a strict weak order, so that
// sorting an array with NaN in it is well defined.
bool nanLast(double a, double b) { return std::isnan(b) ? !std::isnan(a) : a < b; }

} // namespace

namespace Math {

double Utils::sum(std::vector<double> values) {
    double s = 0.0;
    for (double x : values)
        s += x;
    return s;
}

double Utils::mean(std::vector<double> values) {
    if (values.empty())
        return 0.0;
    const double n = static_cast<double>(values.size());
    return sum(std::move(values)) / n;
}

// The middle of the sorted values (the argument is already a copy).
double Utils::median(std::vector<double> values) {
    const std::size_t n = values.size();
    if (n == 0)
        return 0.0;
    std::sort(values.begin(), values.end(), nanLast);
    if (n % 2 == 1)
        return values[n / 2];
    return meanOfTwo(values[n / 2 - 1], values[n / 2]);
}

// A value within the tolerance of zero makes the whole result zero. An empty
// array gives 0 / 0, NaN.
double Utils::harmonicMean(std::vector<double> values) {
    double s = 0.0;
    for (double x : values) {
        if (equals(x, 0.0))
            return 0.0;
        s += 1.0 / x;
    }
    return static_cast<double>(values.size()) / s;
}

// A NaN never replaces the running minimum; a NaN first value stays.
double Utils::min(std::vector<double> values) {
    if (values.empty())
        return 0.0;
    double m = values[0];
    for (double x : values)
        if (x < m)
            m = x;
    return m;
}

double Utils::max(std::vector<double> values) {
    if (values.empty())
        return 0.0;
    double m = values[0];
    for (double x : values)
        if (x > m)
            m = x;
    return m;
}

// Strictly within the tolerance; NaN, or infinities of one sign, are never equal.
bool Utils::equals(double a, double b) { return std::fabs(a - b) < epsilon2; }

} // namespace Math
