#include "app/pointtable.h"

#include "app/forcefile.h"

#include <algorithm>
#include <iterator>
#include <utility>
#include <vector>

namespace {

const double MM_PER_INCH = 25.4;
const double NEWTONS_PER_POUND = 4.44822162;

}  // namespace

double PointTable::ConvertLength(double value, bool towardEnglish)
{
    return towardEnglish ? value / MM_PER_INCH : value * MM_PER_INCH;
}

double PointTable::ConvertForce(double value, bool towardEnglish)
{
    return towardEnglish ? value / NEWTONS_PER_POUND : value * NEWTONS_PER_POUND;
}

bool PointTable::ConvertPoint(const ForcePoint& point, bool towardEnglish, ForcePoint& converted)
{
    return NormalizePointValue(ConvertLength(point.displacement, towardEnglish), converted.displacement)
        && NormalizePointValue(ConvertForce(point.force, towardEnglish), converted.force);
}

PointTable::PointTable() = default;

PointTable::~PointTable() = default;

int PointTable::Insert(double x, double y, bool metric)
{
    if (m_otherUnitPoints) {
        ForcePoint other{0, 0};
        if (ConvertPoint(ForcePoint{x, y}, metric, other)) {
            m_otherUnitPoints->emplace(other.displacement, other);
            m_pointLinks.emplace(x, other.displacement);
        } else {
            // The point has no value in the other units: the copy can no
            // longer hold the same table, and the next conversion must start
            // afresh (and report the value).
            DropOtherUnitPoints();
        }
    }
    m_points.emplace(x, ForcePoint{x, y});
    return static_cast<int>(std::distance(m_points.begin(), m_points.lower_bound(x)));
}

void PointTable::Erase(double x)
{
    m_points.erase(x);
    if (!m_otherUnitPoints)
        return;
    const auto links = m_pointLinks.equal_range(x);
    std::vector<double> copyKeys;
    for (auto link = links.first; link != links.second; ++link)
        copyKeys.push_back(link->second);
    m_pointLinks.erase(links.first, links.second);
    for (double key : copyKeys) {
        const bool shared = std::any_of(m_pointLinks.begin(), m_pointLinks.end(),
                                        [key](const PointLinks::value_type& link) {
                                            return link.second == key;
                                        });
        if (shared) {
            // That copy point also stands for another point of the table and
            // may carry the removed point's force: rather than guess, drop
            // the copy; the next conversion converts the table afresh.
            DropOtherUnitPoints();
            return;
        }
        m_otherUnitPoints->erase(key);
    }
}

void PointTable::Clear()
{
    m_points.clear();
    DropOtherUnitPoints();
}

void PointTable::Replace(ForcePointMap points)
{
    m_points.swap(points);
    DropOtherUnitPoints();
}

void PointTable::DropOtherUnitPoints()
{
    m_otherUnitPoints.reset();
    m_pointLinks.clear();
}

bool PointTable::Convert(bool metric)
{
    const bool towardEnglish = metric;
    if (!m_otherUnitPoints) {
        std::unique_ptr<ForcePointMap> converted(new ForcePointMap);
        PointLinks links;
        for (const auto& entry : m_points) {
            ForcePoint other{0, 0};
            if (!ConvertPoint(entry.second, towardEnglish, other))
                return false;
            // Two points that meet in the other units: the later one wins.
            // The conversion keeps the order, so every point goes at the end
            // and the hints make each insertion constant time.
            converted->insert_or_assign(converted->end(), other.displacement, other);
            links.emplace_hint(links.end(), other.displacement, entry.first);
        }
        m_points.swap(*converted);
        m_otherUnitPoints = std::move(converted);
        m_pointLinks.swap(links);
    } else {
        m_points.swap(*m_otherUnitPoints);
        PointLinks reversed;
        // Mostly ascending too; a hint that does not fit only costs the
        // search it saves elsewhere, and equal keys keep their order.
        for (const auto& link : m_pointLinks)
            reversed.emplace_hint(reversed.end(), link.second, link.first);
        m_pointLinks.swap(reversed);
    }
    return true;
}
