// surface_shader_tests play a machine with the legacy DirectX runtime: the plug-in uses d3dx9_31's
// routines.
#include <d3dx9math.h>

#include "matrix_routines_in_use.h"
#include "plugin_log_file.h"

void InverseInUse(D3DMATRIX* out, const D3DMATRIX* in) {
  D3DXMatrixInverse(static_cast<D3DXMATRIX*>(out), nullptr, static_cast<const D3DXMATRIX*>(in));
}

// The library by its full path, as Windows names the copy this program loaded.
std::string MatrixRoutinesLogLine() {
  return "matrix routines: " + LogModulePath(GetModuleHandleA("d3dx9_31.dll"));
}
