/*
 * Makes one mesh's host calls directly, once per mesh, with nothing else around them. Each pass
 * writes the material's coefficient into a file-level constant array and then uploads every pixel
 * shader constant register from that array.
 */
#include "mesh_host_calls.h"

#include "surface_shader_code.h"

namespace {

namespace Registers = SurfacePixelShaderRegisters;
constexpr int PixelShaderConstantRegisters = Registers::FloatConstantCount;
constexpr int EnvironmentCoefficientRegister = Registers::refmul.first;

D3DMATERIAL9 gMaterial;
float gPixelShaderConstants[PixelShaderConstantRegisters][4];

}  // namespace

void MakeMeshHostCalls(HostMaterial* material, int meshCount) {
  for (int mesh = 0; mesh < meshCount; ++mesh) {
    hostMaterialEffectType(material);
    hostSetMaterial(&gMaterial);
    hostSetTexture(nullptr, Registers::colorSampler.first);
    hostSetTexture(hostMaterialEffectTexture(material), Registers::normalSampler.first);
    // Kept where the pixel shader constant is uploaded from, as the callback keeps it.
    gPixelShaderConstants[EnvironmentCoefficientRegister][0] = hostMaterialEffectCoefficient(material);
    // One call per register, one row each, so a mesh makes FloatConstantCount upload calls.
    for (int reg = 0; reg < PixelShaderConstantRegisters; ++reg) {
      hostSetPixelShaderConstant(reg, gPixelShaderConstants[reg], 1);
    }
    hostSetPixelShader(nullptr);
    hostDrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 3, 0, 1);
  }
}
