// The calculator's table of points and, once it has been converted, its copy
// in the other unit system, kept in step through every edit so that
// converting back shows exactly the numbers that were there before. No
// window: which unit system the numbers are in is the caller's to say.
#pragma once

#include "app/forcepoint.h"

#include <map>
#include <memory>

class PointTable {
public:
    // Length and force conversions between the two unit systems: 25.4 mm per
    // inch and 4.44822162 N per pound.
    static double ConvertLength(double value, bool towardEnglish);
    static double ConvertForce(double value, bool towardEnglish);

    // A point in the other unit system, both values normalised as typed ones
    // are; false when a value has no finite counterpart there.
    static bool ConvertPoint(const ForcePoint& point, bool towardEnglish, ForcePoint& converted);

    PointTable();
    ~PointTable();
    PointTable(const PointTable&) = delete;
    PointTable& operator=(const PointTable&) = delete;

    // The table in the units shown, and its copy in the other units (NULL
    // until the first conversion, and again after Clear, Replace or
    // DropOtherUnitPoints).
    const ForcePointMap& Points() const { return m_points; }
    const ForcePointMap* OtherUnitPoints() const { return m_otherUnitPoints.get(); }
    bool Contains(double displacement) const { return m_points.count(displacement) != 0; }

    // Adds a point whose displacement is not yet a key, both values already
    // normalised, and returns its 0-based position in ascending order. The
    // copy gets the point converted, unless it holds that key already (the
    // earlier entry stays); a point with no value in the other units drops
    // the copy. metric: the units the table is in.
    int Insert(double displacement, double force, bool metric);
    // Removes a point (nothing happens when it is absent), and the copy
    // point it stands for.
    void Erase(double displacement);
    // Empties the table; the copy goes.
    void Clear();
    // Puts other points in the table's place; the copy goes.
    void Replace(ForcePointMap points);
    void DropOtherUnitPoints();

    // Converts the whole table to the other unit system: from metric to
    // English when metric, else the other way. With a copy the two only
    // change places; without one every point is converted, and two points
    // that meet in the other units leave the later one. False, with nothing
    // changed, when a value has no counterpart in the other units.
    bool Convert(bool metric);

private:
    ForcePointMap m_points;
    std::unique_ptr<ForcePointMap> m_otherUnitPoints;
    // While the copy exists: which copy key stands for which key of the
    // table, from table key to copy key. Several keys of one table can
    // stand for one key of the other (10.05 mm and 10.10 mm are both 0.40 in),
    // and a key converted afresh need not be the one it came from (0.40 in is
    // 10.16 mm), so edits follow these links rather than converting again.
    typedef std::multimap<double, double> PointLinks;
    PointLinks m_pointLinks;
};
