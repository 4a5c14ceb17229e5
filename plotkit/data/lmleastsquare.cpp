/*
 * Fits the parameters of a parsed formula to plot points with a Levenberg-Marquardt least-squares
 * search built on the MINPACK-1 routines. Create checks the points and formula and sizes the work
 * arrays, and Fit fills the starting parameters and runs Minimize. Minimize alternates
 * ForwardJacobian, QRFactorize and ComputeLMParameter, which uses QRSolve, and evaluates the
 * formula only through ComputeResiduals. The formula's first n variables are the parameters and
 * its last is x, and each residual is y minus the formula's value. The progress callback and print
 * interval are static, shared by every instance.
 */
#include "plotkit/data/lmleastsquare.h"

#include <wx/log.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <new>

namespace {

// Reached only through ComputeResiduals with flag 0, which Minimize makes only when
// s_printInterval is above zero. Returning false ends the fit.
LM_LeastSquareProgressCallback s_progressCallback = nullptr;
// 0 means no progress calls, so between Jacobians Minimize checks neither the callback nor
// m_abort.
int s_printInterval = 0;

// MINPACK's max and min. std::max and std::min return their first argument
// when the other is NaN, so a NaN gradient norm (residuals that overflowed, or
// a NaN y) would read as 0 and stop the fit as "converged"; these keep the
// reference's answer for every argument, NaN included, and so its steps.
inline double MinpackMax(double a, double b)
{
    return a >= b ? a : b;
}

inline double MinpackMin(double a, double b)
{
    return a <= b ? a : b;
}

// Column j of a column-major matrix with leading dimension ld.
inline double& At(double* a, int ld, int i, int j)
{
    // Element (i, j) sits at i + j*ld. Example: with ld 5, element (2, 1) is index 7. The size_t
    // product keeps a large m*n from overflowing int.
    return a[i + size_t(j) * size_t(ld)];
}

}  // namespace

LM_LeastSquare::LM_LeastSquare()
{
    Init();
}

LM_LeastSquare::~LM_LeastSquare()
{
    // A fit in progress holds pointers into the work arrays; the object
    // cannot go away under it, so this only ever runs with no fit running.
    m_fitting = false;
    Destroy();
}

void LM_LeastSquare::Init()
{
    // Reset runs first, and the tuning constants it does not touch are then set.
    Reset();
    // About the machine epsilon of double. m_initValue is the start used for missing or non-finite
    // parameters, and m_factor scales the first step bound.
    m_machinePrecision = 1.2e-16;
    m_initValue = 0.1;
    m_factor = 0.1;
    m_smallest = 1e-38;
    m_ftol = m_xtol = m_gtol = 1e-14;
    m_epsfcn = 1e-15;
}

void LM_LeastSquare::Reset()
{
    m_resultText.clear();
    m_data.Destroy();
    m_function.Destroy();
    m_ok = m_fitting = m_abort = false;
    for (std::vector<double>* array : {&m_variables, &m_params, &m_residuals, &m_diag,
                                       &m_jacobian, &m_qtf})
        std::vector<double>().swap(*array);
    std::vector<int>().swap(m_pivots);
    m_skippedCount = m_n = m_m = 0;
    m_norm = 0;
    m_evaluationCount = 0;
    m_ldfjac = 0;
    m_maxEvaluations = 0;
    // -1 makes GetResultMessage return m_resultText until a fit sets a code.
    m_resultCode = -1;
    // Mode 1 lets Minimize derive the scales in m_diag from the Jacobian's column norms.
    m_mode = 1;
}

void LM_LeastSquare::Destroy()
{
    // Refusing during a fit keeps alive the arrays Minimize is using, for instance when a progress
    // callback calls Create.
    if (m_fitting)
        return;
    Reset();
}

