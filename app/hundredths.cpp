#include "app/hundredths.h"

#include <cmath>

namespace {

// Beyond this the product's integer part needs too many bits for the
// fraction to be looked at, and the text route is cheap enough.
const double LIMIT = 1e13;

}  // namespace

bool NearestHundredths(double value, long long& hundredths)
{
    const double magnitude = std::fabs(value);
    if (!(magnitude < LIMIT))
        return false;  // a NaN too
    // Rounding is symmetric about zero, so the magnitude is rounded and the
    // sign put back.
    //
    // The product x = magnitude × 100 is product + error exactly: the error
    // of a rounded product is a double, and fma gives it exactly. Below 0.25
    // x is far from the first half, and the error could be lost to
    // underflow.
    const double product = magnitude * 100.0;
    long long rounded = 0;
    if (product >= 0.25) {
        const double error = std::fma(magnitude, 100.0, -product);
        const double whole = std::floor(product);
        // Both differences are exact: product and whole are within a factor
        // of two of each other (or whole is 0), and so are the fraction and
        // one half from 0.25 up; below that the fraction is a multiple of
        // product's last place, as is the difference.
        const double fraction = product - whole;
        const double aboveHalf = fraction - 0.5;
        // The exact x - whole - 1/2 is aboveHalf + error, and a rounded sum
        // has the sign of the exact one, zero only when it is zero.
        const double side = aboveHalf + error;
        rounded = static_cast<long long>(whole) + (side >= 0 ? 1 : 0);
    }
    hundredths = value < 0 ? -rounded : rounded;
    return true;
}

std::string HundredthsText(long long hundredths)
{
    // Written backwards into a buffer long enough for any long long.
    char buffer[32];
    char* p = buffer + sizeof buffer;
    unsigned long long rest = hundredths < 0 ? 0ULL - static_cast<unsigned long long>(hundredths)
                                             : static_cast<unsigned long long>(hundredths);
    for (int digit = 0; digit < 3 || rest != 0; ++digit) {
        if (digit == 2)
            *--p = '.';
        *--p = static_cast<char>('0' + rest % 10);
        rest /= 10;
    }
    if (hundredths < 0)
        *--p = '-';
    return std::string(p, buffer + sizeof buffer);
}
