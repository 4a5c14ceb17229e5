// An interpolating path: a function from a time to a value, given by a list
// of (value, time) pairs. The graph's smooth and straight curves are paths
// over the calculator's table (displacements as times, forces as values).
//
// Evaluation is called once per pixel column on every redraw, so it searches
// the segment by bisection and never allocates.
#pragma once

#include <cassert>
#include <cmath>
#include <cstddef>
#include <iostream>
#include <limits>
#include <utility>
#include <vector>

enum {
    MOTION_PATH_LINEAR = 0,
    MOTION_PATH_QUADRATIC_BSPLINE = 1,
    MOTION_PATH_CUBIC_BSPLINE = 2,
    MOTION_PATH_CUBIC_HERMITE = 3
};

class MotionPath {
public:
    virtual ~MotionPath() {}
    virtual bool is_good() const = 0;
    virtual double value_at_time(double t) const = 0;
};

class ArrayBasedMotionPath : public MotionPath {
public:
    // One pair: the value first, the time second.
    typedef std::pair<double, double> Pair;

    // Times must increase along the arrays; nothing sorts them.
    ArrayBasedMotionPath(const std::vector<double>& values, const std::vector<double>& times,
                         int interpolation = MOTION_PATH_LINEAR, bool cyclic = false,
                         double time_scale = 1.0)
        : _interpolation(interpolation), _cyclic(cyclic), _time_scale(time_scale)
    {
        if (values.size() != times.size()) {
            std::cerr << "ArrayBasedMotionPath:ArrayBasedMotionPath: error: "
                      << "input arrays don't match" << std::endl;
            return;
        }
        _pairs.reserve(values.size());
        for (size_t i = 0; i < values.size(); ++i)
            _pairs.push_back(Pair(values[i], times[i]));
    }

    ~ArrayBasedMotionPath() override {}

    bool is_good() const override { return !_pairs.empty(); }

    double value_at_time(double t) const override
    {
        if (!is_good()) {
            std::cerr << "ArrayBasedMotionPath::value_at_time: error: path is bad" << std::endl;
            return 0.0;
        }

        // remap_time
        const size_t n = _pairs.size();
        const double t0 = time(0);
        const double tn = time(n - 1);
        double T = t * _time_scale;
        const double len = tn - t0;
        // A cycle of no length (all times equal) cannot be wrapped; it is
        // clamped like an open path instead of dividing by zero.
        if (_cyclic && n >= 2 && len > 0 && std::isfinite(len)) {
            T = ((T - t0) + t0) - std::floor((T - t0) / len) * len;
        } else {
            T = clamp_time(T, t0, tn);
        }
        // A time that is not a number (also an infinite time wrapped
        // cyclically) has no place on the path.
        if (std::isnan(T))
            return std::numeric_limits<double>::quiet_NaN();

        switch (_interpolation) {
        case MOTION_PATH_QUADRATIC_BSPLINE:
            return bspline_value(T, 3);
        case MOTION_PATH_CUBIC_BSPLINE:
            return bspline_value(T, 4);
        case MOTION_PATH_CUBIC_HERMITE:
            return hermite_value(T);
        default:
            return linear_value(T);
        }
    }

    virtual double clamp_time(double t, double lo, double hi) const
    {
        if (t < lo)
            return lo;
        if (t > hi)
            return hi;
        return t;
    }

    virtual double lerp(const double* a, const double* b, double u) const
    {
        if (u < 0)
            return *a;
        if (u > 1)
            return *b;
        return *a + u * (*b - *a);
    }

    virtual double linear_value(double t) const
    {
        size_t k;
        double u;
        find_segment(t, k, u);
        if (u == 0)
            return value(k);
        return lerp(&_pairs[k].first, &_pairs[k + 1].first, u);
    }

    virtual double bspline_value(double t, int order) const
    {
        size_t k;
        double u;
        find_segment(t, k, u);
        double end;
        if (end_value(t, end))
            return end;
        const long kk = static_cast<long>(k);
        double s = value(c(kk + 1)) * bspline_basis(t, static_cast<int>(kk), order);
        for (int j = 1; j <= order - 1; ++j)
            s += value(c(kk + 1 - j)) * bspline_basis(t, static_cast<int>(kk - j), order);
        return s;
    }

