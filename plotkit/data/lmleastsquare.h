// Non-linear least-squares fitting of a formula's parameters to point data by
// the Levenberg-Marquardt method of MINPACK-1 (lmdif with a forward-difference
// Jacobian), followed step for step so that results can be checked against
// the reference implementation.
//
// The formula's variables are the parameters in their declared order, then x
// last: "a*x+b" with "a,b,x" fits a and b. A point where the formula is not
// finite adds nothing to the sum of squares and is counted as skipped.
#pragma once

#include <wx/string.h>

#include <vector>

#include "plotkit/data/plotdata.h"
#include "plotkit/data/plotfunction.h"

// Asked every print-interval iterations during a fit, with the formula text,
// the evaluations so far and the most allowed; false stops the fit.
typedef bool (*LM_LeastSquareProgressCallback)(const wxString& expression, int evaluations,
                                               int maxEvaluations);

class LM_LeastSquare {
public:
    LM_LeastSquare();
    virtual ~LM_LeastSquare();
    LM_LeastSquare(const LM_LeastSquare&) = delete;
    LM_LeastSquare& operator=(const LM_LeastSquare&) = delete;

    // Reset, then the fitting constants.
    void Init();
    // No data, function, work arrays or results.
    void Reset();
    // Ignored while a fit runs.
    void Destroy();

    // Binds the points and the formula; false (with a result text where the
    // input is unusable) when they cannot be fitted.
    bool Create(const wxPlotData& data, const wxPlotFunction& function);

    // Fits from the given start values (count of them; the rest, and any that
    // is not finite, start at the init value). Returns the number of residual
    // evaluations, 0 when no fit ran: also when the shared points were
    // resized or the shared formula was parsed again into one that fails or
    // has another number of variables since Create.
    int Fit(const double* initialValues = nullptr, int count = 0);

    // The minimiser's residual function: y - f(params, x) for every point
    // when flag is not 0, a progress request when it is 0. A flag set below 0
    // ends the fit.
    virtual void ComputeResiduals(int m, int n, const double* params, double* residuals,
                                  int& flag);

    // What the last fit ended with, or why Create refused.
    wxString GetResultMessage() const;
    // -1 until a fit ends, then lmdif's info code.
    int GetResultCode() const { return m_resultCode; }
    // Residual values skipped over all evaluations of the last fit.
    int GetSkippedCount() const { return m_skippedCount; }

    double GetParam(int i) const;
    const double* GetParams() const { return m_params.empty() ? nullptr : m_params.data(); }
    int GetParamCount() const { return m_n; }
    double GetEuclideanNorm() const { return m_norm; }
    int GetEvaluationCount() const { return m_evaluationCount; }
    double GetInitValue() const { return m_initValue; }
    void SetInitValue(double value) { m_initValue = value; }

    // Stops the running fit at its next progress request.
    void AbortFitting() { m_abort = true; }
    bool GetAbortFitting() const { return m_abort; }
    bool Ok() const { return m_ok; }
    bool IsFitting() const { return m_fitting; }

    static void SetProgressCallback(LM_LeastSquareProgressCallback callback);
    // Iterations between progress requests; 0 asks for none. Negative values
    // are ignored.
    static void SetPrintInterval(int interval);
    // Row by row to standard output, each value as "%.5e ".
    static void PrintMatrix(int rows, int cols, const double* values);

    // The MINPACK routines enorm, fdjac2, qrfac, qrsolv, lmpar and lmdif, with
    // 0-based pivot indices and column-major matrices.
    double EuclideanNorm(int count, const double* values) const;
    void ForwardJacobian(int m, int n, double* x, const double* fvec, double* fjac, int ldfjac,
                         int& iflag, double epsfcn, double* wa);
    void QRFactorize(int m, int n, double* a, int lda, bool pivot, int* ipvt, double* rdiag,
                     double* acnorm, double* wa) const;
    void QRSolve(int n, double* r, int ldr, const int* ipvt, const double* diag,
                 const double* qtb, double* x, double* sdiag, double* wa) const;
    void ComputeLMParameter(int n, double* r, int ldr, const int* ipvt, const double* diag,
                            const double* qtb, double delta, double& par, double* x,
                            double* sdiag, double* wa1, double* wa2) const;
    // Returns lmdif's info code; nfev counts the residual evaluations.
    int Minimize(int m, int n, double* x, double* fvec, double ftol, double xtol, double gtol,
                 int maxfev, double epsfcn, double* diag, int mode, double factor, int nprint,
                 int& nfev, double* fjac, int ldfjac, int* ipvt, double* qtf, double* wa1,
                 double* wa2, double* wa3, double* wa4);

protected:
    // The points and the formula still have the count of points and of
    // variables that Create sized the work arrays for, and the formula parses.
    bool ShapeUnchanged() const;

    wxPlotData m_data;
    wxPlotFunction m_function;

    double m_initValue = 0.1;
    wxString m_resultText;
    bool m_ok = false;
    bool m_fitting = false;
    bool m_abort = false;

    int m_n = 0;  // parameters: the formula's variables but x
    int m_m = 0;  // points
    int m_resultCode = -1;
    double m_norm = 0;
    // MINPACK's epsmch and dwarf.
    double m_machinePrecision = 1.2e-16;
    double m_smallest = 1e-38;
    int m_evaluationCount = 0;
    int m_skippedCount = 0;

    double m_ftol = 1e-14, m_xtol = 1e-14, m_gtol = 1e-14;
    double m_epsfcn = 1e-15;
    double m_factor = 0.1;
    int m_mode = 1;
    int m_maxEvaluations = 0;
    int m_ldfjac = 0;

    std::vector<double> m_variables;  // n parameters, then x
    std::vector<double> m_params;
    std::vector<double> m_residuals;
    std::vector<double> m_diag;
    std::vector<double> m_jacobian;  // m x n, column by column
    std::vector<double> m_qtf;
    std::vector<int> m_pivots;
};
