#include "host_functions.h"

#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

#include "game_layout.h"
#include "host_call_trace.h"
#include "host_game.h"
#include "shader_bytecode.h"
#include "stack_words.h"
#include "x86_code.h"

namespace {

constexpr std::size_t ShaderRegisterSize = 4 * sizeof(float);
// More than any shader model 2 program with its constant table: the stand-in reads no further.
constexpr std::size_t MostShaderTokens = 0x4000;

std::vector<std::uint8_t> Bytes(const void* data, std::size_t size) {
  if (!data) return {};
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  return {bytes, bytes + size};
}

std::vector<std::uint8_t> ShaderBytes(const DWORD* code) {
  if (!code) return {};
  const std::optional<ShaderBytecode> bytecode = ReadShaderBytecode(code, MostShaderTokens);
  return bytecode ? Bytes(code, bytecode->tokenCount * sizeof(DWORD)) : std::vector<std::uint8_t>{};
}

std::size_t VertexDeclarationSize(const D3DVERTEXELEMENT9* elements) {
  constexpr WORD EndStream = 0xFF;
  std::size_t count = 1;
  while (elements[count - 1].Stream != EndStream) ++count;
  return count * sizeof(D3DVERTEXELEMENT9);
}

// What a call hands the game behind its pointer arguments, as the trace keeps it: nothing, unless the
// function's specialisation below says otherwise. A specialisation takes the game function's own
// parameters, not a template pack, so a changed signature stops the build instead of silently recording
// nothing.
template <HostFunction function>
struct HandedData {
  template <typename... Parameters>
  static std::vector<std::uint8_t> Of(Parameters...) {
    return {};
  }
};
template <>
struct HandedData<HostFunction::CreateVertexShader> {
  static std::vector<std::uint8_t> Of(const DWORD* bytecode, HostHandle*) { return ShaderBytes(bytecode); }
};
template <>
struct HandedData<HostFunction::CreatePixelShader> {
  static std::vector<std::uint8_t> Of(const DWORD* bytecode, HostHandle*) { return ShaderBytes(bytecode); }
};
template <>
struct HandedData<HostFunction::CreateVertexDeclaration> {
  static std::vector<std::uint8_t> Of(const D3DVERTEXELEMENT9* elements, HostHandle*) {
    return Bytes(elements, VertexDeclarationSize(elements));
  }
};
template <>
struct HandedData<HostFunction::SetLight> {
  static std::vector<std::uint8_t> Of(int, const D3DLIGHT9* light) { return Bytes(light, sizeof(D3DLIGHT9)); }
};
template <>
struct HandedData<HostFunction::SetMaterial> {
  static std::vector<std::uint8_t> Of(const D3DMATERIAL9* material) {
    return Bytes(material, sizeof(D3DMATERIAL9));
  }
};
template <>
struct HandedData<HostFunction::SetWorldMatrix> {
  static std::vector<std::uint8_t> Of(const D3DMATRIX* world) { return Bytes(world, sizeof(D3DMATRIX)); }
};
template <>
struct HandedData<HostFunction::SetVertexShaderConstant> {
  static std::vector<std::uint8_t> Of(int, const float* data, int registerCount) {
    return Bytes(data, static_cast<std::size_t>(registerCount) * ShaderRegisterSize);
  }
};
template <>
struct HandedData<HostFunction::SetPixelShaderConstant> {
  static std::vector<std::uint8_t> Of(int, const float* data, int registerCount) {
    return Bytes(data, static_cast<std::size_t>(registerCount) * ShaderRegisterSize);
  }
};

// The file path a call hands the game, likewise.
template <HostFunction function>
struct HandedPath {
  template <typename... Parameters>
  static std::string Of(Parameters...) {
    return {};
  }
};
template <>
struct HandedPath<HostFunction::StreamOpen> {
  static std::string Of(int, int, const char* path) { return path ? path : ""; }
};

// The 32-bit word a behaviour answered, as the function's result: a pointer, an integer, or a float's
// bit pattern.
template <typename Result>
Result ResultOf(std::uint32_t word) {
  if constexpr (std::is_void_v<Result>) {
    return;
  } else if constexpr (std::is_pointer_v<Result>) {
    return AsPointer<Result>(word);
  } else {
    static_assert(sizeof(Result) == sizeof word, "a game result is one 32-bit word");
    Result result;
    std::memcpy(&result, &word, sizeof result);
    return result;
  }
}

// The recorder at a game function's address: its signature is the game's, taken from the type the
// plug-ins call it by, so their calls reach it exactly as they would reach the game.
template <HostFunction function, typename Type>
struct Recorder;
template <HostFunction function, typename Result, typename... Parameters>
struct Recorder<function, Result(Parameters...)> {
  static Result __cdecl Record(Parameters... parameters) {
    return ResultOf<Result>(RecordHostCall({function,
                                            {Word(parameters)...},
                                            HandedData<function>::Of(parameters...),
                                            HandedPath<function>::Of(parameters...)}));
  }
};

struct HostFunctionEntry {
  std::uintptr_t address;
  const void* recorder;
};

// At the addresses of the stand-in's own record of the game.
#define HOST_FUNCTION_ENTRY(name, address) \
  {address, reinterpret_cast<const void*>(&Recorder<HostFunction::name, Host##name##Function>::Record)},
const HostFunctionEntry HostFunctionTable[] = {GAME_FUNCTIONS(HOST_FUNCTION_ENTRY)};
#undef HOST_FUNCTION_ENTRY

}  // namespace

void InstallHostFunctions() {
  for (const HostFunctionEntry& entry : HostFunctionTable) {
    WriteJump(entry.address, reinterpret_cast<std::uintptr_t>(entry.recorder));
  }
}

std::uint32_t __cdecl GamePipelineSetup(void* pipeline) {
  return RecordHostCall({HostFunction::PipelineSetup, {Word(pipeline)}, {}, {}});
}
