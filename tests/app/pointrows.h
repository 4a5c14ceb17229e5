// A point table as the calculator's list shows it: one row of two "%.2f"
// texts per point, in ascending order.
#pragma once

#include "app/forcepoint.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace calculatortest {

typedef std::vector<std::pair<std::string, std::string>> Rows;

// The rows of a table, checking on the way that every key is its point's
// displacement.
inline Rows TableRows(const ForcePointMap& table)
{
    Rows rows;
    for (const auto& entry : table) {
        EXPECT_EQ(entry.first, entry.second.displacement);
        char x[64];
        char y[64];
        std::snprintf(x, sizeof x, "%.2f", entry.second.displacement);
        std::snprintf(y, sizeof y, "%.2f", entry.second.force);
        rows.emplace_back(x, y);
    }
    return rows;
}

}  // namespace calculatortest