    virtual double hermite_value(double t) const
    {
        size_t k;
        double u;
        find_segment(t, k, u);
        double end;
        if (end_value(t, end))
            return end;
        const long kk = static_cast<long>(k);
        const size_t a = c(kk - 1), b = c(kk + 1), d = c(kk + 2);
        const double delta = time(b) - time(k);
        const double s0 = (value(b) - value(a)) / (time(b) - time(a));
        const double s1 = (value(d) - value(k)) / (time(d) - time(k));
        const double p0 = value(k);
        const double p1 = value(k) + (delta * s0) / 3;
        const double p2 = value(b) - (delta * s1) / 3;
        const double p3 = value(b);
        // Term by term in the Bezier form; 3u is one factor, as written.
        return std::pow(1 - u, 3) * p0 + std::pow(1 - u, 2) * (3 * u) * p1
            + 3 * u * u * (1 - u) * p2 + u * u * u * p3;
    }

    // Past either end of the path the curves hold its first or last value:
    // true, with that value, when t is not strictly inside the path.
    bool end_value(double t, double& end) const
    {
        if (!(t > time(0))) {
            end = value(0);
            return true;
        }
        if (t >= time(_pairs.size() - 1)) {
            end = value(_pairs.size() - 1);
            return true;
        }
        return false;
    }

    // N(i, order) at t by the Cox-de Boor recursion on clamped knot indices.
    // A knot span of no length contributes nothing (0/0 taken as 0).
    double bspline_basis(double t, int i, int order) const
    {
        if (order <= 1) {
            return (time(c(i)) <= t && t < time(c(i + 1))) ? 1.0 : 0.0;
        }
        const double da = time(c(i + order - 1)) - time(c(i));
        const double alpha = (da != 0) ? (t - time(c(i))) / da : 0.0;
        const double db = time(c(i + order)) - time(c(i + 1));
        const double beta = (db != 0) ? (time(c(i + order)) - t) / db : 0.0;
        return beta * bspline_basis(t, i + 1, order - 1) + alpha * bspline_basis(t, i, order - 1);
    }

    // Read access to the pairs and settings, for the path curve's extent and
    // for copies.
    size_t pair_count() const { return _pairs.size(); }
    double value(size_t k) const
    {
        assert(k < _pairs.size());
        return _pairs[k].first;
    }
    double time(size_t k) const
    {
        assert(k < _pairs.size());
        return _pairs[k].second;
    }
    const std::vector<Pair>& pairs() const { return _pairs; }
    int interpolation() const { return _interpolation; }
    bool cyclic() const { return _cyclic; }
    double time_scale() const { return _time_scale; }

private:
    // The index clamped into the pairs.
    size_t c(long i) const
    {
        if (i < 0)
            return 0;
        const long last = static_cast<long>(_pairs.size()) - 1;
        return static_cast<size_t>(i > last ? last : i);
    }

    // k is the last pair whose time is at or below t, u the fraction of the
    // way to the next pair. Before the first pair (or for a time that is not a
    // number) the search stops at the first pair, after the last at the last,
    // so it never reads past the pairs.
    void find_segment(double t, size_t& k, double& u) const
    {
        assert(is_good());
        const size_t n = _pairs.size();
        u = 0;
        if (!(t > time(0)) || n < 2) {
            k = 0;
            return;
        }
        if (t >= time(n - 1)) {
            k = n - 1;
            return;
        }
        size_t l = 0, r = n - 1;
        size_t m = (l + r) / 2;
        while (m > l) {
            if (time(m) <= t)
                l = m;
            else
                r = m;
            m = (l + r) / 2;
        }
        k = l;
        const double span = time(k + 1) - time(k);
        u = span > 0 ? (t - time(k)) / span : 0.0;
    }

    std::vector<Pair> _pairs;
    int _interpolation;
    bool _cyclic;
    double _time_scale;
};
