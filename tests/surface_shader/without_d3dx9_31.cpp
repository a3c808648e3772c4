// surface_shader_without_d3dx9_31_tests play a machine without the legacy DirectX runtime, as a fresh
// Windows is: Wine's d3dx9_31 is switched off for the program, and the plug-in uses its own routines.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "builtin_matrix_math.h"
#include "matrix_routines_in_use.h"
#include "module_folder.h"
#include "plugin_log_file.h"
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

// A machine whose d3dx9_31.dll is there but of no use: a copy without D3DXMatrixInverse, or a file that is
// no library at all. Run in a process of its own that lets Wine load d3dx9_31 only as a file found on the
// search path (WINEDLLOVERRIDES=d3dx9_31=n), with the folder of such a file on that path while set-up
// runs.
struct UselessLibrary {
  const char* name;
  std::filesystem::path (*folder)();
  // What the log says of the file in `folder`; %PATH% stands for its full path as Windows names it loaded.
  const char* logLine;
};

// The log line with the library's full path in place: a copy that loads is named so that a player can find
// it; one that does not load has no such path.
std::string LogLineFor(const UselessLibrary& library, const std::filesystem::path& folder) {
  std::string line = library.logLine;
  const std::size_t at = line.find("%PATH%");
  if (at == std::string::npos) return line;
  HMODULE loaded = LoadLibraryW((folder / "d3dx9_31.dll").c_str());
  EXPECT_NE(loaded, nullptr) << "the library does not load";
  if (!loaded) return line;
  line.replace(at, 6, LogModulePath(loaded));
  FreeLibrary(loaded);
  return line;
}

std::filesystem::path NotALibraryFolder() {
  const std::filesystem::path folder = FreshInstanceFolder();
  std::filesystem::create_directories(folder);
  std::ofstream(folder / "d3dx9_31.dll", std::ios::binary) << "MZ, but a download cut short";
  return folder;
}

const UselessLibrary UselessLibraries[] = {
    {"WithoutInverse", [] { return ProgramFolderFile("d3dx9_31_without_inverse"); },
     "matrix routines: built in (%PATH% has no D3DXMatrixInverse)"},
    {"NotALibrary", NotALibraryFolder,
     "matrix routines: built in (d3dx9_31.dll could not be loaded, error 193)"},
};

class IncompleteD3dx9_31Test : public TransformConstantsTest,
                               public testing::WithParamInterface<UselessLibrary> {
 protected:
  void SetUp() override {
    folder_ = GetParam().folder();
    SetDllDirectoryW(folder_.c_str());
    TransformConstantsTest::SetUp();
    SetDllDirectoryW(nullptr);
  }

  std::filesystem::path folder_;
};

TEST_P(IncompleteD3dx9_31Test, TheBuiltInRoutinesServeAndTheLogSaysWhy) {
  HMODULE plugin = ModuleAt(reinterpret_cast<std::uintptr_t>(GameRenderCallback().callback));
  ASSERT_NE(plugin, nullptr);
  EXPECT_EQ(GetModuleHandleA("d3dx9_31.dll"), nullptr) << "the plug-in kept a library it does not use";
  EXPECT_THAT(MatrixRoutinesLogLines(plugin), testing::ElementsAre(LogLineFor(GetParam(), folder_)));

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

INSTANTIATE_TEST_SUITE_P(Files, IncompleteD3dx9_31Test, testing::ValuesIn(UselessLibraries),
                         [](const testing::TestParamInfo<UselessLibrary>& test) { return test.param.name; });

}  // namespace
