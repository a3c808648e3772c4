// What the plug-ins cost the game: the surface render callback's own time per object and per mesh,
// beyond the game functions it calls, with d3dx9_31's matrix routines and with the plug-in's own, what
// both plug-ins add to a thread start and end, and the size of each plug-in DLL. The program is the
// stand-in game; with every render-time game function returning at once or answering with a real
// camera's matrices, the rest of a callback's time is the plug-in's own. It measures the callback once as
// it is started, and once more in a copy of itself started with Wine's d3dx9_31 switched off, so both
// figures come from the same run.
#include <windows.h>

#include <d3dx9math.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "game_behaviours.h"
#include "game_layout.h"
#include "host_call_trace.h"
#include "host_records.h"
#include "mesh_host_calls.h"
#include "no_op_game_functions.h"
#include "object_host_calls.h"
#include "performance_timer.h"
#include "stand_in_host.h"
#include "thread_start_cost.h"

namespace {

// Objects of one mesh and of many: the difference in time, spread over the extra meshes, is the cost of
// one mesh; what is left of an object of one mesh without that is the cost of the object itself.
constexpr int MeshCounts[] = {1, 8, 64};
constexpr std::size_t MeshCountCount = std::size(MeshCounts);
constexpr int FewMeshes = MeshCounts[0];
constexpr int ManyMeshes = MeshCounts[MeshCountCount - 1];
constexpr double ExtraMeshes = ManyMeshes - FewMeshes;

constexpr int Runs = 31;  // odd, so the median is one of the runs
constexpr int Repetitions = 10000;

// An index buffer handle the no-op game never looks into.
const HostHandle IndexBuffer = reinterpret_cast<HostHandle>(0x1DB00000);

constexpr unsigned long SizeGoal = 64 * 1024;
constexpr double BytesPerKiB = 1024.0;
const char* const PluginFiles[] = {"surface_shader.dll", "shadow_resolution.dll"};

constexpr char MatrixLibrary[] = "d3dx9_31.dll";
constexpr char MatrixLibraryModule[] = "d3dx9_31";  // as Wine's DLL settings name it
// The argument that makes the program the copy that measures with d3dx9_31 switched off.
constexpr char WithoutMatrixLibrary[] = "--without-d3dx9_31";

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "speed benchmark: %s\n", what);
  std::exit(1);
}

// An object turned and standing far out in the world, seen by a camera beside it, as the game's
// matrices give them: world, view, the projection they are composed with, and the world's inverse
// transposed.
struct SceneMatrices {
  D3DXMATRIX world;
  D3DXMATRIX view;
  D3DXMATRIX worldViewProj;
  D3DXMATRIX worldIT;
};

SceneMatrices CameraScene() {
  SceneMatrices scene;
  D3DXMATRIX turn;
  D3DXMATRIX place;
  D3DXMATRIX projection;
  D3DXMatrixRotationYawPitchRoll(&turn, 0.7f, 0.2f, 0.1f);
  D3DXMatrixTranslation(&place, 1500, 80, -2200);
  scene.world = turn * place;
  const D3DXVECTOR3 eye(1534.25f, 82.5f, -2211.75f);
  const D3DXVECTOR3 target(1500, 80, -2200);
  const D3DXVECTOR3 up(0, 1, 0);
  D3DXMatrixLookAtLH(&scene.view, &eye, &target, &up);
  D3DXMatrixPerspectiveFovLH(&projection, D3DX_PI / 3, 4.0f / 3.0f, 0.5f, 3000);
  scene.worldViewProj = scene.world * scene.view * projection;
  D3DXMATRIX worldInverse;
  D3DXMatrixInverse(&worldInverse, nullptr, &scene.world);
  D3DXMatrixTranspose(&scene.worldIT, &worldInverse);
  return scene;
}

const SceneMatrices gScene = CameraScene();
StandInFrame gObjectFrame{gScene.world};
StandInFrame gCameraFrame{};
StandInObject gObject{0, &gObjectFrame};
StandInCamera gCamera{0, &gCameraFrame};
StandInMaterial gMaterial{nullptr, 200, 150, 100, 255, NoOpMaterialEffectType, nullptr, 0.5f};

// Meshes of a box's worth of vertices and triangles each, all of the one material.
std::vector<std::uint8_t> ResourceEntryOf(int meshCount) {
  StandInGeometry geometry{IndexBuffer, D3DPT_TRIANGLELIST, 1, {}};
  geometry.meshes.assign(static_cast<std::size_t>(meshCount), StandInMesh{&gMaterial, 0, 24, 0, 12});
  return BuildResourceEntry(geometry);
}

