// Matrices the render callback may be handed as the view transform, each with how closely two correct
// single-precision inverses of it can agree.
#pragma once

#include <ostream>
#include <vector>

#include "direct3d_types.h"

struct ViewMatrixCase {
  const char* name;
  D3DMATRIX matrix;
  // Two inverses may differ, element by element, by this many units in the last place of the largest
  // element of that element's row of the inverse; 0 for a singular matrix, which has none.
  float rowUlps;
};

// Identity, rotations, cameras near and far from the world's origin, a non-uniform scale, a nearly
// singular matrix and singular ones.
const std::vector<ViewMatrixCase>& ViewMatrixCases();

bool IsSingular(const ViewMatrixCase& viewCase);

// GoogleTest names a failing case by its name.
void PrintTo(const ViewMatrixCase& viewCase, std::ostream* out);

// The matrix of the case of that name.
const D3DMATRIX& ViewMatrix(const char* name);