bool LM_LeastSquare::Create(const wxPlotData& data, const wxPlotFunction& function)
{
    if (m_fitting)
        return false;
    Destroy();
    if (!data.Ok() || !function.Ok())
        return false;
    const int points = data.GetCount();
    // The last formula variable is x, so a formula with 3 variables has 2 parameters.
    const int params = function.GetVariableCount() - 1;
    // Without a parameter there is nothing to fit, and the work arrays
    // would get sizes of 0 or -1.
    if (params < 1) {
        m_resultText = "Unable to fit since the formula has no parameter besides x";
        return false;
    }
    // Minimize needs at least as many residuals as parameters. Example: 3 points allow up to 3
    // parameters, while a single point is never enough.
    if (points < 2 || points < params)
        return false;

    m_data = data;
    m_function = function;

    // A non-finite y would poison every residual, and a non-finite x gives
    // no point to fit to.
    const double* x = data.GetXArray();
    const double* y = data.GetYArray();
    for (int i = 0; i < points; ++i) {
        if (!std::isfinite(x[i]) || !std::isfinite(y[i])) {
            Destroy();
            m_resultText = "Unable to fit data since some values are NaN";
            return false;
        }
    }

    m_n = params;
    m_m = points;
    // Each array is sized exactly. The variables take params + 1 slots, the last holding x. The
    // Jacobian is m by n, column-major with leading dimension m. The scales, Q'f and pivots take n
    // entries each.
    try {
        m_variables.assign(size_t(params) + 1, 0.0);
        m_params.assign(size_t(params), 0.0);
        m_residuals.assign(size_t(points), 0.0);
        m_diag.assign(size_t(params), 0.0);
        m_jacobian.assign(size_t(points) * size_t(params), 0.0);
        m_qtf.assign(size_t(params), 0.0);
        m_pivots.assign(size_t(params), 0);
    } catch (const std::bad_alloc&) {
        Destroy();
        return false;
    }
    // The evaluation budget counts n evaluations per Jacobian. With 2 parameters the fit may
    // evaluate 600 times.
    m_maxEvaluations = 200 * (params + 1);
    m_ldfjac = points;
    m_ok = true;
    return true;
}

int LM_LeastSquare::Fit(const double* initialValues, int count)
{
    // A formula or data set resized since Create would no longer fit the arrays, so ShapeUnchanged
    // refuses it.
    if (!m_ok || m_fitting || !ShapeUnchanged())
        return 0;
    m_skippedCount = 0;
    m_resultCode = -1;
    m_norm = 0;
    m_evaluationCount = 0;

    // More starting values than parameters are rejected. Fewer fill the first entries, and the
    // rest start at m_initValue. Example: 1 value v for 3 parameters gives (v, 0.1, 0.1).
    if (initialValues && count > 0) {
        if (count > m_n)
            return 0;
        for (int i = 0; i < count; ++i) {
            if (std::isfinite(initialValues[i])) {
                m_params[i] = initialValues[i];
            } else {
                m_params[i] = m_initValue;
                wxLogWarning("Initial value is NaN in LM_LeastSquare::Fit");
            }
        }
        for (int i = count; i < m_n; ++i)
            m_params[i] = m_initValue;
    } else {
        std::fill(m_params.begin(), m_params.end(), m_initValue);
    }

    // Scratch vectors for Minimize: three of length n, and one of length m for the trial
    // residuals.
    std::vector<double> wa1, wa2, wa3, wa4;
    try {
        wa1.assign(size_t(m_n), 0.0);
        wa2.assign(size_t(m_n), 0.0);
        wa3.assign(size_t(m_n), 0.0);
        wa4.assign(size_t(m_m), 0.0);
    } catch (const std::bad_alloc&) {
        return 0;
    }

    // While m_fitting is set, Create and Destroy refuse. m_abort is cleared so an abort requested
    // before this fit does not end it.
    m_fitting = true;
    m_abort = false;
    m_resultCode = Minimize(m_m, m_n, m_params.data(), m_residuals.data(), m_ftol, m_xtol, m_gtol,
                            m_maxEvaluations, m_epsfcn, m_diag.data(), m_mode, m_factor,
                            s_printInterval, m_evaluationCount, m_jacobian.data(), m_ldfjac,
                            m_pivots.data(), m_qtf.data(), wa1.data(), wa2.data(), wa3.data(),
                            wa4.data());
    // The norm of the last accepted residuals, whatever the result code.
    m_norm = EuclideanNorm(m_m, m_residuals.data());
    m_fitting = false;
    // 0 means the fit never ran; otherwise this is Minimize's count of formula evaluations.
    return m_evaluationCount;
}

bool LM_LeastSquare::ShapeUnchanged() const
{
    // The points and the formula are shared with the caller, who can resize
    // the one or parse the other again: the work arrays are sized for what
    // Create saw, and more points or variables would be read past their end.
    return m_data.Ok() && m_data.GetCount() == m_m && m_function.Ok() &&
           m_function.GetVariableCount() == m_n + 1;
}

void LM_LeastSquare::ComputeResiduals(int m, int n, const double* params, double* residuals,
                                      int& flag)
{
    // Without data or formula, the method returns with flag and residuals untouched.
    if (!m_data.GetRefData() || !m_function.GetRefData())
        return;
    // Changed under a running fit (by a progress callback, say): no values
    // can be given, so the fit ends.
    if (flag != 0 && (m != m_m || n != m_n || !ShapeUnchanged())) {
        flag = -1;
        return;
    }
    // Flag 0 is a progress call. It writes no residuals; it only checks m_abort and the callback.
    if (flag == 0) {
        if (m_abort)
            flag = -1;
        else if (s_progressCallback &&
                 !s_progressCallback(m_function.GetExpression(), m_evaluationCount,
                                     m_maxEvaluations))
            flag = -1;
        return;
    }
    double* variables = m_variables.data();
    // The n parameters followed by x form the variable layout the formula evaluates.
    std::copy(params, params + n, variables);
    const double* x = m_data.GetXArray();
    const double* y = m_data.GetYArray();
    for (int i = 0; i < m; ++i) {
        variables[n] = x[i];
        const double f = m_function.Evaluate(variables);
        // A non-finite value counts as a zero residual and adds nothing to the sum of squares.
        // m_skippedCount grows on every such evaluation, Jacobian columns included, so one bad
        // point can add many.
        if (std::isfinite(f)) {
            residuals[i] = y[i] - f;
        } else {
            residuals[i] = 0;
            ++m_skippedCount;
        }
    }
}

