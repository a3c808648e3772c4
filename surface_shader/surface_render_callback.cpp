#include "surface_render_callback.h"

#include "host_records.h"
#include "surface_shader_code.h"
#include "surface_state.h"
#include "transform_constants.h"

namespace {

namespace Registers = SurfacePixelShaderRegisters;

// Texture stages are the pixel shader's sampler registers.
constexpr int ColourStage = Registers::colorSampler.first;
constexpr int NormalMapStage = Registers::normalSampler.first;
constexpr int EnvironmentStage = Registers::envSampler.first;
// Direct3D's default for stage 1: texture coordinate set 1.
constexpr std::uint32_t NormalMapStageTexCoordIndex = 1;

// The single-precision value nearest to 1/255 (bit pattern 0x3B808081), scaling 8-bit colour channels.
constexpr float ColourChannelScale = 0.0039215689f;
constexpr float SpecularPower = 90.0f;

// Light 0 as the device has it, with the game's lighting globals in place of its colours and direction.
void RefreshSceneLight() {
  hostGetLight(SceneLightIndex, &gSceneLight);
  const float* directional = hostDirectionalColour();
  const float* ambient = hostAmbientColour();
  const float* lightVector = hostLightVector();
  gSceneLight.Diffuse.r = directional[0];
  gSceneLight.Diffuse.g = directional[1];
  gSceneLight.Diffuse.b = directional[2];
  gSceneLight.Specular = gSceneLight.Diffuse;
  gSceneLight.Type = D3DLIGHT_DIRECTIONAL;
  gSceneLight.Ambient.r = ambient[0];
  gSceneLight.Ambient.g = ambient[1];
  gSceneLight.Ambient.b = ambient[2];
  // The game's light vector points towards the light; Direct3D's direction is the way the light travels.
  gSceneLight.Direction.x = -lightVector[0];
  gSceneLight.Direction.y = -lightVector[1];
  gSceneLight.Direction.z = -lightVector[2];
  hostSetLight(SceneLightIndex, &gSceneLight);
}

void SetMaterialColour(const HostMaterial* material) {
  gSurfaceMaterial.Diffuse.r =
      ReadHostField<std::uint8_t>(material, HostMaterialRedOffset) * ColourChannelScale;
  gSurfaceMaterial.Diffuse.g =
      ReadHostField<std::uint8_t>(material, HostMaterialGreenOffset) * ColourChannelScale;
  gSurfaceMaterial.Diffuse.b =
      ReadHostField<std::uint8_t>(material, HostMaterialBlueOffset) * ColourChannelScale;
  gSurfaceMaterial.Diffuse.a = 1.0f;
  gSurfaceMaterial.Power = SpecularPower;
  hostSetMaterial(&gSurfaceMaterial);
}

// Binds the material's texture and answers how strongly the environment map is reflected.
float BindMaterialTextures(HostMaterial* material, int effect) {
  hostSetTexture(ReadHostField<HostTexture*>(material, HostMaterialTextureOffset), ColourStage);
  if (effect == HostBumpEnvironmentEffect) {
    hostSetTexture(hostMaterialEffectTexture(material), NormalMapStage);
    return hostMaterialEffectCoefficient(material);
  }
  if (effect == HostEnvironmentEffect) return hostMaterialEffectCoefficient(material);
  return 0.0f;
}

void UploadPixelShaderConstants(const D3DLIGHT9& light, const D3DMATERIAL9& material, float refmul) {
  // The program reads only x of the exponent and of the environment weight.
  const float specExpon[4] = {material.Power, 0.0f, 0.0f, 0.0f};
  const float refMul[4] = {refmul, 0.0f, 0.0f, 0.0f};
  hostSetPixelShaderConstant(Registers::LightColor1.first, &light.Diffuse.r, Registers::LightColor1.count);
  hostSetPixelShaderConstant(Registers::AmbiColor.first, &light.Ambient.r, Registers::AmbiColor.count);
  hostSetPixelShaderConstant(Registers::SurfColor.first, &material.Diffuse.r, Registers::SurfColor.count);
  hostSetPixelShaderConstant(Registers::surfemissive.first, &material.Emissive.r,
                             Registers::surfemissive.count);
  hostSetPixelShaderConstant(Registers::SpecExpon.first, specExpon, Registers::SpecExpon.count);
  hostSetPixelShaderConstant(Registers::refmul.first, refMul, Registers::refmul.count);
}

void DrawMesh(const HostResourceEntry* resourceEntry, const std::uint8_t* mesh, bool indexed) {
  const int primitiveType = ReadHostField<int>(resourceEntry, HostResourcePrimitiveTypeOffset);
  const int baseVertex = ReadHostField<int>(mesh, HostMeshBaseVertexOffset);
  const int vertexCount = ReadHostField<int>(mesh, HostMeshVertexCountOffset);
  if (indexed) {
    hostDrawIndexedPrimitive(primitiveType, baseVertex, 0, vertexCount,
                             ReadHostField<int>(mesh, HostMeshStartIndexOffset),
                             ReadHostField<int>(mesh, HostMeshPrimitiveCountOffset));
  } else {
    // The game's non-indexed draw takes the vertex count where the indexed one takes primitives.
    hostDrawPrimitive(primitiveType, baseVertex, vertexCount);
  }
}

void DrawMeshes(HostResourceEntry* resourceEntry, const D3DLIGHT9& light, bool lighting, bool textured) {
  const int meshCount = ReadHostField<int>(resourceEntry, HostResourceMeshCountOffset);
  const bool indexed = ReadHostField<HostHandle>(resourceEntry, HostResourceIndexBufferOffset) != nullptr;
  const auto* meshes =
      static_cast<const std::uint8_t*>(HostFieldAddress(resourceEntry, HostResourceFirstMeshOffset));
  for (int i = 0; i < meshCount; ++i) {
    const std::uint8_t* mesh = meshes + static_cast<std::size_t>(i) * HostResourceMeshStride;
    HostMaterial* material = ReadHostField<HostMaterial*>(mesh, HostMeshMaterialOffset);
    const int effect = hostMaterialEffectType(material);
    if (lighting) SetMaterialColour(material);
    // Untextured geometry keeps the game's stage 0 and reflects nothing.
    const float refmul = textured ? BindMaterialTextures(material, effect) : 0.0f;
    UploadPixelShaderConstants(light, gSurfaceMaterial, refmul);
    hostSetPixelShader(gSurfacePixelShader);
    DrawMesh(resourceEntry, mesh, indexed);
  }
}

// Turns stage 1 off again for the game's fixed-function drawing that follows; stage 2 is turned off only
// for unlit geometry whose flags ask for it.
void RestoreTextureStages(bool lighting, std::uint32_t flags) {
  hostSetPixelShader(nullptr);
  hostSetTexture(nullptr, NormalMapStage);
  hostSetTextureStageState(NormalMapStage, D3DTSS_COLOROP, D3DTOP_DISABLE);
  hostSetTextureStageState(NormalMapStage, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
  hostSetTextureStageState(NormalMapStage, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_DISABLE);
  hostSetTextureStageState(NormalMapStage, D3DTSS_TEXCOORDINDEX, NormalMapStageTexCoordIndex);
  if (!lighting && (flags & HostGeometryStage2OffWhenUnlitFlag)) {
    hostSetTextureStageState(EnvironmentStage, D3DTSS_COLOROP, D3DTOP_DISABLE);
    hostSetTextureStageState(EnvironmentStage, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
  }
}

}  // namespace

void __cdecl SurfaceRenderCallback(HostResourceEntry* resourceEntry, HostObject* object, std::uint32_t,
                                   std::uint32_t flags) {
  hostSetTexture(gNormalMapTexture, NormalMapStage);
  hostSetTexture(gCubeMapTexture, EnvironmentStage);

  // Two values carry over from the previous object, and what is drawn depends on both:
  // - the vertex shader's light direction is the one light 0 was left with by the previous object (zero
  //   before the first), since light 0 is refreshed from the game's globals only further down, so each
  //   object is lit with a light direction one object late;
  // - with lighting off, a mesh's pixel shader colour is that of the last lit mesh drawn (black before
  //   the first), since the material is refreshed only while lighting is on.
  const float previousLightDirection[4] = {gSceneLight.Direction.x, gSceneLight.Direction.y,
                                           gSceneLight.Direction.z, gSceneLight.Range};
  UploadTransformConstants(hostFrameGetWorldMatrix(ReadHostField<HostFrame*>(object, HostObjectFrameOffset)),
                           previousLightDirection);

  hostSetVertexShader(gSurfaceVertexShader);
  HostHandle indexBuffer = ReadHostField<HostHandle>(resourceEntry, HostResourceIndexBufferOffset);
  if (indexBuffer) hostSetIndices(indexBuffer);
  hostSetStreams(HostFieldAddress(resourceEntry, HostResourceStreamsOffset),
                 ReadHostField<std::uint32_t>(resourceEntry, HostResourceUseOffsetsOffset));
  hostSetVertexDeclaration(gSurfaceVertexDecl);

  std::uint32_t lighting = 0;
  hostGetRenderState(D3DRS_LIGHTING, &lighting);
  RefreshSceneLight();

  DrawMeshes(resourceEntry, gSceneLight, lighting != 0, (flags & HostGeometryTextureFlags) != 0);
  RestoreTextureStages(lighting != 0, flags);
}
