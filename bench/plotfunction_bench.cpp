// Formula curves and fitting: the cost of one formula evaluation with and
// without the library's optimiser, the optimiser's own cost on long chains, a fit of a*exp(-b*x)+c to 10^5 noisy
// points against the reference MINPACK driven by the same fparser residual,
// and a formula curve drawn across 1920 pixel columns against a data curve of
// 1920 points.
//
// Runs under a display (xvfb-run).
#include <benchmark/benchmark.h>

#include <wx/bitmap.h>
#include <wx/dcmemory.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <fparser.hh>

#include "bench/benchsupport.h"
#include "plotkit/ctrl/plotctrl.h"
#include "plotkit/ctrl/plotdrawer.h"
#include "plotkit/data/lmleastsquare.h"
#include "plotkit/data/plotdata.h"
#include "plotkit/data/plotfunction.h"
#include "plotkit/data/plotfunctionparser.h"
// From the tests: the drawer tests' plot control and the MINPACK oracle.
#include "plotkit/ctrl/plotdrawer_fixture.h"
#include "support/minpackoracle.h"

namespace {

const char* const kModel = "a*exp(-b*x)+c";
const char* const kVariables = "a,b,c,x";

void FormulaEval(benchmark::State& state, bool optimize)
{
    wxPlotFunctionParser parser;
    parser.Parse(kModel, kVariables, false);
    if (optimize)
        parser.Optimize();
    double values[] = {2, 0.5, 1, 0};
    double sum = 0;
    for (auto _ : state) {
        values[3] += 1e-6;
        sum += parser.Eval(values);
    }
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations());
}
void BM_FormulaEval(benchmark::State& s) { FormulaEval(s, false); }
void BM_FormulaEvalOptimized(benchmark::State& s) { FormulaEval(s, true); }
BENCHMARK(BM_FormulaEval);
BENCHMARK(BM_FormulaEvalOptimized);

// Parse and Optimize of the chains the library's optimiser is slowest on
// ("x<x<..." and "x=x=...", terms given by the argument), through the
// wrapper, which optimises up to MaxOptimizedTerms terms, and straight
// through the library for comparison. Run pinned to two cores
// (taskset -c 0,1) and note the load (uptime): both move these figures.
std::string Chain(char op, int terms)
{
    std::string formula = "x";
    for (int i = 1; i < terms; ++i) {
        formula += op;
        formula += 'x';
    }
    return formula;
}

void OptimizeChain(benchmark::State& state, char op, bool library)
{
    const std::string formula = Chain(op, int(state.range(0)));
    for (auto _ : state) {
        if (library) {
            FunctionParser parser;
            parser.Parse(formula, "x");
            parser.Optimize();
            benchmark::DoNotOptimize(parser);
        } else {
            wxPlotFunctionParser parser;
            parser.Parse(formula, "x", false);
            parser.Optimize();
            benchmark::DoNotOptimize(parser);
        }
    }
}
void BM_OptimizeLessChain(benchmark::State& s) { OptimizeChain(s, '<', false); }
void BM_OptimizeEqualChain(benchmark::State& s) { OptimizeChain(s, '=', false); }
void BM_LibraryOptimizeLessChain(benchmark::State& s) { OptimizeChain(s, '<', true); }
void BM_LibraryOptimizeEqualChain(benchmark::State& s) { OptimizeChain(s, '=', true); }
BENCHMARK(BM_OptimizeLessChain)->Arg(256)->Arg(257)->Arg(1000)->Arg(2000)->Arg(4000)
    ->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK(BM_OptimizeEqualChain)->Arg(256)->Arg(4000)
    ->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK(BM_LibraryOptimizeLessChain)->Arg(256)->Arg(512)->Arg(1000)
    ->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime()->Iterations(3);
BENCHMARK(BM_LibraryOptimizeEqualChain)->Arg(256)->Arg(512)->Arg(1000)
    ->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime()->Iterations(3);

// Through the curve, as the plot control asks for each column.
void BM_FormulaCurveGetY(benchmark::State& state)
{
    const wxPlotFunction f("2*exp(-0.5*x)+1", "x");
    double x = 0, sum = 0;
    for (auto _ : state) {
        x += 1e-6;
        sum += f.GetY(x);
    }
    benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_FormulaCurveGetY);

struct FitProblem {
    std::vector<double> x, y;
    FitProblem()
    {
        const int n = 100000;
        unsigned long long s = 12345;
        for (int i = 0; i < n; ++i) {
            s = s * 6364136223846793005ULL + 1442695040888963407ULL;
            const double noise = double(s >> 11) / double(1ULL << 53) - 0.5;
            const double xi = i * 1e-4;
            x.push_back(xi);
            y.push_back(5 * std::exp(-0.7 * xi) + 1 + 0.05 * noise);
        }
    }
    wxPlotData Data() const
    {
        const std::unique_ptr<wxPlotData> data(drawertest::MakeData(x, y));
        return *data;
    }
};

const std::vector<double> kStart = {1, 1, 0};

void BM_Fit1e5(benchmark::State& state)
{
    const FitProblem problem;
    LM_LeastSquare fit;
    fit.Create(problem.Data(), wxPlotFunction(kModel, kVariables));
    int evaluations = 0;
    for (auto _ : state)
        evaluations = fit.Fit(kStart.data(), int(kStart.size()));
    state.counters["evaluations"] = evaluations;
    state.counters["b"] = fit.GetParam(1);
}
BENCHMARK(BM_Fit1e5)->Unit(benchmark::kMillisecond);

void BM_Fit1e5CminpackFparser(benchmark::State& state)
{
    const FitProblem problem;
    testsupport::MinpackResult result;
    for (auto _ : state)
        result = testsupport::MinpackFit(kModel, kVariables, problem.x, problem.y, kStart);
    state.counters["evaluations"] = result.evaluations;
    state.counters["b"] = result.params[1];
}
BENCHMARK(BM_Fit1e5CminpackFparser)->Unit(benchmark::kMillisecond);

const int kWidth = 1920;
const int kHeight = 1080;

template <class Drawer, class Curve>
void DrawCurve(benchmark::State& state, Curve* curve)
{
    // A control never shown: the drawers only read its view state.
    drawertest::Owner owner(kWidth, kHeight, wxRect2DDouble(0, 0.5, 10, 6));
    const int index = owner.Add(curve);
    Drawer drawer(&owner);
    drawer.SetDCRect(wxRect(0, 0, kWidth, kHeight));
    drawer.SetPlotViewRect(owner.GetViewRect());
    wxBitmap bitmap(kWidth, kHeight, 24);
    wxMemoryDC dc(bitmap);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    for (auto _ : state)
        drawer.Draw(&dc, curve, index);
}

void BM_FormulaCurve1920Columns(benchmark::State& state)
{
    DrawCurve<wxPlotDrawerCurve>(state, new wxPlotFunction("5*exp(-0.7*x)+1", "x"));
}
BENCHMARK(BM_FormulaCurve1920Columns)->Unit(benchmark::kMicrosecond);

void BM_DataCurve1920Points(benchmark::State& state)
{
    std::vector<double> x, y;
    for (int i = 0; i < kWidth; ++i) {
        x.push_back(i * 10.0 / kWidth);
        y.push_back(5 * std::exp(-0.7 * x.back()) + 1);
    }
    DrawCurve<wxPlotDrawerDataCurve>(state, drawertest::MakeData(x, y));
}
BENCHMARK(BM_DataCurve1920Points)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv)
{
    return benchsupport::RunWithToolkit(argc, argv);
}
