// Two-decimal rounding by arithmetic: the table's numbers (every key, list
// row and file value) are whole hundredths, and finding them needs no text.
#pragma once

#include <string>

// The integer nearest to value × 100, judged on the exact value of the
// double, a value exactly halfway between two integers going away from
// zero: the hundredths that printf's "%.2f" writes, but for exact halves
// (0.125 gives 13, -0.125 gives -13; 1.005, stored as 1.00499..., gives
// 100). False, with hundredths left alone, when the value is not finite or
// its magnitude is 1e13 or more; such values are left to the text route.
bool NearestHundredths(double value, long long& hundredths);

// Hundredths written with two decimals: 1234 gives "12.34", -5 "-0.05" and
// 0 "0.00".
std::string HundredthsText(long long hundredths);
