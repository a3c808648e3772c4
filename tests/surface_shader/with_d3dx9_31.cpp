// surface_shader_tests play a machine with the legacy DirectX runtime: the plug-in uses d3dx9_31's
// routines.
#include <d3dx9math.h>

#include "matrix_routines_in_use.h"

void InverseInUse(D3DMATRIX* out, const D3DMATRIX* in) {
  D3DXMatrixInverse(static_cast<D3DXMATRIX*>(out), nullptr, static_cast<const D3DXMATRIX*>(in));
}

std::string MatrixRoutinesLogLine() {
  return "matrix routines: d3dx9_31.dll";
}
