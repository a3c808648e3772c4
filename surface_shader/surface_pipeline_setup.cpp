#include "surface_pipeline_setup.h"

#include "game_folder_path.h"
#include "host_game.h"
#include "host_records.h"
#include "matrix_routines.h"
#include "plugin_log.h"
#include "surface_render_callback.h"
#include "surface_shader_code.h"
#include "surface_state.h"
#include "surface_vertex_declaration.h"

namespace {

// Relative to the game's working directory, with the game's backslash separators.
constexpr char CubeMapPath[] = "extra_resources\\textures\\cubemap.dds";
constexpr char NormalMapPath[] = "extra_resources\\textures\\nmap.dds";

// How the game's stream open and close are asked to read a file.
constexpr int StreamOpenMode = 2;
constexpr int StreamOpenAccess = 1;
constexpr int StreamCloseFlags = 0;

// A missing or unreadable file leaves the texture null, which the game's texture binding accepts; an
// opened stream is closed whether or not its raster could be read, so no file stays open. The log says
// which step, if any, failed.
HostTexture* LoadHostTexture(const char* path) {
  const Utf8Text file = InUtf8(FullGamePath(path).text);
  HostStream* stream = hostStreamOpen(StreamOpenMode, StreamOpenAccess, path);
  if (!stream) {
    LogLine("texture %s: not found", file.text);
    return nullptr;
  }
  HostRaster* raster = hostReadRasterFromStream(stream);
  hostStreamClose(stream, StreamCloseFlags);
  if (!raster) {
    LogLine("texture %s: not readable, not an image the game can read", file.text);
    return nullptr;
  }
  HostTexture* texture = hostTextureCreate(raster);
  if (!texture) {
    LogLine("texture %s: not creatable, the game made no texture of it", file.text);
    return nullptr;
  }
  WriteHostField(texture, HostTextureFilteringOffset, HostTextureLinearFiltering);
  LogLine("texture %s: loaded", file.text);
  return texture;
}

// Judged by what the game's creation call reports, a Direct3D result, and by the handle it wrote: a
// game that keeps its objects may hand back the handle of an earlier set-up, and a failed call leaves
// the handle as it was.
void LogCreation(const char* what, int result, HostHandle handle) {
  LogLine("%s: %s", what, SUCCEEDED(result) && handle ? "created" : "not created, the game refused it");
}

}  // namespace

std::uint32_t __cdecl SetupSurfacePipeline(void* pipelineArgument) {
  // A reload replaces both textures, a failed one with null: the game may have freed the earlier record.
  gCubeMapTexture = LoadHostTexture(CubeMapPath);
  gNormalMapTexture = LoadHostTexture(NormalMapPath);
  int result = hostCreateVertexShader(SurfaceVertexShaderCode, &gSurfaceVertexShader);
  LogCreation("vertex shader", result, gSurfaceVertexShader);
  result = hostCreatePixelShader(SurfacePixelShaderCode, &gSurfacePixelShader);
  LogCreation("pixel shader", result, gSurfacePixelShader);
  result = hostCreateVertexDeclaration(SurfaceVertexDeclaration, &gSurfaceVertexDecl);
  LogCreation("vertex declaration", result, gSurfaceVertexDecl);
  FindMatrixRoutines();
  return hostInstallRenderCallback(pipelineArgument, SurfaceRenderCallback);
}