// Loads the surface plug-in and runs the game's pipeline set-up, with the stand-in's recorders answering.
HostRenderCallback InstallSurfaceCallback() {
  InstallGameBehaviours();
  if (!LoadPlugin("surface_shader.dll")) Fail("cannot load surface_shader.dll");
  HostCallSite(GamePipelineSetupCallSite)(0, 0, 0, 0);
  HostRenderCallback callback = GameRenderCallback().callback;
  if (!callback) Fail("the pipeline set-up installed no render callback");
  return callback;
}

void Render(HostRenderCallback callback, std::vector<std::uint8_t>& resourceEntry) {
  callback(reinterpret_cast<HostResourceEntry*>(resourceEntry.data()),
           reinterpret_cast<HostObject*>(&gObject), 0, HostGeometryTexturedFlag);
}

std::size_t RecordedHostCalls(HostRenderCallback callback, std::vector<std::uint8_t>& resourceEntry) {
  ResetHostCallTrace();
  Render(callback, resourceEntry);
  return HostCallTrace().size();
}

// What one process measured, in nanoseconds (medians of the runs), and with which routines.
struct CallbackFigures {
  int usedMatrixLibrary;
  double perCallback[MeshCountCount];
  double objectCalls;   // the game calls of an object, made directly
  double meshCalls;     // the game calls of a mesh, made directly
  double ownPerObject;  // the callback's own work per object, beyond the game calls
  double ownPerMesh;
  double ownPerObjectLeast, ownPerObjectMost;  // over the runs
};

CallbackFigures MeasureCallback() {
  StartStandInHost();
  const HostRenderCallback callback = InstallSurfaceCallback();
  CallbackFigures figures{};
  // Set-up loaded the library only if the plug-in uses it: the benchmark itself never does.
  figures.usedMatrixLibrary = GetModuleHandleA(MatrixLibrary) != nullptr;
  SetActiveCamera(&gCamera);
  const float ambient[3] = {0.2f, 0.25f, 0.3f};
  const float directional[3] = {0.9f, 0.8f, 0.7f};
  const float lightVector[3] = {0.25f, -0.5f, 0.75f};
  SetGameLighting(ambient, directional, lightVector);
  GameDevice().lighting = 1;
  std::vector<std::vector<std::uint8_t>> resourceEntries;
  for (int meshCount : MeshCounts) resourceEntries.push_back(ResourceEntryOf(meshCount));
  std::vector<std::uint8_t>& few = resourceEntries.front();
  std::vector<std::uint8_t>& many = resourceEntries.back();

  // The recorders count the calls of an object and of a mesh; the direct calls must be the same ones.
  const std::size_t fewCalls = RecordedHostCalls(callback, few);
  const std::size_t addedCalls = RecordedHostCalls(callback, many) - fewCalls;
  if (addedCalls != static_cast<std::size_t>(HostCallsPerMesh * (ManyMeshes - FewMeshes))) {
    Fail("the callback's host calls per mesh differ from the ones the benchmark makes directly");
  }
  if (fewCalls != static_cast<std::size_t>(HostCallsPerObject + HostCallsPerMesh * FewMeshes)) {
    Fail("the callback's host calls per object differ from the ones the benchmark makes directly");
  }

  MakeGameRenderFunctionsNoOps({&gScene.world, &gScene.worldViewProj, &gScene.worldIT, &gScene.view});
  for (std::vector<std::uint8_t>& entry : resourceEntries) {
    NanosecondsPerRun(Repetitions, [&] { Render(callback, entry); });
  }

  std::vector<std::vector<double>> perCallback(MeshCountCount);
  std::vector<double> objectCalls, meshCalls, ownPerObject, ownPerMesh;
  const void* streams = HostFieldAddress(few.data(), HostResourceStreamsOffset);
  for (int run = 0; run < Runs; ++run) {
    for (std::size_t i = 0; i < MeshCountCount; ++i) {
      perCallback[i].push_back(NanosecondsPerRun(Repetitions, [&] { Render(callback, resourceEntries[i]); }));
    }
    const double callsFew = NanosecondsPerRun(
        Repetitions, [] { MakeMeshHostCalls(reinterpret_cast<HostMaterial*>(&gMaterial), FewMeshes); });
    const double callsMany = NanosecondsPerRun(
        Repetitions, [] { MakeMeshHostCalls(reinterpret_cast<HostMaterial*>(&gMaterial), ManyMeshes); });
    objectCalls.push_back(NanosecondsPerRun(Repetitions, [&] {
      MakeObjectHostCalls(reinterpret_cast<HostFrame*>(&gObjectFrame),
                          reinterpret_cast<HostFrame*>(&gCameraFrame), IndexBuffer, streams);
    }));
    meshCalls.push_back((callsMany - callsFew) / ExtraMeshes);
    const double perMesh = (perCallback.back().back() - perCallback.front().back()) / ExtraMeshes;
    ownPerMesh.push_back(perMesh - meshCalls.back());
    // An object of no meshes, by the line through the object sizes, less its game calls.
    ownPerObject.push_back(perCallback.front().back() - perMesh * FewMeshes - objectCalls.back());
  }

  for (std::size_t i = 0; i < MeshCountCount; ++i) figures.perCallback[i] = Median(perCallback[i]);
  figures.objectCalls = Median(objectCalls);
  figures.meshCalls = Median(meshCalls);
  figures.ownPerObject = Median(ownPerObject);
  figures.ownPerMesh = Median(ownPerMesh);
  figures.ownPerObjectLeast = *std::min_element(ownPerObject.begin(), ownPerObject.end());
  figures.ownPerObjectMost = *std::max_element(ownPerObject.begin(), ownPerObject.end());
  return figures;
}

