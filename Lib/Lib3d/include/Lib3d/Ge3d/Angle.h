// Angles in radians: the whole turn, conversion to degrees, and the functions that move an angle into a
// range by whole turns.
#pragma once

namespace GE3D {

inline constexpr double k2Pi = 6.283185307179586;
inline constexpr double kPi = 3.141592653589793;
inline constexpr double kRadToDeg = 57.29577951308232;

inline double RadToDeg(double rad) { return rad * kRadToDeg; }

// The angle moved by whole turns into [0, 2 pi); asserts "!Common::IsNan(ret)" (a NaN or infinite angle).
double GetNormAngleSub(double ang);

// Prepares the start angle of an arc of the given sense (true counter-clockwise) so that the arc runs from
// start to end in that sense: start moves towards end by whole turns only while it lies on the wrong side.
void GetNormAngle(bool sense, double& start, double end);

// Moves ang by whole turns into the arc from start to end of the given sense; asserts when it cannot.
void GetNormAngle(bool sense, double start, double end, double& ang);

// Turns an arc around in place: its ends change places, its sense flips, and the new start is prepared for the
// new sense as GetNormAngle does.
void ReverseSweep(bool& sense, double& start, double& end);

// The one of a, a + 2 pi and a - 2 pi that lies nearest to the reference b; ties go to a, then to a + 2 pi.
// Only one turn either way is tried (the periodic directions of the surfaces bring a parameter next to a
// neighbouring one with it).
double GetNearestAngle(double a, double b);

}  // namespace GE3D
