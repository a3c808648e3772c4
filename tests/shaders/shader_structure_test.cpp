// What the game and the other program rely on beyond the arithmetic, read from the bytecode with the
// published token layout: inputs and their usages, literal registers, which outputs are written with
// which components, the precision hints, and that nothing branches, discards pixels or writes depth.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <map>
#include <set>
#include <utility>

#include "bytecode_walk.h"
#include "surface_shader_code.h"

namespace {

// These are compared with what WriteMaskOf returns, one bit per component from x upward.
constexpr DWORD MaskXy = 0x3;
constexpr DWORD MaskXyz = 0x7;
constexpr DWORD MaskXyzw = 0xF;

using RegisterKey = std::pair<D3DSHADER_PARAM_REGISTER_TYPE, DWORD>;

// Pairing the type with the number keeps, for example, r0 and oT0 as separate map entries.
RegisterKey KeyOf(DWORD parameter) {
  return {RegisterTypeOf(parameter), RegisterNumberOf(parameter)};
}

// dcl and def are not computations, so they are skipped when collecting writes and reads.
bool IsDeclarationOrLiteral(const BytecodeInstruction& instruction) {
  return instruction.opcode == D3DSIO_DCL || instruction.opcode == D3DSIO_DEF;
}

// Write masks of all instructions, merged per destination register.
std::map<RegisterKey, DWORD> WrittenComponents(const ProgramCode& program) {
  std::map<RegisterKey, DWORD> written;
  for (const BytecodeInstruction& instruction : DecodeInstructions(program)) {
    if (!IsDeclarationOrLiteral(instruction)) {
      // operator[] starts a new register at 0 and the masks are ORed together, so a write to .xy
      // and a later write to .z merge to 0x7. This treats parameters[0] as the destination of
      // every other instruction.
      written[KeyOf(instruction.parameters[0])] |= WriteMaskOf(instruction.parameters[0]);
    }
  }
  return written;
}

std::map<DWORD, std::array<float, 4>> Literals(const ProgramCode& program) {
  std::map<DWORD, std::array<float, 4>> literals;
  for (const BytecodeInstruction& instruction : DecodeInstructions(program)) {
    if (instruction.opcode == D3DSIO_DEF) {
      std::array<float, 4> value{};
      // The four floats of a def follow its register token as raw DWORDs, so the bits are copied
      // into floats rather than converted. A second def of the same register replaces the first.
      std::memcpy(value.data(), &instruction.parameters[1], sizeof value);
      literals[RegisterNumberOf(instruction.parameters[0])] = value;
    }
  }
  return literals;
}

bool IsFlowControlOrDiscard(D3DSHADER_INSTRUCTION_OPCODE_TYPE opcode) {
  // texkill discards the pixel; the other opcodes branch, loop, call or set the predicate.
  const std::set<D3DSHADER_INSTRUCTION_OPCODE_TYPE> forbidden = {
      D3DSIO_TEXKILL, D3DSIO_CALL,  D3DSIO_CALLNZ, D3DSIO_LOOP,   D3DSIO_RET,  D3DSIO_ENDLOOP,
      D3DSIO_LABEL,   D3DSIO_REP,   D3DSIO_ENDREP, D3DSIO_IF,     D3DSIO_IFC,  D3DSIO_ELSE,
      D3DSIO_ENDIF,   D3DSIO_BREAK, D3DSIO_BREAKC, D3DSIO_BREAKP, D3DSIO_SETP,
  };
  return forbidden.count(opcode) != 0;
}

TEST(VertexShaderStructure, DeclaresTheStreamInputsByUsage) {
  // Keyed by input register number, and the whole map is compared, so a missing, extra or
  // differently used input fails.
  std::map<DWORD, std::pair<DWORD, DWORD>> usages;  // input register -> usage, usage index
  for (const BytecodeInstruction& instruction : DecodeInstructions(SurfaceVertexProgram())) {
    if (instruction.opcode == D3DSIO_DCL) {
      const DWORD usage = instruction.parameters[0];
      const DWORD reg = instruction.parameters[1];
      // Stops the test at the first dcl whose register is not a vertex input.
      ASSERT_EQ(RegisterTypeOf(reg), D3DSPR_INPUT);
      EXPECT_EQ(WriteMaskOf(reg), MaskXyzw);
      // Takes the usage and the usage index out of the dcl's first token.
      usages[RegisterNumberOf(reg)] = {(usage & D3DSP_DCL_USAGE_MASK) >> D3DSP_DCL_USAGE_SHIFT,
                                       (usage & D3DSP_DCL_USAGEINDEX_MASK) >> D3DSP_DCL_USAGEINDEX_SHIFT};
    }
  }
  const std::map<DWORD, std::pair<DWORD, DWORD>> expected = {
      {0, {D3DDECLUSAGE_POSITION, 0}}, {1, {D3DDECLUSAGE_TEXCOORD, 0}}, {2, {D3DDECLUSAGE_NORMAL, 0}},
      {3, {D3DDECLUSAGE_TANGENT, 0}},  {4, {D3DDECLUSAGE_BINORMAL, 0}},
  };
  EXPECT_EQ(usages, expected);
}

TEST(VertexShaderStructure, DefinesOnlyTheLiteralOneZeroZeroZeroInC14) {
  const std::map<DWORD, std::array<float, 4>> expected = {{14, {1.0f, 0.0f, 0.0f, 0.0f}}};
  // Map equality fails on any other def register as well as on a different value in c14.
  EXPECT_EQ(Literals(SurfaceVertexProgram()), expected);
}

TEST(VertexShaderStructure, WritesPositionAndSevenTextureCoordinateSetsOnly) {
  std::map<RegisterKey, DWORD> outputs;
  for (const auto& [reg, mask] : WrittenComponents(SurfaceVertexProgram())) {
    // Temporaries are dropped so that only output registers are compared; texture coordinates 2-6
    // are expected to write xyz only.
    if (reg.first != D3DSPR_TEMP) {
      outputs[reg] = mask;
    }
  }
  const std::map<RegisterKey, DWORD> expected = {
      {{D3DSPR_RASTOUT, D3DSRO_POSITION}, MaskXyzw},
      {{D3DSPR_TEXCRDOUT, 0}, MaskXyzw},
      {{D3DSPR_TEXCRDOUT, 1}, MaskXyzw},
      {{D3DSPR_TEXCRDOUT, 2}, MaskXyz},
      {{D3DSPR_TEXCRDOUT, 3}, MaskXyz},
      {{D3DSPR_TEXCRDOUT, 4}, MaskXyz},
      {{D3DSPR_TEXCRDOUT, 5}, MaskXyz},
      {{D3DSPR_TEXCRDOUT, 6}, MaskXyz},
  };
  EXPECT_EQ(outputs, expected);
}

TEST(VertexShaderStructure, ReadsOnlyTheTranslationOfViewInv) {
  for (const BytecodeInstruction& instruction : DecodeInstructions(SurfaceVertexProgram())) {
    if (IsDeclarationOrLiteral(instruction)) {
      continue;
    }
    // Starts at 1 to skip the destination and check only source operands.
    for (std::size_t i = 1; i < instruction.parameters.size(); ++i) {
      const DWORD source = instruction.parameters[i];
      const DWORD number = RegisterNumberOf(source);
      const ShaderRegisters& viewInv = SurfaceVertexShaderRegisters::ViewInv;
      const bool inViewInv = number >= static_cast<DWORD>(viewInv.first) &&
                             number < static_cast<DWORD>(viewInv.first + viewInv.count);
      if (RegisterTypeOf(source) == D3DSPR_CONST && inViewInv) {
        // Any read of a ViewInv register must use the .wwww swizzle, so only the translation
        // column is read; a .xyzw read fails and names the register.
        EXPECT_EQ(source & D3DVS_SWIZZLE_MASK,
                  static_cast<DWORD>(D3DVS_X_W | D3DVS_Y_W | D3DVS_Z_W | D3DVS_W_W))
            << "c" << number;
      }
    }
  }
}

TEST(PixelShaderStructure, DeclaresSevenPartialPrecisionCoordinatesAndThreeSamplers) {
  std::map<RegisterKey, DWORD> declared;  // register -> write mask and modifiers, or texture type
  for (const BytecodeInstruction& instruction : DecodeInstructions(SurfacePixelProgram())) {
    if (instruction.opcode == D3DSIO_DCL) {
      const DWORD reg = instruction.parameters[1];
      // Samplers record the texture type from the dcl's first token; texture registers record
      // their write mask together with the destination-modifier bits.
      declared[KeyOf(reg)] = RegisterTypeOf(reg) == D3DSPR_SAMPLER
                                 ? instruction.parameters[0] & D3DSP_TEXTURETYPE_MASK
                                 : WriteMaskOf(reg) | (reg & D3DSP_DSTMOD_MASK);
    }
  }
  const DWORD partial = D3DSPDM_PARTIALPRECISION;
  const std::map<RegisterKey, DWORD> expected = {
      {{D3DSPR_TEXTURE, 0}, MaskXy | partial},  {{D3DSPR_TEXTURE, 1}, MaskXyzw | partial},
      {{D3DSPR_TEXTURE, 2}, MaskXyz | partial}, {{D3DSPR_TEXTURE, 3}, MaskXyz | partial},
      {{D3DSPR_TEXTURE, 4}, MaskXyz | partial}, {{D3DSPR_TEXTURE, 5}, MaskXyz | partial},
      {{D3DSPR_TEXTURE, 6}, MaskXyz | partial}, {{D3DSPR_SAMPLER, 0}, D3DSTT_2D},
      {{D3DSPR_SAMPLER, 1}, D3DSTT_2D},         {{D3DSPR_SAMPLER, 2}, D3DSTT_CUBE},
  };
  EXPECT_EQ(declared, expected);
}

TEST(PixelShaderStructure, DefinesOnlyTheLiteralMinusHalfInC6) {
  const std::map<DWORD, std::array<float, 4>> expected = {{6, {-0.5f, 0.0f, 0.0f, 0.0f}}};
  EXPECT_EQ(Literals(SurfacePixelProgram()), expected);
}

TEST(PixelShaderStructure, PartialPrecisionEverywhereButTheNormalMapSample) {
  for (const BytecodeInstruction& instruction : DecodeInstructions(SurfacePixelProgram())) {
    if (IsDeclarationOrLiteral(instruction)) {
      continue;
    }
    // The normal-map sample is the texld whose sampler operand is s1. It alone must lack partial
    // precision, and every other instruction must have it.
    const bool partial = (instruction.parameters[0] & D3DSP_DSTMOD_MASK & D3DSPDM_PARTIALPRECISION) != 0;
    const bool normalMapSample =
        instruction.opcode == D3DSIO_TEX && RegisterNumberOf(instruction.parameters[2]) == 1;
    EXPECT_EQ(partial, !normalMapSample) << "instruction " << instruction.opcode;
  }
}

TEST(PixelShaderStructure, WritesAllOfColourZeroAndNoDepth) {
  std::map<RegisterKey, DWORD> outputs;
  for (const auto& [reg, mask] : WrittenComponents(SurfacePixelProgram())) {
    if (reg.first != D3DSPR_TEMP) {
      outputs[reg] = mask;
    }
  }
  // Only oC0 may be written, and with all four components; a write to oDepth or to another colour
  // output adds a key and fails.
  const std::map<RegisterKey, DWORD> expected = {{{D3DSPR_COLOROUT, 0}, MaskXyzw}};
  EXPECT_EQ(outputs, expected);
}

TEST(SurfaceShaderStructure, NeitherProgramBranchesNorDiscards) {
  // Both programs go through the same check for texkill and flow-control opcodes.
  for (const ProgramCode& program : {SurfaceVertexProgram(), SurfacePixelProgram()}) {
    for (const BytecodeInstruction& instruction : DecodeInstructions(program)) {
      EXPECT_FALSE(IsFlowControlOrDiscard(instruction.opcode)) << "instruction " << instruction.opcode;
    }
  }
}

}  // namespace