wxString LM_LeastSquare::GetResultMessage() const
{
    const wxString ftol = wxString::Format(
        "Both actual and predicted relative reductions in the sum of squares are at most ftol (%lg).",
        m_ftol);
    const wxString xtol = wxString::Format(
        "Relative error between two consecutive iterates is at most xtol (%lg).", m_xtol);
    wxString message;
    switch (m_resultCode) {
    // -1 also comes from a fit ended through the flag (abort, callback or changed shape), which
    // then shows the text left by Create. That text may be empty.
    case -1:
        return m_resultText;
    case 0:
        // Minimize's 0 means its checks on sizes, tolerances, budget, factor or mode-2 scales
        // failed.
        message = "Improper input parameters.";
        break;
    case 1:
        message = ftol;
        break;
    case 2:
        message = xtol;
        break;
    case 3:
        message = ftol + xtol;
        break;
    case 4:
        message = wxString::Format("The cosine of the angle between fvec and any column of the "
                                   "jacobian is at most gtol (%lg) in absolute value.", m_gtol);
        break;
    case 5:
        message = wxString::Format(
            "Number of iterations has reached or exceeded %d, try adjusting initial values.",
            m_maxEvaluations);
        break;
    case 6:
        message = wxString::Format(
            "ftol (%lg) is too small. no further reduction in the sum of squares is possible",
            m_ftol);
        break;
    case 7:
        message = wxString::Format(
            "xtol (%lg) too small. no further improvement in approximate solution x possible",
            m_xtol);
        break;
    case 8:
        message = wxString::Format("gtol (%lg) is too small. fvec is orthogonal to the columns of "
                                   "the jacobian to machine precision.", m_gtol);
        break;
    default:
        break;
    }
    // The skip note is appended for every code but -1.
    if (m_skippedCount > 0)
        message += wxString::Format(" %ld values were skipped since they were NaN",
                                    long(m_skippedCount));
    return message;
}

double LM_LeastSquare::GetParam(int i) const
{
    // Before Create, or for an index outside 0..n-1, the method returns 0.
    if (i < 0 || i >= m_n || m_params.empty())
        return 0;
    return m_params[size_t(i)];
}

void LM_LeastSquare::SetProgressCallback(LM_LeastSquareProgressCallback callback)
{
    s_progressCallback = callback;
}

void LM_LeastSquare::SetPrintInterval(int interval)
{
    // Negative values are ignored, and 0 turns progress calls off.
    if (interval >= 0)
        s_printInterval = interval;
}

void LM_LeastSquare::PrintMatrix(int rows, int cols, const double* values)
{
    for (int i = 0; i < rows; ++i) {
        for (int j = 0; j < cols; ++j)
            std::printf("%.5e ", values[size_t(i) * size_t(cols) + size_t(j)]);
        std::printf("\n");
    }
    std::fflush(stdout);
}

// ----------------------------------------------------------------------------
// The MINPACK-1 routines

double LM_LeastSquare::EuclideanNorm(int count, const double* values) const
{
    // Squares are summed in three ranges so that neither tiny values
    // underflow nor huge ones overflow. The range bounds are those of the C
    // MINPACK that fits are checked against, made for doubles (the Fortran
    // original's 3.834e-20 and 1.304e19 suit single precision too), and each
    // product is rounded as there, so that norms agree to the last bit.
    const double rdwarf = 1.82691291192569e-153;
    const double rgiant = 1.34078079299426e+153;
    double s1 = 0, s2 = 0, s3 = 0, x1max = 0, x3max = 0;
    if (count <= 0)
        return 0;
    // Dividing by count keeps the sum of count mid-range squares below overflow even if every
    // value is near the bound.
    const double agiant = rgiant / count;
    for (int i = 0; i < count; ++i) {
        const double xabs = std::fabs(values[i]);
        // Example: {3, 4} are both mid-range, s2 becomes 25, and the result is sqrt(25) = 5.
        if (xabs > rdwarf && xabs < agiant) {
            s2 += xabs * xabs;
        } else if (xabs <= rdwarf) {
            // The small and large sums are kept relative to their running maximum. A new maximum
            // rescales the old sum by (old/new)² and then adds 1.
            if (xabs > x3max) {
                const double r = x3max / xabs;
                s3 = 1 + s3 * (r * r);
                x3max = xabs;
            } else if (xabs != 0) {
                const double r = xabs / x3max;
                s3 += r * r;
            }
        } else {
            if (xabs > x1max) {
                const double r = x1max / xabs;
                s1 = 1 + s1 * (r * r);
                x1max = xabs;
            } else {
                const double r = xabs / x1max;
                s1 += r * r;
            }
        }
    }
    // Any large value dominates; the mid-range sum is added scaled by the large maximum.
    if (s1 != 0)
        return x1max * std::sqrt(s1 + (s2 / x1max) / x1max);
    if (s2 != 0) {
        if (s2 >= x3max)
            return std::sqrt(s2 * (1 + (x3max / s2) * (x3max * s3)));
        return std::sqrt(x3max * ((s2 / x3max) + (x3max * s3)));
    }
    // Only tiny values remain, or none, which gives 0.
    return x3max * std::sqrt(s3);
}

