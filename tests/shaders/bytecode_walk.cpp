/*
 * The three decoding functions go through ReadAll, which reads a program over its size in DWORDs
 * and fails the test when the reader rejects it or when tokens lie past the end token.
 * DecodeInstructions drops comment blocks, InstructionTokens flattens the rest back into raw
 * tokens, and FirstComment returns the leading comment's contents.
 */
#include "bytecode_walk.h"

#include <gtest/gtest.h>

#include "surface_shader_code.h"

namespace {

std::vector<BytecodeInstruction> ReadAll(const ProgramCode& program) {
  const std::optional<ShaderBytecode> bytecode =
      ReadShaderBytecode(program.code, program.sizeInBytes / sizeof(DWORD));
  EXPECT_TRUE(bytecode.has_value()) << "the program's lengths run past its end, or it has no end token";
  if (!bytecode) return {};
  // tokenCount counts every token the reader consumed, so a smaller product means the byte size
  // covers tokens after the end token.
  EXPECT_EQ(bytecode->tokenCount * sizeof(DWORD), program.sizeInBytes) << "tokens after the end token";
  return bytecode->instructions;
}

}  // namespace

ProgramCode SurfaceVertexProgram() {
  return {SurfaceVertexShaderCode, SurfaceVertexShaderCodeSize};
}

ProgramCode SurfacePixelProgram() {
  return {SurfacePixelShaderCode, SurfacePixelShaderCodeSize};
}

std::vector<BytecodeInstruction> DecodeInstructions(const ProgramCode& program) {
  std::vector<BytecodeInstruction> instructions;
  for (BytecodeInstruction& instruction : ReadAll(program)) {
    if (instruction.opcode != D3DSIO_COMMENT) instructions.push_back(std::move(instruction));
  }
  return instructions;
}

std::vector<DWORD> InstructionTokens(const ProgramCode& program) {
  std::vector<DWORD> tokens;
  for (const BytecodeInstruction& instruction : DecodeInstructions(program)) {
    tokens.push_back(instruction.token);
    tokens.insert(tokens.end(), instruction.parameters.begin(), instruction.parameters.end());
  }
  // Appends the end token so the flat list ends as the bytecode does; the version token stays out.
  tokens.push_back(D3DSIO_END);
  return tokens;
}

std::vector<DWORD> FirstComment(const ProgramCode& program) {
  const std::vector<BytecodeInstruction> all = ReadAll(program);
  if (all.empty() || all.front().opcode != D3DSIO_COMMENT) return {};
  return all.front().parameters;
}
