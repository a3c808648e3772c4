// Direct3D 9 shader bytecode read by the token layout d3d9types.h publishes, independently of the
// assembler that wrote it, and never beyond the tokens it is given. The stand-in game sizes the programs
// a plug-in hands it with it; the shader tests take programs apart with it.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "direct3d_types.h"

// An instruction with its parameter tokens, or a comment block with its contents.
struct BytecodeInstruction {
  D3DSHADER_INSTRUCTION_OPCODE_TYPE opcode;  // D3DSIO_COMMENT for a comment block
  DWORD token;
  std::vector<DWORD> parameters;
};

struct ShaderBytecode {
  std::vector<BytecodeInstruction> instructions;  // between the version token and the end token
  std::size_t tokenCount;                         // from the version token to the end token, both included
};

// Empty when a length runs past `availableTokens` or no end token lies within them.
std::optional<ShaderBytecode> ReadShaderBytecode(const DWORD* code, std::size_t availableTokens);

D3DSHADER_PARAM_REGISTER_TYPE RegisterTypeOf(DWORD parameter);
DWORD RegisterNumberOf(DWORD parameter);
DWORD WriteMaskOf(DWORD parameter);  // bits 0-3 for x, y, z, w
