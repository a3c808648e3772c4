// The surface shaders' math on the CPU, written plainly from the description of the shading, as the
// expected values for the device tests.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <initializer_list>
#include <stdexcept>

#include "surface_shader_code.h"
#include "vector_types.h"

struct VertexInput {
  Float4 position;  // w as the stream delivers it; the shader replaces it with 1
  Float3 texcoord;
  Float3 normal;
  Float3 tangent;
  Float3 binormal;
};

// The vertex shader's constant registers: WorldViewProj columns, WorldIT, World and ViewInv columns 0-2,
// LightDir.
using VertexConstants = std::array<Float4, SurfaceVertexShaderRegisters::FloatConstantCount>;

struct VertexOutputs {
  Float4 position;
  std::array<Float4, 7> texcoords;
};

VertexOutputs ReferenceSurfaceVertex(const VertexConstants& constants, const VertexInput& input);

// The pixel shader's constant registers: LightColor1, AmbiColor, SurfColor, surfemissive, SpecExpon in x,
// refmul in x.
using PixelConstants = std::array<Float4, SurfacePixelShaderRegisters::FloatConstantCount>;

struct PixelInput {
  std::array<Float4, 7> texcoords;
  Float4 baseTexel;    // what colorSampler returns at t0
  Float4 normalTexel;  // what normalSampler returns at t0
};

// The environment map's texel in a direction.
using EnvironmentLookup = std::function<Float4(const Float3& direction)>;

Float4 ReferenceSurfacePixel(const PixelConstants& constants, const PixelInput& input,
                             const EnvironmentLookup& environment);

// `constants` with register `reg` set to `value`.
template <std::size_t Count>
std::array<Float4, Count> With(std::array<Float4, Count> constants, int reg, const Float4& value) {
  constants.at(static_cast<std::size_t>(reg)) = value;
  return constants;
}

// `constants` with the registers a constant table names set to `values`, one for each register.
template <std::size_t Count>
std::array<Float4, Count> With(std::array<Float4, Count> constants, const ShaderRegisters& registers,
                               std::initializer_list<Float4> values) {
  if (values.size() != static_cast<std::size_t>(registers.count)) {
    throw std::invalid_argument("a value for each register of the range");
  }
  std::size_t reg = static_cast<std::size_t>(registers.first);
  for (const Float4& value : values) constants.at(reg++) = value;
  return constants;
}
