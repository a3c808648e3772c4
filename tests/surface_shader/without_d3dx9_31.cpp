// surface_shader_without_d3dx9_31_tests play a machine without the legacy DirectX runtime, as a fresh
// Windows is: Wine's d3dx9_31 is switched off for the program, and the plug-in uses its own routines.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "builtin_matrix_math.h"
#include "matrix_routines_in_use.h"
#include "module_folder.h"
#include "plugin_module.h"
#include "transform_constants_fixture.h"
#include "view_matrices.h"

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

// A machine whose d3dx9_31.dll lacks D3DXMatrixInverse. Run in a process of its own that lets Wine load
// d3dx9_31 only as a file found on the search path (WINEDLLOVERRIDES=d3dx9_31=n), with the folder of
// such a copy on that path while set-up runs.
class IncompleteD3dx9_31Test : public TransformConstantsTest {
 protected:
  void SetUp() override {
    SetDllDirectoryA(ProgramFolderFile("d3dx9_31_without_inverse").c_str());
    TransformConstantsTest::SetUp();
    SetDllDirectoryA(nullptr);
  }
};

TEST_F(IncompleteD3dx9_31Test, TheBuiltInRoutinesServeAndTheLogSaysWhy) {
  HMODULE plugin = ModuleAt(reinterpret_cast<std::uintptr_t>(GameRenderCallback().callback));
  ASSERT_NE(plugin, nullptr);
  EXPECT_THAT(MatrixRoutinesLogLines(plugin),
              testing::ElementsAre("matrix routines: built in (d3dx9_31.dll has no D3DXMatrixInverse)"));
  EXPECT_EQ(GetModuleHandleA("d3dx9_31.dll"), nullptr) << "the plug-in kept a library it does not use";

  // Its transpose, which writes nothing, is not used either: c10 to c12 are the built-in inverse's columns.
  const D3DMATRIX& camera = ViewMatrix("CameraNearTheOrigin");
  GameDevice().view = camera;
  const float light[3] = {0, 0, 1};
  const std::vector<Upload> uploads = Uploads(RenderObject(camera, light));
  ASSERT_EQ(uploads.size(), 5u);
  D3DMATRIX inverse;
  BuiltInMatrixInverse(&inverse, nullptr, &camera);
  std::vector<float> columns;
  for (int column = 0; column < 3; ++column) {
    for (int row = 0; row < 4; ++row) columns.push_back(inverse.m[row][column]);
  }
  EXPECT_EQ(uploads[3].values, columns);
}

}  // namespace
