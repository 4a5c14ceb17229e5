// Formatting and reading of the numbers the calculator shows, stores and
// writes to its files.
#pragma once

#include <wx/string.h>

#include <string>

// Writes a value with a fixed number of decimals, as printf's "%.Nf" does,
// except that a value lying exactly halfway between two results goes away
// from zero (0.125 gives "0.13", -0.125 gives "-0.13").
//
// "Exactly halfway" is judged on the exact decimal value of the double, not
// on the text the user typed: 0.125 and 0.0625 are exact binary fractions and
// are true halves, while 1.005 and 2.675 are stored as 1.00499999... and
// 2.67499999... and go down to "1.00" and "2.67". This is the only rule that
// gives the same answer for a value however it was produced (typed, converted
// or read from a file), and it is the rule printf already follows for every
// value that is not an exact half.
//
// A result that rounds to zero is written without a minus sign ("0.00", never
// "-0.00"): -0 and 0 are the same table key and must show the same text.
// Values that are not finite are written as printf writes them ("inf", "nan").
wxString FormatFixed(double value, int decimals);
std::string FormatFixedString(double value, int decimals);

// The same, keeping printf's sign on a result that rounds to zero: a tiny
// negative value gives "-0.000". For computed results, where the sign tells
// which side of zero the value lies; table keys use FormatFixed.
wxString FormatSignedFixed(double value, int decimals);

// Reads a number with the C library's decimal conversion. The whole text must
// be used: leading white space is accepted, anything after the number
// (trailing white space included) is not, and neither is an empty text. Only
// finite values are accepted ("nan", "inf" and overflowing exponents are
// refused). Returns false and leaves value alone when the text is refused.
bool ParseNumber(const wxString& text, double& value);