// The copy started without d3dx9_31 hands its figures back on its standard output, as one line.
constexpr char FiguresFormat[] = "figures %d %lf %lf %lf %lf %lf %lf %lf %lf %lf";
constexpr int FiguresFields = 10;

void WriteFigures(const CallbackFigures& f) {
  std::printf("figures %d %.3f %.3f %.3f %.3f %.3f %.3f %.3f %.3f %.3f\n", f.usedMatrixLibrary,
              f.perCallback[0], f.perCallback[1], f.perCallback[2], f.objectCalls, f.meshCalls,
              f.ownPerObject, f.ownPerMesh, f.ownPerObjectLeast, f.ownPerObjectMost);
}

CallbackFigures ReadFigures(const std::string& text) {
  CallbackFigures f{};
  const std::size_t at = text.find("figures ");
  if (at == std::string::npos ||
      std::sscanf(text.c_str() + at, FiguresFormat, &f.usedMatrixLibrary, &f.perCallback[0],
                  &f.perCallback[1], &f.perCallback[2], &f.objectCalls, &f.meshCalls, &f.ownPerObject,
                  &f.ownPerMesh, &f.ownPerObjectLeast, &f.ownPerObjectMost) != FiguresFields) {
    Fail("the copy measuring without d3dx9_31 gave no figures");
  }
  return f;
}

// Wine's setting for one program's DLLs (what winecfg's Applications tab writes), keyed by the program's
// file name: an empty value switches the DLL off for every later start of that program. The variable
// WINEDLLOVERRIDES cannot do it here: Wine hands a program it starts its own process's value.
std::string ProgramDllOverridesKey(const char* program) {
  const char* fileName = std::max(std::strrchr(program, '\\'), std::strrchr(program, '/'));
  return std::string("Software\\Wine\\AppDefaults\\") + (fileName ? fileName + 1 : program) +
         "\\DllOverrides";
}

void SwitchOffForProgram(const std::string& key, const char* dll) {
  HKEY overrides;
  if (RegCreateKeyExA(HKEY_CURRENT_USER, key.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, &overrides,
                      nullptr) != ERROR_SUCCESS) {
    Fail("cannot write Wine's DLL setting for the benchmark");
  }
  RegSetValueExA(overrides, dll, 0, REG_SZ, reinterpret_cast<const BYTE*>(""), 1);
  RegCloseKey(overrides);
}

void SwitchBackOnForProgram(const std::string& key, const char* dll) {
  HKEY overrides;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, key.c_str(), 0, KEY_SET_VALUE, &overrides) != ERROR_SUCCESS) return;
  RegDeleteValueA(overrides, dll);
  RegCloseKey(overrides);
}

