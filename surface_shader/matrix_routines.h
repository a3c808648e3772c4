// The 4x4 inverse and transpose the render callback uses: d3dx9_31.dll's where the player's machine has
// it, the plug-in's own otherwise. Their results agree to rounding, so the choice shows only in the log.
#pragma once

#include "direct3d_types.h"

// Looks for d3dx9_31.dll and its D3DXMatrixInverse and D3DXMatrixTranspose once, at the first pipeline
// set-up, on the game's thread (never in DllMain: loading a library under the loader lock is forbidden),
// and logs which routines are in use. A library found stays loaded for the life of the process. Until
// then, and wherever it is missing, the plug-in's own routines serve.
void FindMatrixRoutines();

// `out` receives the inverse of `in`; a singular `in` leaves `out` as it was.
void InvertMatrix(D3DMATRIX* out, const D3DMATRIX* in);

void TransposeMatrix(D3DMATRIX* out, const D3DMATRIX* in);
