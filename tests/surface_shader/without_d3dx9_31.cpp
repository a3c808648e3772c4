// surface_shader_without_d3dx9_31_tests play a machine without the legacy DirectX runtime, as a fresh
// Windows is: Wine's d3dx9_31 is switched off for the program, and the plug-in uses its own routines.
#include <gtest/gtest.h>

#include "builtin_matrix_math.h"
#include "matrix_routines_in_use.h"

void InverseInUse(D3DMATRIX* out, const D3DMATRIX* in) {
  BuiltInMatrixInverse(out, nullptr, in);
}

std::string MatrixRoutinesLogLine() {
  return "matrix routines: built in (d3dx9_31.dll not found)";
}

namespace {

// Else the program would only repeat surface_shader_tests.
TEST(WithoutD3dx9_31Test, TheProgramRunsWhereD3dx9_31CannotBeLoaded) {
  HMODULE library = LoadLibraryA("d3dx9_31.dll");
  EXPECT_EQ(library, nullptr) << "d3dx9_31.dll loads: run the program with WINEDLLOVERRIDES=d3dx9_31=";
  if (library) FreeLibrary(library);
}

}  // namespace
