// The two tolerances of every geometric comparison (point tolerance for lengths, scale tolerance for
// parameters, angles, dot products and matrix entries) and the guard that restores them.
#pragma once

// A record of the two tolerances. GTOL::kDefault holds the ones in force; every comparison reads it at the
// moment of the test. Each thread has its own kDefault (1e-8 and 1e-9 when the thread starts), so a
// computation that changes the tolerances for a while, such as the Newton solver running inside the
// parallel mesher, never changes what another thread sees.
class GTOL {
 public:
  constexpr GTOL(double ptTol, double sclTol) : m_ptTol(ptTol), m_sclTol(sclTol) {}

  double GetPtTol() const { return m_ptTol; }
  double GetSclTol() const { return m_sclTol; }

  // Set the point or scale tolerance of kDefault; assert "tol > 0" and leave it unchanged otherwise.
  static void SetPtTol(double tol);
  static void SetSclTol(double tol);

  class ScopedTol;

  static constinit thread_local GTOL kDefault;

  double m_ptTol;   // distances and lengths
  double m_sclTol;  // parameters, angles in radians, dot products, relative comparisons
};

inline constinit thread_local GTOL GTOL::kDefault{1e-8, 1e-9};

// Keeps the tolerances of the calling thread's kDefault and writes both back when the scope ends, also when
// an exception leaves it. The block in between may change them with SetPtTol and SetSclTol.
class GTOL::ScopedTol {
 public:
  ScopedTol() : m_pTarget(&GTOL::kDefault), m_saved(GTOL::kDefault) {}
  // Also puts the given tolerances in force for the scope: work handed to another thread takes the
  // tolerances of the thread that handed it over this way. Asserts "tol > 0" for both.
  explicit ScopedTol(const GTOL& tolerances) : ScopedTol() {
    SetPtTol(tolerances.m_ptTol);
    SetSclTol(tolerances.m_sclTol);
  }
  ~ScopedTol() { *m_pTarget = m_saved; }
  ScopedTol(const ScopedTol&) = delete;
  ScopedTol& operator=(const ScopedTol&) = delete;

 private:
  GTOL* m_pTarget;
  GTOL m_saved;
};
