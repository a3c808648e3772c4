/*
 * Makes directly the host calls that one object costs. It unbinds two samplers and sets the world
 * matrix from the object's frame. It asks the game for composed matrices and the view, storing
 * them in file-level records, and uploads five vertex constant ranges. It binds indices and
 * streams, reads and re-sets the scene light, and disables the normal sampler's texture stage.
 */
#include "object_host_calls.h"

#include "surface_shader_code.h"
#include "surface_state.h"

namespace {

namespace VertexRegisters = SurfaceVertexShaderRegisters;
namespace PixelRegisters = SurfacePixelShaderRegisters;

// Kept where the callback keeps what it asks the game for and uploads.
D3DMATRIX gWorldViewProj;
D3DMATRIX gWorldIT;
D3DMATRIX gView;
float gVertexShaderConstants[VertexRegisters::FloatConstantCount][4];
D3DLIGHT9 gLight;
std::uint32_t gLighting;

// Copies `registers.count` four-float rows from row `registers.first` of gVertexShaderConstants to
// the same register, so source row and register number always match.
void Upload(const ShaderRegisters& registers) {
  hostSetVertexShaderConstant(registers.first, gVertexShaderConstants[registers.first], registers.count);
}

}  // namespace

void MakeObjectHostCalls(HostFrame* objectFrame, HostFrame* cameraFrame, HostHandle indexBuffer,
                         const void* streams) {
  hostSetTexture(nullptr, PixelRegisters::normalSampler.first);
  hostSetTexture(nullptr, PixelRegisters::envSampler.first);
  hostSetWorldMatrix(hostFrameGetWorldMatrix(objectFrame));
  hostGetWorldViewProj(&gWorldViewProj);
  hostGetWorldIT(&gWorldIT);
  // The camera frame's matrix is asked for and its answer dropped; only the call itself is wanted
  // here.
  hostFrameGetWorldMatrix(cameraFrame);
  hostGetTransform(D3DTS_VIEW, &gView);
  Upload(VertexRegisters::WorldViewProj);
  Upload(VertexRegisters::WorldIT);
  Upload(VertexRegisters::World);
  Upload(VertexRegisters::ViewInv);
  Upload(VertexRegisters::LightDir);
  hostSetVertexShader(nullptr);
  hostSetIndices(indexBuffer);
  hostSetStreams(streams, 0);
  hostSetVertexDeclaration(nullptr);
  hostGetRenderState(D3DRS_LIGHTING, &gLighting);
  // The light just read is handed straight back unchanged, so both calls are made with the same
  // record.
  hostGetLight(SceneLightIndex, &gLight);
  hostSetLight(SceneLightIndex, &gLight);
  hostSetPixelShader(nullptr);
  hostSetTexture(nullptr, PixelRegisters::normalSampler.first);
  // The normal sampler's register number doubles as the texture stage index for these four stage
  // states.
  hostSetTextureStageState(PixelRegisters::normalSampler.first, D3DTSS_COLOROP, D3DTOP_DISABLE);
  hostSetTextureStageState(PixelRegisters::normalSampler.first, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
  hostSetTextureStageState(PixelRegisters::normalSampler.first, D3DTSS_TEXTURETRANSFORMFLAGS,
                           D3DTTFF_DISABLE);
  hostSetTextureStageState(PixelRegisters::normalSampler.first, D3DTSS_TEXCOORDINDEX, 1);
}
