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

// Judged by the handle the game's creation wrote into `created`, which started null: what the call returns
// is not relied on, since the game need not return a Direct3D result. A creation that wrote none leaves
// the kept handle as it was (an earlier set-up's, or null).
void KeepCreated(const char* what, HostHandle created, HostHandle* kept) {
  if (created) *kept = created;
  LogLine("%s: %s", what, created ? "created" : "not created, the game refused it");
}

}  // namespace

std::uint32_t __cdecl SetupSurfacePipeline(void* pipelineArgument) {
  // A reload replaces both textures, a failed one with null: the game may have freed the earlier record.
  gCubeMapTexture = LoadHostTexture(CubeMapPath);
  gNormalMapTexture = LoadHostTexture(NormalMapPath);
  HostHandle vertexShader = nullptr;
  hostCreateVertexShader(SurfaceVertexShaderCode, &vertexShader);
  KeepCreated("vertex shader", vertexShader, &gSurfaceVertexShader);
  HostHandle pixelShader = nullptr;
  hostCreatePixelShader(SurfacePixelShaderCode, &pixelShader);
  KeepCreated("pixel shader", pixelShader, &gSurfacePixelShader);
  HostHandle declaration = nullptr;
  hostCreateVertexDeclaration(SurfaceVertexDeclaration, &declaration);
  KeepCreated("vertex declaration", declaration, &gSurfaceVertexDecl);
  FindMatrixRoutines();
  return hostInstallRenderCallback(pipelineArgument, SurfaceRenderCallback);
}
