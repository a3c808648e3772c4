/*
 * Walks shader tokens after the version token, taking off each instruction or comment block by its
 * length field until the end token; the other functions decode a parameter token's register type,
 * number and write mask.
 */
#include "shader_bytecode.h"

std::optional<ShaderBytecode> ReadShaderBytecode(const DWORD* code, std::size_t availableTokens) {
  ShaderBytecode bytecode{};
  std::size_t index = 1;  // after the version token
  while (index < availableTokens) {
    const DWORD token = code[index];
    const auto opcode = static_cast<D3DSHADER_INSTRUCTION_OPCODE_TYPE>(token & D3DSI_OPCODE_MASK);
    if (opcode == D3DSIO_END) {
      bytecode.tokenCount = index + 1;
      return bytecode;
    }
    const std::size_t length = opcode == D3DSIO_COMMENT
                                   ? (token & D3DSI_COMMENTSIZE_MASK) >> D3DSI_COMMENTSIZE_SHIFT
                                   : (token & D3DSI_INSTLENGTH_MASK) >> D3DSI_INSTLENGTH_SHIFT;
    // Subtracting avoids overflow on a huge length: with 10 tokens at index 8, a length of 2 needs
    // tokens 9 and 10, so the read fails.
    if (length >= availableTokens - index) return std::nullopt;
    bytecode.instructions.push_back({opcode, token, {code + index + 1, code + index + 1 + length}});
    index += 1 + length;
  }
  return std::nullopt;
}

D3DSHADER_PARAM_REGISTER_TYPE RegisterTypeOf(DWORD parameter) {
  return static_cast<D3DSHADER_PARAM_REGISTER_TYPE>(
      ((parameter & D3DSP_REGTYPE_MASK) >> D3DSP_REGTYPE_SHIFT) |
      ((parameter & D3DSP_REGTYPE_MASK2) >> D3DSP_REGTYPE_SHIFT2));
}

DWORD RegisterNumberOf(DWORD parameter) {
  return parameter & D3DSP_REGNUM_MASK;
}

DWORD WriteMaskOf(DWORD parameter) {
  return (parameter & D3DSP_WRITEMASK_ALL) >> 16;
}
