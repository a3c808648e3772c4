/*
 * Computes on the CPU what the surface vertex and pixel shaders should output, reading constant
 * arrays through the register ranges of the two shaders' register tables. The vertex reference
 * transforms the position and the frame vectors, then packs the sum of the unit directions to the
 * camera and the light, the world and camera positions, and the transformed frame into seven
 * texture coordinates. The pixel reference takes such coordinates, the two sampled texels and a
 * cube lookup from the caller, and adds diffuse, ambient, emissive, masked specular and
 * environment terms channel by channel.
 */
#include "shader_reference.h"

#include <algorithm>
#include <cmath>

namespace {

namespace VertexRegisters = SurfaceVertexShaderRegisters;
namespace PixelRegisters = SurfacePixelShaderRegisters;

Float3 Xyz(const Float4& v) {
  return {v[0], v[1], v[2]};
}

Float4 Widen(const Float3& v) {
  return {v[0], v[1], v[2], 1.0f};
}

float Dot3(const Float3& a, const Float3& b) {
  return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

float Dot4(const Float4& a, const Float4& b) {
  return a[0] * b[0] + a[1] * b[1] + a[2] * b[2] + a[3] * b[3];
}

Float3 Add(const Float3& a, const Float3& b) {
  return {a[0] + b[0], a[1] + b[1], a[2] + b[2]};
}

Float3 Scale(const Float3& v, float s) {
  return {v[0] * s, v[1] * s, v[2] * s};
}

// A zero vector gives 1/sqrt(0) = infinity, and 0 times infinity makes every component NaN.
Float3 Normalize(const Float3& v) {
  return Scale(v, 1.0f / std::sqrt(Dot3(v, v)));
}

// Component j of the result is the dot product with the j-th register of the matrix's columns.
Float4 Transform(const Float4& v, const VertexConstants& c, const ShaderRegisters& matrix) {
  Float4 result{};
  // Only matrix.count components are filled and the rest stay 0; with a count of 3, w comes out as
  // 0.
  for (int j = 0; j < matrix.count; ++j) {
    result[static_cast<std::size_t>(j)] = Dot4(v, c[static_cast<std::size_t>(matrix.first + j)]);
  }
  return result;
}

template <typename Constants>
const Float4& Register(const Constants& constants, int index) {
  return constants[static_cast<std::size_t>(index)];
}

}  // namespace

VertexOutputs ReferenceSurfaceVertex(const VertexConstants& c, const VertexInput& input) {
  // w is forced to 1 so that the matrices' translation applies whatever w the stream carried.
  const Float4 position{input.position[0], input.position[1], input.position[2], 1.0f};
  const ShaderRegisters& viewInv = VertexRegisters::ViewInv;
  const Float3 worldPosition = Xyz(Transform(position, c, VertexRegisters::World));
  // ViewInv's w components: the translation of the inverse view, the camera's world position.
  const Float3 camera{Register(c, viewInv.first)[3], Register(c, viewInv.first + 1)[3],
                      Register(c, viewInv.first + 2)[3]};
  // LightDir is negated to get the direction from the surface towards the light.
  const Float3 towardsLight = Normalize(Scale(Xyz(Register(c, VertexRegisters::LightDir.first)), -1.0f));
  const Float3 towardsCamera = Normalize(Add(camera, Scale(worldPosition, -1.0f)));
  const Float3 sum = Add(towardsCamera, towardsLight);

  VertexOutputs out{};
  out.position = Transform(position, c, VertexRegisters::WorldViewProj);
  out.texcoords[0] = Widen(input.texcoord);
  // w is 1 here; the pixel reference reads t1.w as its light weight.
  out.texcoords[1] = {sum[0], sum[1], sum[2], 1.0f};
  out.texcoords[2] = Transform(Widen(input.normal), c, VertexRegisters::WorldIT);
  out.texcoords[3] = Widen(worldPosition);
  out.texcoords[4] = Widen(camera);
  out.texcoords[5] = Transform(Widen(input.tangent), c, VertexRegisters::WorldIT);
  out.texcoords[6] = Transform(Widen(input.binormal), c, VertexRegisters::WorldIT);
  return out;
}

Float4 ReferenceSurfacePixel(const PixelConstants& c, const PixelInput& input,
                             const EnvironmentLookup& environment) {
  const std::array<Float4, 7>& t = input.texcoords;
  const float w = t[1][3];
  // Normal texel channels are centred on 0.5: (0.5, 0.5) leaves the normal untilted, and (1, 1)
  // adds half the tangent and half the binormal.
  const float a = input.normalTexel[0] - 0.5f;
  const float b = input.normalTexel[1] - 0.5f;
  const Float3 tangent = Normalize(Xyz(t[5]));
  const Float3 binormal = Normalize(Xyz(t[6]));
  const Float3 normal = Normalize(Xyz(t[2]));
  const Float3 bumped = Normalize(Add(Add(normal, Scale(tangent, a)), Scale(binormal, b)));
  const Float3 view = Normalize(Add(Xyz(t[4]), Scale(Xyz(t[3]), -1.0f)));
  const Float3 half = Normalize(Xyz(t[1]));
  const Float3 half2 = Normalize(Add(view, half));
  const float diffuse = std::max(Dot3(half, bumped), 0.0f) * w;
  const Float4& lightColour = Register(c, PixelRegisters::LightColor1.first);
  const Float4& ambientColour = Register(c, PixelRegisters::AmbiColor.first);
  const Float4& surfaceColour = Register(c, PixelRegisters::SurfColor.first);
  const Float4& emissive = Register(c, PixelRegisters::surfemissive.first);
  const float exponent = Register(c, PixelRegisters::SpecExpon.first)[0];
  const float refmul = Register(c, PixelRegisters::refmul.first)[0];
  const float specular = std::pow(std::max(Dot3(half2, bumped), 0.0f), exponent);
  const Float3 reflected = Add(view, Scale(bumped, -2.0f * Dot3(view, bumped)));
  // The y of the reflection is negated before the cube lookup.
  const Float4 env = environment({reflected[0], -reflected[1], reflected[2]});
  const Float4& base = input.baseTexel;
  // The base red channel is clamped to [0, 1] to mask the highlight, so 1.5 masks at 1 and 0
  // removes it.
  const float mask = std::clamp(base[0], 0.0f, 1.0f);
  const float highlight = specular * mask * diffuse;

  Float4 result{};
  // Defaults facing the camera, channel 0, base 1: light = 1 + 0.07 = 1.07, surface = 1.07, lit =
  // 1 + 1.07 = 2.07, and adding the -z face's 0.2 gives 2.27.
  for (std::size_t i = 0; i < 4; ++i) {
    const float light = w * (diffuse * lightColour[i]) + ambientColour[i];
    const float surface = base[i] * surfaceColour[i] * light + emissive[i];
    const float lit = w * (highlight * lightColour[i]) + surface;
    result[i] = refmul * env[i] + lit;
  }
  return result;
}
