// The plug-in's own 4x4 inverse and transpose, for a player's machine without d3dx9_31.dll. They take
// and return what D3DXMatrixInverse and D3DXMatrixTranspose do, by the same calling convention, so
// either pair serves through the same pointers.
#pragma once

#include "direct3d_types.h"

// `out` receives the inverse of `in` and is returned; a singular `in` (determinant exactly zero) leaves
// `out` as it was and returns null, as d3dx9 does. `out` may be `in`. The plug-in always passes a null
// determinant; the inverse's determinant is not reported.
D3DMATRIX* WINAPI BuiltInMatrixInverse(D3DMATRIX* out, float* determinant, const D3DMATRIX* in);

// `out` receives the transpose of `in` and is returned; `out` may be `in`.
D3DMATRIX* WINAPI BuiltInMatrixTranspose(D3DMATRIX* out, const D3DMATRIX* in);
