// What the surface plug-in should invert the view with in this test program: d3dx9_31's routines where
// the process has d3dx9_31.dll, its own where the program runs with that library switched off. Each test
// program defines these for the machine it plays.
#pragma once

#include <string>

#include "direct3d_types.h"

// The inverse the plug-in's upload must equal bit for bit; a singular `in` leaves `out` as it was.
void InverseInUse(D3DMATRIX* out, const D3DMATRIX* in);

// The line set-up writes to the log about them.
std::string MatrixRoutinesLogLine();