void LM_LeastSquare::ForwardJacobian(int m, int n, double* x, const double* fvec, double* fjac,
                                     int ldfjac, int& iflag, double epsfcn, double* wa)
{
    // With epsfcn 1e-15 and m_machinePrecision 1.2e-16, eps is sqrt(1e-15), about 3.2e-8. A
    // parameter of 2 is then stepped by about 6.3e-8.
    const double eps = std::sqrt(MinpackMax(epsfcn, m_machinePrecision));
    for (int j = 0; j < n; ++j) {
        const double temp = x[j];
        double h = eps * std::fabs(temp);
        // A zero parameter still gets a nonzero step, eps itself.
        if (h == 0)
            h = eps;
        x[j] = temp + h;
        ComputeResiduals(m, n, x, wa, iflag);
        // The flag goes back to Minimize, which stops on any negative value.
        if (iflag < 0)
            return;
        x[j] = temp;
        // Column j is the forward difference of the residuals (y minus f), which is minus the
        // formula's slope.
        for (int i = 0; i < m; ++i)
            At(fjac, ldfjac, i, j) = (wa[i] - fvec[i]) / h;
    }
}

// Householder QR with optional column pivoting. The strict upper triangle of a receives R, and the
// lower part with the diagonal holds the Householder vectors. rdiag receives R's diagonal, acnorm
// the original column norms and ipvt the column order. wa keeps the last fully computed norms for
// the accuracy test.
void LM_LeastSquare::QRFactorize(int m, int n, double* a, int lda, bool pivot, int* ipvt,
                                 double* rdiag, double* acnorm, double* wa) const
{
    for (int j = 0; j < n; ++j) {
        acnorm[j] = EuclideanNorm(m, &At(a, lda, 0, j));
        rdiag[j] = acnorm[j];
        wa[j] = rdiag[j];
        if (pivot)
            ipvt[j] = j;
    }
    const int minmn = std::min(m, n);
    for (int j = 0; j < minmn; ++j) {
        if (pivot) {
            // The column of largest remaining norm goes to the pivot place.
            int kmax = j;
            for (int k = j; k < n; ++k) {
                if (rdiag[k] > rdiag[kmax])
                    kmax = k;
            }
            if (kmax != j) {
                for (int i = 0; i < m; ++i)
                    std::swap(At(a, lda, i, j), At(a, lda, i, kmax));
                // Only kmax takes j's norms; j's own are not needed after this pass.
                rdiag[kmax] = rdiag[j];
                wa[kmax] = wa[j];
                std::swap(ipvt[j], ipvt[kmax]);
            }
        }
        // The Householder transformation that reduces column j to a
        // multiple of the j-th unit vector.
        double ajnorm = EuclideanNorm(m - j, &At(a, lda, j, j));
        if (ajnorm != 0) {
            // Giving ajnorm the sign of the diagonal avoids cancellation when 1 is added below.
            if (At(a, lda, j, j) < 0)
                ajnorm = -ajnorm;
            for (int i = j; i < m; ++i)
                At(a, lda, i, j) /= ajnorm;
            At(a, lda, j, j) += 1;
            for (int k = j + 1; k < n; ++k) {
                double sum = 0;
                for (int i = j; i < m; ++i)
                    sum += At(a, lda, i, j) * At(a, lda, i, k);
                const double temp = sum / At(a, lda, j, j);
                for (int i = j; i < m; ++i)
                    At(a, lda, i, k) -= temp * At(a, lda, i, j);
                // Downdates each remaining column norm by the row just eliminated instead of
                // recomputing it every pass.
                if (pivot && rdiag[k] != 0) {
                    const double t = At(a, lda, j, k) / rdiag[k];
                    rdiag[k] *= std::sqrt(MinpackMax(0.0, 1 - t * t));
                    const double r = rdiag[k] / wa[k];
                    // The updated norm has lost its accuracy: compute it anew.
                    if (0.05 * r * r <= m_machinePrecision) {
                        rdiag[k] = EuclideanNorm(m - j - 1, &At(a, lda, j + 1, k));
                        wa[k] = rdiag[k];
                    }
                }
            }
        }
        // R's diagonal entry. With ajnorm 0 it is zero and the column is left unchanged.
        rdiag[j] = -ajnorm;
    }
}

