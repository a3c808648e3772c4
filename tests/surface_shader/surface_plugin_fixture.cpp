/*
 * Gives the surface-shader plug-in tests their shared steps: writing the two texture files,
 * loading a fresh copy of the plug-in, running the host's pipeline set-up and reading from the
 * call trace the handles that set-up created. ComparableTrace makes recorded and modelled traces
 * comparable by zeroing arguments that point into the plug-in, whose addresses change with each
 * load, and by turning negative zeros in float data into positive zeros. LoadAndSetUp runs the
 * steps in the order they depend on: files, load, trace reset, set-up.
 */
#include "surface_plugin_fixture.h"

#include <cstring>

#include "dds_files.h"
#include "plugin_log_file.h"
#include "plugin_module.h"
#include "scratch_folder.h"
#include "stand_in_host.h"

namespace {

// Functions whose data is a record of floats; only these have their zeros made unsigned.
bool CarriesFloats(HostFunction function) {
  switch (function) {
    case HostFunction::SetLight:
    case HostFunction::SetMaterial:
    case HostFunction::SetWorldMatrix:
    case HostFunction::SetVertexShaderConstant:
    case HostFunction::SetPixelShaderConstant:
      return true;
    default:
      return false;
  }
}

// Which arguments point into the plug-in: its path strings, code arrays, globals and locals.
std::vector<std::size_t> PluginAddressArguments(HostFunction function) {
  switch (function) {
    case HostFunction::StreamOpen:
      return {2};
    case HostFunction::CreateVertexShader:
    case HostFunction::CreatePixelShader:
    case HostFunction::CreateVertexDeclaration:
      return {0, 1};
    case HostFunction::InstallRenderCallback:
    case HostFunction::GetRenderState:
    case HostFunction::GetLight:
    case HostFunction::SetLight:
    case HostFunction::GetTransform:
    case HostFunction::SetVertexShaderConstant:
    case HostFunction::SetPixelShaderConstant:
      return {1};
    case HostFunction::SetMaterial:
    case HostFunction::GetWorldViewProj:
    case HostFunction::GetWorldIT:
      return {0};
    default:
      return {};
  }
}

constexpr std::uint32_t NegativeZero = 0x80000000;

}  // namespace

std::vector<HostCall> ComparableTrace(const std::vector<HostCall>& trace) {
  std::vector<HostCall> comparable = trace;
  for (HostCall& call : comparable) {
    for (std::size_t argument : PluginAddressArguments(call.function)) {
      // Positions beyond a call's arguments are skipped, so shorter calls are left as they are.
      if (argument < call.arguments.size()) call.arguments[argument] = 0;
    }
    if (!CarriesFloats(call.function)) continue;
    // Whole four-byte words only; a trailing partial word is left alone.
    for (std::size_t i = 0; i + sizeof(std::uint32_t) <= call.data.size(); i += sizeof(std::uint32_t)) {
      std::uint32_t word;
      std::memcpy(&word, &call.data[i], sizeof word);
      // Only an exact negative-zero word changes, becoming all zero bits, so the sign of a zero
      // cannot fail an equality test.
      if (word == NegativeZero) std::memset(&call.data[i], 0, sizeof word);
    }
  }
  return comparable;
}

void SurfacePluginTest::SetUp() {
  EnterScratchFolder();
  InstallGameBehaviours();
}

HMODULE SurfacePluginTest::LoadSurfacePlugin() {
  HMODULE module = LoadFreshInstance("surface_shader.dll");
  EXPECT_NE(module, nullptr) << "cannot load surface_shader.dll";
  return module;
}

void SurfacePluginTest::WriteTextureFiles() {
  WriteTextFile(CubeMapFile, DdsCubeFile());
  WriteTextFile(NormalMapFile, Dds2DFile());
}

std::uint32_t SurfacePluginTest::RunSetup() {
  // Calls set-up through the host's call site with the pipeline argument and three zeros, and
  // returns its result.
  return HostCallSite(HostPipelineSetupCallSite)(PipelineArgument, 0, 0, 0);
}

SetupHandles SurfacePluginTest::HandlesOfSetup(const std::vector<HostCall>& trace,
                                               const std::vector<std::uint32_t>& results) {
  // One texture per stream opened, the cube map first; a load that stopped early created no record.
  std::vector<HostTexture*> textures;
  // results is read with the trace's index, so both must come from the same run; a TextureCreate
  // before any StreamOpen is ignored.
  for (std::size_t i = 0; i < trace.size(); ++i) {
    if (trace[i].function == HostFunction::StreamOpen) textures.push_back(nullptr);
    if (trace[i].function == HostFunction::TextureCreate && !textures.empty()) {
      textures.back() = reinterpret_cast<HostTexture*>(static_cast<std::uintptr_t>(results[i]));
    }
  }
  const std::vector<HostHandle> objects = GameCreatedObjects();
  EXPECT_EQ(textures.size(), 2u);
  EXPECT_GE(objects.size(), 3u);
  // Any other count returns empty handles after the expectations above report it.
  if (textures.size() != 2 || objects.size() < 3) return {};
  // The last three created objects are taken as set-up's, in creation order.
  const std::size_t last = objects.size() - 3;
  return {textures[0], textures[1], objects[last], objects[last + 1], objects[last + 2]};
}

SetupHandles SurfacePluginTest::LoadAndSetUp() {
  // Files are written before set-up runs so it finds them, and the trace is reset after loading so
  // it holds set-up's calls alone.
  WriteTextureFiles();
  EXPECT_NE(LoadSurfacePlugin(), nullptr);
  ResetHostCallTrace();
  RunSetup();
  EXPECT_NE(GameRenderCallback().callback, nullptr) << "set-up installed no render callback";
  return HandlesOfSetup(HostCallTrace(), HostCallResults());
}

std::vector<std::string> SurfacePluginTest::MatrixRoutinesLogLines(HMODULE module) {
  std::vector<std::string> lines;
  for (const std::string& line : LogBeside(module, "surface_shader.log")) {
    // A prefix test: rfind from position 0 can match only at the start.
    if (line.rfind("matrix routines:", 0) == 0) lines.push_back(line);
  }
  return lines;
}