// Starts this program again with Wine's d3dx9_31 switched off for it (this process has loaded its own
// already and keeps it; on Windows the setting means nothing, and the copy measures with whatever the
// machine has, which its figures say) and reads back what it measured.
CallbackFigures MeasureInACopyWithoutMatrixLibrary() {
  char program[MAX_PATH];
  GetModuleFileNameA(nullptr, program, MAX_PATH);
  const std::string overridesKey = ProgramDllOverridesKey(program);
  SwitchOffForProgram(overridesKey, MatrixLibraryModule);

  SECURITY_ATTRIBUTES inheritable{sizeof inheritable, nullptr, TRUE};
  HANDLE readEnd = nullptr;
  HANDLE writeEnd = nullptr;
  if (!CreatePipe(&readEnd, &writeEnd, &inheritable, 0)) Fail("cannot make a pipe for the copy's figures");
  SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  startup.hStdOutput = writeEnd;
  startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
  std::string commandLine = std::string("\"") + program + "\" " + WithoutMatrixLibrary;
  PROCESS_INFORMATION copy{};
  const bool started = CreateProcessA(program, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                      nullptr, &startup, &copy);
  CloseHandle(writeEnd);
  if (!started) {
    SwitchBackOnForProgram(overridesKey, MatrixLibraryModule);
    Fail("cannot start the copy that measures without d3dx9_31");
  }
  std::string output;
  char buffer[256];
  DWORD read = 0;
  while (ReadFile(readEnd, buffer, sizeof buffer, &read, nullptr) && read > 0) output.append(buffer, read);
  WaitForSingleObject(copy.hProcess, INFINITE);
  CloseHandle(copy.hProcess);
  CloseHandle(copy.hThread);
  CloseHandle(readEnd);
  SwitchBackOnForProgram(overridesKey, MatrixLibraryModule);
  return ReadFigures(output);
}

const char* RoutinesName(const CallbackFigures& figures) {
  return figures.usedMatrixLibrary ? MatrixLibrary : "built in";
}

void ReportRow(const char* what, double first, double second) {
  std::printf("  %-52s %9.1f ns %9.1f ns %7.2f\n", what, first, second, second / first);
}

void ReportCallback(const CallbackFigures& first, const CallbackFigures& second) {
  std::printf(
      "Surface render callback, every game function returning at once or answering with a camera's\n"
      "matrices (medians of %d runs of %d calls; under Wine on a shared machine the figures are\n"
      "indicative only)\n",
      Runs, Repetitions);
  std::printf("  each object %d game calls, each mesh (lit, textured, effect type %d, indexed) %d more\n",
              HostCallsPerObject, NoOpMaterialEffectType, HostCallsPerMesh);
  std::printf("  %-52s %12s %12s %7s\n", "matrix routines", RoutinesName(first), RoutinesName(second),
              "ratio");
  for (std::size_t i = 0; i < MeshCountCount; ++i) {
    char what[64];
    std::snprintf(what, sizeof what, "object of %2d meshes, per callback", MeshCounts[i]);
    ReportRow(what, first.perCallback[i], second.perCallback[i]);
  }
  ReportRow("game calls alone, per object", first.objectCalls, second.objectCalls);
  ReportRow("game calls alone, per mesh", first.meshCalls, second.meshCalls);
  ReportRow("callback's own work per object, beyond the game calls", first.ownPerObject, second.ownPerObject);
  ReportRow("callback's own work per mesh, beyond the game calls", first.ownPerMesh, second.ownPerMesh);
  std::printf("  own work per object, single runs: %.1f to %.1f ns and %.1f to %.1f ns\n",
              first.ownPerObjectLeast, first.ownPerObjectMost, second.ownPerObjectLeast,
              second.ownPerObjectMost);
}

void ReportPluginSize(const char* fileName) {
  WIN32_FILE_ATTRIBUTE_DATA attributes;
  if (!GetFileAttributesExW(ProgramFolderFile(fileName).c_str(), GetFileExInfoStandard, &attributes)) {
    Fail("a plug-in DLL is missing beside the benchmark");
  }
  const unsigned long size = attributes.nFileSizeLow;
  std::printf("  %-22s %6lu bytes  %5.1f KiB  %s\n", fileName, size, static_cast<double>(size) / BytesPerKiB,
              size < SizeGoal ? "under 64 KiB" : "OVER 64 KiB");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::strcmp(argv[1], WithoutMatrixLibrary) == 0) {
    WriteFigures(MeasureCallback());
    return 0;
  }
  const CallbackFigures asStarted = MeasureCallback();
  const CallbackFigures withoutLibrary = MeasureInACopyWithoutMatrixLibrary();
  ReportCallback(asStarted, withoutLibrary);
  // The surface plug-in is loaded and set up by now; the shadow plug-in joins it.
  if (!LoadPlugin("shadow_resolution.dll")) Fail("cannot load shadow_resolution.dll");
  ReportThreadStartCost({GetModuleHandleA("surface_shader.dll"), GetModuleHandleA("shadow_resolution.dll")});
  std::printf("Plug-in sizes (goal: each under 64 KiB)\n");
  for (const char* fileName : PluginFiles) ReportPluginSize(fileName);
  return 0;
}