// Solves for x minimising ||[R; D] x - [Q'b; 0]||. r enters with R's full upper triangle and
// leaves with that triangle intact and the strict lower triangle holding S transposed. S's
// diagonal goes to sdiag.
void LM_LeastSquare::QRSolve(int n, double* r, int ldr, const int* ipvt, const double* diag,
                             const double* qtb, double* x, double* sdiag, double* wa) const
{
    // Copy R and Q'b, keeping the diagonal of R in x.
    for (int j = 0; j < n; ++j) {
        for (int i = j; i < n; ++i)
            At(r, ldr, i, j) = At(r, ldr, j, i);
        x[j] = At(r, ldr, j, j);
        wa[j] = qtb[j];
    }
    // Eliminate the diagonal matrix D with Givens rotations.
    for (int j = 0; j < n; ++j) {
        // D is applied in pivoted order, so row j of the system pairs with diag[ipvt[j]].
        const int l = ipvt[j];
        if (diag[l] != 0) {
            for (int k = j; k < n; ++k)
                sdiag[k] = 0;
            sdiag[j] = diag[l];
            double qtbpj = 0;
            for (int k = j; k < n; ++k) {
                if (sdiag[k] == 0)
                    continue;
                double sine, cosine;
                // Each branch builds the rotation from the ratio that is at most 1 in size, so no
                // quotient overflows.
                if (std::fabs(At(r, ldr, k, k)) < std::fabs(sdiag[k])) {
                    const double cotan = At(r, ldr, k, k) / sdiag[k];
                    sine = 0.5 / std::sqrt(0.25 + 0.25 * cotan * cotan);
                    cosine = sine * cotan;
                } else {
                    const double tangent = sdiag[k] / At(r, ldr, k, k);
                    cosine = 0.5 / std::sqrt(0.25 + 0.25 * tangent * tangent);
                    sine = cosine * tangent;
                }
                At(r, ldr, k, k) = cosine * At(r, ldr, k, k) + sine * sdiag[k];
                const double temp = cosine * wa[k] + sine * qtbpj;
                qtbpj = -sine * wa[k] + cosine * qtbpj;
                wa[k] = temp;
                for (int i = k + 1; i < n; ++i) {
                    const double t = cosine * At(r, ldr, i, k) + sine * sdiag[i];
                    sdiag[i] = -sine * At(r, ldr, i, k) + cosine * sdiag[i];
                    At(r, ldr, i, k) = t;
                }
            }
        }
        sdiag[j] = At(r, ldr, j, j);
        // Puts back R's diagonal, saved in x, so the upper triangle is as it was on entry.
        At(r, ldr, j, j) = x[j];
    }
    // Solve the triangular system; a singular one gets a least-squares
    // solution.
    int nsing = n;
    // From the first zero on S's diagonal onward, components are set to zero, giving a
    // least-squares solution.
    for (int j = 0; j < n; ++j) {
        if (sdiag[j] == 0 && nsing == n)
            nsing = j;
        if (nsing < n)
            wa[j] = 0;
    }
    for (int j = nsing - 1; j >= 0; --j) {
        double sum = 0;
        for (int i = j + 1; i < nsing; ++i)
            sum += At(r, ldr, i, j) * wa[i];
        wa[j] = (wa[j] - sum) / sdiag[j];
    }
    // Undoes the pivoting: component j belongs to parameter ipvt[j].
    for (int j = 0; j < n; ++j)
        x[ipvt[j]] = wa[j];
}

