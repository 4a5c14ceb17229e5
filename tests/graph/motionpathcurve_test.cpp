// The path curve: its value over the path's span, the extent with headroom
// over an inner peak, and deep copies against shared handles.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "graph/motionpathcurve.h"

namespace {

ArrayBasedMotionPath* NewPath(const std::vector<double>& values, const std::vector<double>& times,
                              int mode = MOTION_PATH_LINEAR)
{
    return new ArrayBasedMotionPath(values, times, mode, false, 1.0);
}

// A path that counts its destructions.
class CountedPath : public ArrayBasedMotionPath {
public:
    CountedPath(int* deleted) : ArrayBasedMotionPath({1, 2}, {0, 1}), m_deleted(deleted) {}
    ~CountedPath() override { ++*m_deleted; }

private:
    int* m_deleted;
};

TEST(MotionPathCurveTest, NeedsAPathOfTwoPairs)
{
    MotionPathCurve curve;
    EXPECT_FALSE(curve.Ok());
    ASSERT_NE(curve.GetPathRefData(), nullptr);
    EXPECT_EQ(curve.GetPathRefData()->m_path, nullptr);
    EXPECT_TRUE(std::isnan(curve.GetY(0)));  // no path: not a number, no crash
    // Fresh data hold the base's pens; a curve that is not Ok hands none out.
    ASSERT_EQ(curve.GetPathRefData()->m_pens.GetCount(), 3u);
    EXPECT_EQ(curve.GetPathRefData()->m_pens[wxPLOTPEN_ACTIVE].ToColour().Blue(), 255);
    EXPECT_FALSE(curve.GetPen(wxPLOTPEN_ACTIVE).Ok());

    curve.SetBoundingRect(wxRect2DDouble(1, 2, 3, 4));  // not Ok: ignored
    curve.SetMotionPath(NewPath({5}, {1}));
    EXPECT_FALSE(curve.Ok());
    EXPECT_EQ(curve.GetBoundingRect(), wxRect2DDouble(0, 0, 0, 0));
    EXPECT_EQ(curve.GetY(1), 5);  // a path there but too short to draw

    curve.SetMotionPath(NewPath({std::vector<double>{}}, {}));
    EXPECT_TRUE(std::isnan(curve.GetY(0)));

    curve.SetMotionPath(NewPath({0, 5, 3}, {0, 1, 2}));
    EXPECT_TRUE(curve.Ok());
    curve.SetMotionPath(nullptr);
    EXPECT_FALSE(curve.Ok());
    EXPECT_TRUE(std::isnan(curve.GetY(1)));
    // The extent stays as the last path left it.
    EXPECT_EQ(curve.GetBoundingRect(), wxRect2DDouble(0, 0, 0, 0));

    EXPECT_STREQ(curve.GetClassInfo()->GetClassName(), wxT("wxPlotCurve"));
}

TEST(MotionPathCurveTest, ExtentLeavesHeadroomOverAnInnerPeak)
{
    const struct {
        std::vector<double> values, times;
        wxRect2DDouble rect;
    } cases[] = {
        {{0, 5, 3}, {0, 1, 2}, wxRect2DDouble(0, 0, 2, 10)},
        {{1, 2, 3}, {0, 1, 2}, wxRect2DDouble(0, 0, 2, 3)},
        {{4, 4, 1}, {0, 1, 2}, wxRect2DDouble(0, 0, 2, 4)},
        {{3, 1}, {0.5, 4}, wxRect2DDouble(0, 0, 4, 3)},
        // The first of two equal peaks; the larger of its two drops.
        {{0, 6, 1, 6, 2}, {1, 2, 3, 4, 5}, wxRect2DDouble(0, 0, 5, 12)},
        {{2, 7, 6}, {0, 1, 3}, wxRect2DDouble(0, 0, 3, 12)},
        {{-5, -2, -4}, {0, 1, 2}, wxRect2DDouble(0, 0, 2, 1)},
    };
    for (const auto& c : cases) {
        MotionPathCurve curve;
        curve.SetMotionPath(NewPath(c.values, c.times));
        const wxRect2DDouble r = curve.GetBoundingRect();
        EXPECT_EQ(r, c.rect) << c.values[1] << ": " << r.m_width << " x " << r.m_height;
    }
}

TEST(MotionPathCurveTest, ValuesOnlyWithinTheSpan)
{
    MotionPathCurve linear;
    linear.SetMotionPath(NewPath({2, 6, 4}, {1, 2, 3}));
    EXPECT_TRUE(std::isnan(linear.GetY(-0.001)));
    EXPECT_TRUE(std::isnan(linear.GetY(3.000001)));
    EXPECT_TRUE(std::isnan(linear.GetY(std::nan(""))));
    EXPECT_EQ(linear.GetY(0), 2);    // before the first time: the first value
    EXPECT_EQ(linear.GetY(0.5), 2);
    EXPECT_EQ(linear.GetY(1.5), 4);
    EXPECT_EQ(linear.GetY(3), 4);
    const wxPlotCurve& base = linear;
    EXPECT_EQ(base.GetY(2.5), 5);  // through the curve base

    MotionPathCurve smooth;
    smooth.SetMotionPath(NewPath({0, 1, 4, 9, 16}, {0, 1, 2, 3, 4}, MOTION_PATH_CUBIC_HERMITE));
    EXPECT_NEAR(smooth.GetY(1.5), 2.25, 1e-12);
    EXPECT_NEAR(smooth.GetY(3.5), 12.375, 1e-12);
}

TEST(MotionPathCurveTest, RefSharesAndCopyIsDeep)
{
    int deleted = 0;
    MotionPathCurve curve;
    curve.SetMotionPath(new CountedPath(&deleted));
    curve.SetOption("name", "linear", true);

    MotionPathCurve shared;
    shared.Ref(curve);
    EXPECT_TRUE(shared == curve);
    const MotionPathCurve copy(curve);
    EXPECT_TRUE(copy != curve);
    EXPECT_NE(copy.GetPathRefData()->m_path, curve.GetPathRefData()->m_path);
    EXPECT_EQ(copy.GetOption("name"), "linear");
    EXPECT_EQ(copy.GetBoundingRect(), curve.GetBoundingRect());
    EXPECT_EQ(deleted, 0);

    // A new path through one handle: the sharer sees it, the copy does not,
    // and the old path is gone.
    shared.SetMotionPath(NewPath({10, 20, 30}, {0, 1, 2}));
    EXPECT_EQ(deleted, 1);
    EXPECT_EQ(curve.GetY(1), 20);
    EXPECT_EQ(curve.GetBoundingRect(), wxRect2DDouble(0, 0, 2, 30));
    EXPECT_EQ(copy.GetY(1), 2);
    EXPECT_EQ(copy.GetBoundingRect(), wxRect2DDouble(0, 0, 1, 2));

    // Setting the path it already holds keeps it.
    shared.SetMotionPath(shared.GetPathRefData()->m_path.get());
    EXPECT_EQ(curve.GetY(2), 30);

    // Assignment shares, like every kit handle.
    MotionPathCurve assigned;
    assigned = copy;
    EXPECT_TRUE(assigned == copy);

    // A copy of a curve without a path has none either.
    const MotionPathCurve empty;
    const MotionPathCurve emptyCopy(empty);
    EXPECT_EQ(emptyCopy.GetPathRefData()->m_path, nullptr);
    EXPECT_FALSE(emptyCopy.Ok());
}

TEST(MotionPathCurveTest, PathGoesWithTheLastHandle)
{
    int deleted = 0;
    {
        MotionPathCurve* curve = new MotionPathCurve;
        curve->SetMotionPath(new CountedPath(&deleted));
        MotionPathCurve keeper;
        keeper.Ref(*curve);
        delete curve;
        EXPECT_EQ(deleted, 0);
        EXPECT_EQ(keeper.GetY(1), 2);
    }
    EXPECT_EQ(deleted, 1);
    // Deleting through the client-data base reaches the same destructor.
    MotionPathCurveRefData* data = new MotionPathCurveRefData;
    data->m_path.reset(new CountedPath(&deleted));
    wxClientDataContainer* asContainer = data;
    delete asContainer;
    EXPECT_EQ(deleted, 2);
}

}  // namespace
