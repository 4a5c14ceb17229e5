// One point of the calculator's table and the table itself.
#pragma once

#include <map>

// Displacement (inches or millimetres) and the force measured there (pounds or
// newtons); the unit system is the one the calculator window shows.
struct ForcePoint {
    double displacement;
    double force;
};

// The calculator's table: points ordered by displacement, the key always equal
// to the point's displacement, every value a two-decimal number.
typedef std::map<double, ForcePoint> ForcePointMap;