// Finds the damping par so that the scaled step ||D x|| lies within 10% of delta. par is 0 when
// the Gauss-Newton step is already short enough, at most 1.1·delta. par comes in as the starting
// guess, and x receives the step for the final par.
void LM_LeastSquare::ComputeLMParameter(int n, double* r, int ldr, const int* ipvt,
                                        const double* diag, const double* qtb, double delta,
                                        double& par, double* x, double* sdiag, double* wa1,
                                        double* wa2) const
{
    const double p1 = 0.1, p001 = 0.001;
    const double dwarf = m_smallest;

    // The Gauss-Newton direction; least squares when R is singular.
    int nsing = n;
    for (int j = 0; j < n; ++j) {
        wa1[j] = qtb[j];
        // The first zero on R's diagonal marks where the rank ends.
        if (At(r, ldr, j, j) == 0 && nsing == n)
            nsing = j;
        if (nsing < n)
            wa1[j] = 0;
    }
    for (int j = nsing - 1; j >= 0; --j) {
        wa1[j] /= At(r, ldr, j, j);
        const double temp = wa1[j];
        for (int i = 0; i < j; ++i)
            wa1[i] -= At(r, ldr, i, j) * temp;
    }
    for (int j = 0; j < n; ++j)
        x[ipvt[j]] = wa1[j];

    int iter = 0;
    for (int j = 0; j < n; ++j)
        wa2[j] = diag[j] * x[j];
    double dxnorm = EuclideanNorm(n, wa2);
    // fp is how far the step overshoots delta. Example: dxnorm 1.05 with delta 1 gives fp 0.05,
    // within 0.1·delta, so the Gauss-Newton step is used and par becomes 0.
    double fp = dxnorm - delta;
    // Written as the reference tests it, so that a NaN step goes on into
    // the iteration as it does there.
    if (!(fp <= p1 * delta)) {
        // A lower bound from the Newton step, when the Jacobian has full
        // rank; else zero.
        double parl = 0;
        if (nsing >= n) {
            for (int j = 0; j < n; ++j) {
                const int l = ipvt[j];
                wa1[j] = diag[l] * (wa2[l] / dxnorm);
            }
            for (int j = 0; j < n; ++j) {
                double sum = 0;
                for (int i = 0; i < j; ++i)
                    sum += At(r, ldr, i, j) * wa1[i];
                wa1[j] = (wa1[j] - sum) / At(r, ldr, j, j);
            }
            const double temp = EuclideanNorm(n, wa1);
            // Newton's estimate of the par that makes fp zero, taken at par 0.
            parl = ((fp / delta) / temp) / temp;
        }
        // An upper bound.
        for (int j = 0; j < n; ++j) {
            double sum = 0;
            for (int i = 0; i <= j; ++i)
                sum += At(r, ldr, i, j) * qtb[i];
            // The scaled gradient; its norm over delta bounds par from above.
            wa1[j] = sum / diag[ipvt[j]];
        }
        const double gnorm = EuclideanNorm(n, wa1);
        double paru = gnorm / delta;
        // A zero gradient still gets a small positive upper bound.
        if (paru == 0)
            paru = dwarf / MinpackMin(delta, p1);

        // The incoming par is clamped into [parl, paru], and a zero result restarts from
        // gnorm/dxnorm.
        par = MinpackMax(par, parl);
        par = MinpackMin(par, paru);
        if (par == 0)
            par = gnorm / dxnorm;

        for (;;) {
            ++iter;
            // par is kept positive, at least m_smallest or a thousandth of the upper bound.
            if (par == 0)
                par = MinpackMax(dwarf, p001 * paru);
            const double root = std::sqrt(par);
            for (int j = 0; j < n; ++j)
                wa1[j] = root * diag[j];
            // Scaling D by sqrt(par) turns QRSolve into the damped solve for this par.
            QRSolve(n, r, ldr, ipvt, wa1, qtb, x, sdiag, wa2);
            for (int j = 0; j < n; ++j)
                wa2[j] = diag[j] * x[j];
            dxnorm = EuclideanNorm(n, wa2);
            const double previous = fp;
            fp = dxnorm - delta;
            // Close enough to delta, or a lower bound of zero with a step
            // that is short and shrinking, or out of tries.
            if (std::fabs(fp) <= p1 * delta || (parl == 0 && fp <= previous && previous < 0) ||
                iter == 10)
                break;
            // Newton's correction.
            for (int j = 0; j < n; ++j) {
                const int l = ipvt[j];
                wa1[j] = diag[l] * (wa2[l] / dxnorm);
            }
            for (int j = 0; j < n; ++j) {
                wa1[j] /= sdiag[j];
                const double temp = wa1[j];
                for (int i = j + 1; i < n; ++i)
                    wa1[i] -= At(r, ldr, i, j) * temp;
            }
            const double temp = EuclideanNorm(n, wa1);
            // Newton's correction to par from the current overshoot.
            const double parc = ((fp / delta) / temp) / temp;
            // fp > 0 means the step is still too long, so par becomes a new lower bound; fp < 0
            // makes it a new upper bound.
            if (fp > 0)
                parl = MinpackMax(parl, par);
            if (fp < 0)
                paru = MinpackMin(paru, par);
            par = MinpackMax(parl, par + parc);
        }
    }
    // iter stays 0 only when the Gauss-Newton step was accepted.
    if (iter == 0)
        par = 0;
}

