// The surface shader programs taken apart for the structure tests, by the stand-in's bytecode reader.
#pragma once

#include <cstddef>
#include <vector>

#include "shader_bytecode.h"

// A program's bytecode and its size, as the generated arrays and d3dx9's buffers give them.
struct ProgramCode {
  const DWORD* code;
  std::size_t sizeInBytes;
};

ProgramCode SurfaceVertexProgram();
ProgramCode SurfacePixelProgram();

// Every instruction after the version token up to the end token, comments left out. A program the
// reader cannot read fails the test and has none.
std::vector<BytecodeInstruction> DecodeInstructions(const ProgramCode& program);

// The same instructions as a flat token list, as an assembler without constant tables writes them.
std::vector<DWORD> InstructionTokens(const ProgramCode& program);

// The contents of the comment block right after the version token, empty if there is none.
std::vector<DWORD> FirstComment(const ProgramCode& program);
