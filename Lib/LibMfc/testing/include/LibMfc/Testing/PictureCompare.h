// Comparison of two pictures pixel by pixel, for window and OpenGL tests.
#pragma once

#include <wx/image.h>

namespace MFCTESTING {

// The share of pixels of two pictures whose colours are not near (ColoursNear: a channel differs by more than the
// tolerance); 1 for pictures of different sizes.
double DifferingShare(const wxImage& a, const wxImage& b, int tolerance);

}  // namespace MFCTESTING
