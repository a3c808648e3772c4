// The game build the plug-ins are made for, reached only at fixed addresses: its functions (all cdecl,
// caller pops, results in eax except the x87 float of hostMaterialEffectCoefficient), its lighting and
// camera globals, and the call instructions the plug-ins redirect.
#pragma once

#include <cstdint>

#include "direct3d_types.h"

// Game records the plug-ins only hold pointers to; their fields are read at fixed offsets where needed.
struct HostStream;
struct HostRaster;
struct HostTexture;
struct HostMaterial;
struct HostFrame;
struct HostCamera;
struct HostResourceEntry;
struct HostObject;

// Shaders, declarations and index buffers as the game hands them out.
using HostHandle = void*;

// The game's object render callback: resource entry, object, type, geometry flags.
using HostRenderCallback = void(__cdecl*)(HostResourceEntry* resourceEntry, HostObject* object,
                                          std::uint32_t type, std::uint32_t flags);

// Every game function the plug-ins call, one line each: X(Name, address, result, parameters, arguments),
// the arguments being the parameters' names. Each line makes Host<Name>Address, the function type
// Host<Name>Function and the forwarder host<Name>; the stand-in game makes its recorder from the same line.
// A raster's depth and flags follow its size; the plug-ins pass them through unread.
// clang-format off
#define HOST_GAME_FUNCTIONS(X)                                                                                  \
  X(StreamOpen, 0x7ECEF0, HostStream*, (int mode, int access, const char* path), (mode, access, path))          \
  X(ReadRasterFromStream, 0x81F360, HostRaster*, (HostStream* stream), (stream))                                \
  X(StreamClose, 0x7ECE20, void, (HostStream* stream, int flags), (stream, flags))                              \
  X(TextureCreate, 0x7F37C0, HostTexture*, (HostRaster* raster), (raster))                                      \
  X(CreateVertexShader, 0x7FAC60, int, (const DWORD* bytecode, HostHandle* shader), (bytecode, shader))         \
  X(CreatePixelShader, 0x7FACC0, int, (const DWORD* bytecode, HostHandle* shader), (bytecode, shader))          \
  X(CreateVertexDeclaration, 0x7FAA30, int, (const D3DVERTEXELEMENT9* elements, HostHandle* declaration),      \
    (elements, declaration))                                                                                    \
  X(InstallRenderCallback, 0x7573E0, std::uint32_t, (void* pipeline, HostRenderCallback callback),              \
    (pipeline, callback))                                                                                       \
  X(SetTexture, 0x7FDE70, void, (HostTexture* texture, int stage), (texture, stage))                            \
  X(SetTextureStageState, 0x7FC340, void, (int stage, int type, std::uint32_t value), (stage, type, value))     \
  X(GetRenderState, 0x7FC320, void, (int state, std::uint32_t* value), (state, value))                          \
  X(GetLight, 0x7FA820, void, (int index, D3DLIGHT9* light), (index, light))                                    \
  X(SetLight, 0x7FA660, void, (int index, const D3DLIGHT9* light), (index, light))                              \
  X(SetMaterial, 0x7FC430, void, (const D3DMATERIAL9* material), (material))                                    \
  X(SetVertexShader, 0x7F9FB0, void, (HostHandle shader), (shader))                                             \
  X(SetPixelShader, 0x7F9FF0, void, (HostHandle shader), (shader))                                              \
  X(SetVertexDeclaration, 0x7F9F70, void, (HostHandle declaration), (declaration))                              \
  X(SetIndices, 0x7FA1C0, void, (HostHandle indexBuffer), (indexBuffer))                                        \
  X(SetStreams, 0x7FA090, void, (const void* streams, std::uint32_t useOffsets), (streams, useOffsets))         \
  X(SetVertexShaderConstant, 0x7FACA0, void, (int firstRegister, const float* data, int registerCount),         \
    (firstRegister, data, registerCount))                                                                       \
  X(SetPixelShaderConstant, 0x7FAD00, void, (int firstRegister, const float* data, int registerCount),          \
    (firstRegister, data, registerCount))                                                                       \
  X(DrawIndexedPrimitive, 0x7FA320, void,                                                                       \
    (int primitiveType, int baseVertex, int minIndex, int vertexCount, int startIndex, int primitiveCount),     \
    (primitiveType, baseVertex, minIndex, vertexCount, startIndex, primitiveCount))                             \
  X(DrawPrimitive, 0x7FA360, void, (int primitiveType, int startVertex, int count),                             \
    (primitiveType, startVertex, count))                                                                        \
  X(FrameGetWorldMatrix, 0x7F0990, D3DMATRIX*, (HostFrame* frame), (frame))                                     \
  X(SetWorldMatrix, 0x764650, void, (const D3DMATRIX* world), (world))                                          \
  X(GetWorldViewProj, 0x7646E0, void, (D3DMATRIX* matrix), (matrix))                                            \
  X(GetWorldIT, 0x7647B0, void, (D3DMATRIX* matrix), (matrix))                                                  \
  X(GetTransform, 0x7FA4F0, void, (int state, D3DMATRIX* matrix), (state, matrix))                              \
  X(MaterialEffectType, 0x812140, int, (HostMaterial* material), (material))                                    \
  X(MaterialEffectTexture, 0x812430, HostTexture*, (HostMaterial* material), (material))                        \
  X(MaterialEffectCoefficient, 0x8127E0, float, (HostMaterial* material), (material))                           \
  X(RasterCreate, 0x7FB230, HostRaster*, (int width, int height, int depth, int flags),                         \
    (width, height, depth, flags))