// The Levenberg-Marquardt driver. It returns 0 for bad input, 1 to 8 for the stopping tests, or
// the negative flag when ComputeResiduals ends the fit. x ends at the last accepted parameters and
// fvec at their residuals. nfev counts evaluations, n of them per Jacobian.
int LM_LeastSquare::Minimize(int m, int n, double* x, double* fvec, double ftol, double xtol,
                             double gtol, int maxfev, double epsfcn, double* diag, int mode,
                             double factor, int nprint, int& nfev, double* fjac, int ldfjac,
                             int* ipvt, double* qtf, double* wa1, double* wa2, double* wa3,
                             double* wa4)
{
    const double epsmch = m_machinePrecision;
    int info = 0;
    int iflag = 0;
    nfev = 0;

    double par = 0, delta = 0, xnorm = 0, fnorm = 0;
    // Checks the sizes, the non-negative tolerances, a positive budget and a positive factor.
    bool inputOk = n > 0 && m >= n && ldfjac >= m && ftol >= 0 && xtol >= 0 && gtol >= 0 &&
                   maxfev > 0 && factor > 0;
    // Mode 2 takes the caller's scales, which must all be positive.
    if (inputOk && mode == 2) {
        for (int j = 0; j < n; ++j) {
            if (diag[j] <= 0)
                inputOk = false;
        }
    }

    if (inputOk) {
        iflag = 1;
        // Flag 1 asks for the residuals at the starting point.
        ComputeResiduals(m, n, x, fvec, iflag);
        nfev = 1;
    }
    if (inputOk && iflag >= 0) {
        fnorm = EuclideanNorm(m, fvec);
        // iter counts accepted steps and starts at 1.
        int iter = 1;
        // The outer loop: one Jacobian per pass.
        while (info == 0 && iflag >= 0) {
            iflag = 2;
            ForwardJacobian(m, n, x, fvec, fjac, ldfjac, iflag, epsfcn, wa4);
            nfev += n;
            if (iflag < 0)
                break;
            // The progress call runs on every nprint-th pass. Example: with nprint 3 it runs at
            // iter 1, 4, 7, and so on.
            if (nprint > 0) {
                iflag = 0;
                if ((iter - 1) % nprint == 0)
                    ComputeResiduals(m, n, x, fvec, iflag);
                if (iflag < 0)
                    break;
            }

            QRFactorize(m, n, fjac, ldfjac, true, ipvt, wa1, wa2, wa3);

            // On the first pass scale by the column norms and set the step
            // bound from the scaled start.
            if (iter == 1) {
                // A column of norm zero gets scale 1, not 0.
                if (mode != 2) {
                    for (int j = 0; j < n; ++j)
                        diag[j] = wa2[j] == 0 ? 1 : wa2[j];
                }
                for (int j = 0; j < n; ++j)
                    wa3[j] = diag[j] * x[j];
                xnorm = EuclideanNorm(n, wa3);
                // With an all-zero start xnorm is 0, so delta falls back to the factor itself, 0.1
                // by default.
                delta = factor * xnorm;
                if (delta == 0)
                    delta = factor;
            }

            // Q' fvec; its first n entries go to qtf.
            for (int i = 0; i < m; ++i)
                wa4[i] = fvec[i];
            for (int j = 0; j < n; ++j) {
                if (At(fjac, ldfjac, j, j) != 0) {
                    double sum = 0;
                    for (int i = j; i < m; ++i)
                        sum += At(fjac, ldfjac, i, j) * wa4[i];
                    const double temp = -sum / At(fjac, ldfjac, j, j);
                    for (int i = j; i < m; ++i)
                        wa4[i] += At(fjac, ldfjac, i, j) * temp;
                }
                // Only after column j's reflection has been applied is the diagonal replaced by
                // R's, from rdiag in wa1. From here on fjac holds R in its upper triangle.
                At(fjac, ldfjac, j, j) = wa1[j];
                qtf[j] = wa4[j];
            }

            // The norm of the scaled gradient.
            double gnorm = 0;
            // gnorm is the largest cosine between the residuals and a scaled Jacobian column. With
            // zero residuals it stays 0, and the fit ends with code 4.
            if (fnorm != 0) {
                for (int j = 0; j < n; ++j) {
                    const int l = ipvt[j];
                    if (wa2[l] != 0) {
                        double sum = 0;
                        for (int i = 0; i <= j; ++i)
                            sum += At(fjac, ldfjac, i, j) * (qtf[i] / fnorm);
                        gnorm = MinpackMax(gnorm, std::fabs(sum / wa2[l]));
                    }
                }
            }
            if (gnorm <= gtol)
                info = 4;
            if (info != 0)
                break;

            // In mode 1 the scales never shrink: each takes the larger of its old value and the
            // current column norm.
            if (mode != 2) {
                for (int j = 0; j < n; ++j)
                    diag[j] = MinpackMax(diag[j], wa2[j]);
            }

            // The inner loop: trial steps until one reduces the sum of
            // squares enough, or a test ends the fit.
            double ratio = 0;
            do {
                ComputeLMParameter(n, fjac, ldfjac, ipvt, diag, qtf, delta, par, wa1, wa2, wa3,
                                   wa4);
                for (int j = 0; j < n; ++j) {
                    // The step is negated; wa2 becomes the trial parameters and wa3 the scaled
                    // step.
                    wa1[j] = -wa1[j];
                    wa2[j] = x[j] + wa1[j];
                    wa3[j] = diag[j] * wa1[j];
                }
                const double pnorm = EuclideanNorm(n, wa3);
                // On the first pass delta is cut to the first step's length, so it never starts
                // above the step actually proposed.
                if (iter == 1)
                    delta = MinpackMin(delta, pnorm);

                iflag = 1;
                ComputeResiduals(m, n, wa2, wa4, iflag);
                ++nfev;
                if (iflag < 0)
                    break;
                const double fnorm1 = EuclideanNorm(m, wa4);

                // Actual and predicted reductions, and the directional
                // derivative.
                double actred = -1;
                // actred stays -1 when the new norm is ten or more times the old one, which avoids
                // squaring a huge ratio. Example: fnorm 2 and fnorm1 1 give actred 0.75.
                if (0.1 * fnorm1 < fnorm) {
                    const double r = fnorm1 / fnorm;
                    actred = 1 - r * r;
                }
                for (int j = 0; j < n; ++j) {
                    wa3[j] = 0;
                    const double temp = wa1[ipvt[j]];
                    for (int i = 0; i <= j; ++i)
                        wa3[i] += At(fjac, ldfjac, i, j) * temp;
                }
                const double temp1 = EuclideanNorm(n, wa3) / fnorm;
                const double temp2 = (std::sqrt(par) * pnorm) / fnorm;
                // Dividing by 0.5 doubles the damping term: prered = temp1² + 2·temp2².
                const double prered = temp1 * temp1 + temp2 * temp2 / 0.5;
                const double dirder = -(temp1 * temp1 + temp2 * temp2);
                ratio = prered != 0 ? actred / prered : 0;

                // Update the step bound.
                if (ratio <= 0.25) {
                    // On a poor step, delta shrinks by temp, which lies between 0.1 and 0.5, and
                    // par grows by 1/temp. Example: ratio 0.1 with actred ≥ 0 halves delta (after
                    // capping it at 10·pnorm) and doubles par.
                    double temp = actred >= 0 ? 0.5 : 0.5 * dirder / (dirder + 0.5 * actred);
                    if (0.1 * fnorm1 >= fnorm || temp < 0.1)
                        temp = 0.1;
                    delta = temp * MinpackMin(delta, pnorm / 0.1);
                    par /= temp;
                } else if (par == 0 || ratio >= 0.75) {
                    // On a good or undamped step, delta becomes twice the step length and par
                    // halves.
                    delta = pnorm / 0.5;
                    par *= 0.5;
                }

                // A successful step is taken.
                if (ratio >= 1e-4) {
                    // A ratio of at least 1e-4 accepts the trial point; x, fvec, xnorm and fnorm
                    // follow it, and iter counts it.
                    for (int j = 0; j < n; ++j) {
                        x[j] = wa2[j];
                        wa2[j] = diag[j] * x[j];
                    }
                    for (int i = 0; i < m; ++i)
                        fvec[i] = wa4[i];
                    xnorm = EuclideanNorm(n, wa2);
                    fnorm = fnorm1;
                    ++iter;
                }

                // These tests use the latest ratio and delta whether or not the step was taken.
                // 0.5·ratio ≤ 1 means ratio is at most 2.
                const bool reduced = std::fabs(actred) <= ftol && prered <= ftol && 0.5 * ratio <= 1;
                if (reduced)
                    info = 1;
                if (delta <= xtol * xnorm)
                    info = 2;
                if (reduced && info == 2)
                    info = 3;
                if (info != 0)
                    break;

                // Codes 5 to 8 also end the fit. When several hold, the last one tested wins, so 8
                // overrides 5.
                if (nfev >= maxfev)
                    info = 5;
                if (std::fabs(actred) <= epsmch && prered <= epsmch && 0.5 * ratio <= 1)
                    info = 6;
                if (delta <= epsmch * xnorm)
                    info = 7;
                if (gnorm <= epsmch)
                    info = 8;
            } while (info == 0 && ratio < 1e-4);
        }
    }

    // A negative flag from ComputeResiduals becomes the result.
    if (iflag < 0)
        info = iflag;
    iflag = 0;
    // One more progress call with flag 0 when progress calls are on; its answer is ignored.
    if (nprint > 0)
        ComputeResiduals(m, n, x, fvec, iflag);
    return info;
}
