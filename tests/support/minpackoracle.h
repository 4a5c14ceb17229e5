// The reference MINPACK (cminpack's lmdif) driven by a plain fparser residual
// with the fitter's rule for undefined values: the oracle that fitting tests
// and benchmarks compare LM_LeastSquare with. Test and benchmark use only.
#pragma once

#include <cminpack.h>
#include <fparser.hh>

#include <cmath>
#include <string>
#include <vector>

namespace testsupport {

struct MinpackResult {
    std::vector<double> params;
    double norm = 0;
    int info = 0;
    int evaluations = 0;
    long skipped = 0;
};

// Fits the formula's parameters (its variables but the last, which is x) to
// the points with lmdif and the fitter's settings.
inline MinpackResult MinpackFit(const std::string& formula, const std::string& variables,
                                const std::vector<double>& x, const std::vector<double>& y,
                                const std::vector<double>& start)
{
    struct Problem {
        FunctionParser parser;
        const std::vector<double>* x;
        const std::vector<double>* y;
        std::vector<double> values;
        long skipped = 0;
    } problem;
    problem.parser.Parse(formula, variables);
    problem.x = &x;
    problem.y = &y;
    const int n = int(start.size());
    const int m = int(x.size());
    problem.values.assign(size_t(n) + 1, 0.0);

    auto residuals = [](void* p, int m, int n, const double* params, double* fvec, int) {
        Problem& pr = *static_cast<Problem*>(p);
        for (int j = 0; j < n; ++j)
            pr.values[j] = params[j];
        for (int i = 0; i < m; ++i) {
            pr.values[n] = (*pr.x)[i];
            const double f = pr.parser.Eval(pr.values.data());
            if (pr.parser.EvalError() == 0 && std::isfinite(f)) {
                fvec[i] = (*pr.y)[i] - f;
            } else {
                fvec[i] = 0;
                ++pr.skipped;
            }
        }
        return 0;
    };

    MinpackResult result;
    result.params = start;
    const size_t ms = size_t(m), ns = size_t(n);
    std::vector<double> fvec(ms), diag(ns), fjac(ms * ns), qtf(ns), wa1(ns), wa2(ns), wa3(ns),
        wa4(ms);
    std::vector<int> ipvt(ns);
    result.info = lmdif(residuals, &problem, m, n, result.params.data(), fvec.data(), 1e-14,
                        1e-14, 1e-14, 200 * (n + 1), 1e-15, diag.data(), 1, 0.1, 0,
                        &result.evaluations, fjac.data(), m, ipvt.data(), qtf.data(), wa1.data(),
                        wa2.data(), wa3.data(), wa4.data());
    result.norm = enorm(m, fvec.data());
    result.skipped = problem.skipped;
    return result;
}

}  // namespace testsupport