// clang-format on

#define HOST_GAME_FUNCTION_ADDRESS(name, address, Result, parameters, arguments) \
  constexpr std::uintptr_t Host##name##Address = address;
#define HOST_GAME_FUNCTION_TYPE(name, address, Result, parameters, arguments) \
  using Host##name##Function = Result(__cdecl) parameters;
#define HOST_GAME_FUNCTION_FORWARDER(name, address, Result, parameters, arguments) \
  inline Result host##name parameters {                                            \
    return reinterpret_cast<Host##name##Function*>(Host##name##Address) arguments; \
  }
HOST_GAME_FUNCTIONS(HOST_GAME_FUNCTION_ADDRESS)
HOST_GAME_FUNCTIONS(HOST_GAME_FUNCTION_TYPE)
HOST_GAME_FUNCTIONS(HOST_GAME_FUNCTION_FORWARDER)
#undef HOST_GAME_FUNCTION_ADDRESS
#undef HOST_GAME_FUNCTION_TYPE
#undef HOST_GAME_FUNCTION_FORWARDER

// The game's globals the plug-ins read, and their forwarders.
constexpr std::uintptr_t HostAmbientColourAddress = 0xB7C4A0;      // float r, g, b
constexpr std::uintptr_t HostDirectionalColourAddress = 0xB7C4AC;  // float r, g, b
constexpr std::uintptr_t HostLightVectorAddress = 0xB7CB14;        // float x, y, z, towards the light
constexpr std::uintptr_t HostActiveCameraAddress = 0xC1703C;       // HostCamera*

inline const float* hostAmbientColour() {
  return reinterpret_cast<const float*>(HostAmbientColourAddress);
}
inline const float* hostDirectionalColour() {
  return reinterpret_cast<const float*>(HostDirectionalColourAddress);
}
inline const float* hostLightVector() {
  return reinterpret_cast<const float*>(HostLightVectorAddress);
}
inline HostCamera* hostActiveCamera() {
  return *reinterpret_cast<HostCamera* const*>(HostActiveCameraAddress);
}

// Call sites: the displacement field of each call instruction the plug-ins redirect. The set-up site
// calls the game's own pipeline set-up; each shadow site calls hostRasterCreate.
constexpr std::uintptr_t HostPipelineSetupCallSite = 0x5D9FEA;
constexpr std::uintptr_t HostShadowRasterCallSites[] = {0x705B9B, 0x7068A5, 0x7068D5, 0x706915, 0x706944};
constexpr int HostShadowRasterCallSiteCount =
    sizeof HostShadowRasterCallSites / sizeof HostShadowRasterCallSites[0];
