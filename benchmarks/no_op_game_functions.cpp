#include "no_op_game_functions.h"

#include <cstdint>
#include <vector>

#include "game_code.h"
#include "game_layout.h"

namespace {

constexpr std::uint8_t Ret = 0xC3;

// Where a cdecl function finds its first and second argument on entry.
constexpr std::uint8_t FirstArgument = 4;
constexpr std::uint8_t SecondArgument = 8;

std::uint32_t Address(const void* pointer) {
  return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(pointer));
}

void AppendWord(std::vector<std::uint8_t>& code, std::uint32_t word) {
  for (int shift = 0; shift < 32; shift += 8) code.push_back(static_cast<std::uint8_t>(word >> shift));
}

// mov eax, word; ret
std::vector<std::uint8_t> ReturnWord(std::uint32_t word) {
  std::vector<std::uint8_t> code = {0xB8};
  AppendWord(code, word);
  code.push_back(Ret);
  return code;
}

// push esi; push edi; mov edi, [esp+8+argumentOffset]; mov esi, matrix; mov ecx, 16; rep movsd;
// pop edi; pop esi; ret: copies `matrix` to where the argument points, as the game writes its answer.
std::vector<std::uint8_t> AnswerMatrix(std::uint8_t argumentOffset, const D3DMATRIX* matrix) {
  constexpr std::uint8_t SavedRegisters = 8;
  std::vector<std::uint8_t> code = {
      0x56, 0x57, 0x8B, 0x7C, 0x24, static_cast<std::uint8_t>(SavedRegisters + argumentOffset), 0xBE};
  AppendWord(code, Address(matrix));
  code.push_back(0xB9);
  AppendWord(code, sizeof(D3DMATRIX) / sizeof(std::uint32_t));
  const std::vector<std::uint8_t> copyAndReturn = {0xF3, 0xA5, 0x5F, 0x5E, Ret};
  code.insert(code.end(), copyAndReturn.begin(), copyAndReturn.end());
  return code;
}

// fldz; ret: a float result of 0 comes back on the x87 stack.
const std::vector<std::uint8_t> ReturnFloatZero = {0xD9, 0xEE, Ret};

// mov eax, [esp+8]; mov dword [eax], 1; ret: the render state asked for reads as on.
const std::vector<std::uint8_t> AnswerStateOn = {0x8B, 0x44, 0x24, 0x08, 0xC7, 0x00,
                                                 0x01, 0x00, 0x00, 0x00, Ret};

#define GAME_FUNCTION_ADDRESS(name, address) address,
const std::uintptr_t GameFunctions[] = {GAME_FUNCTIONS(GAME_FUNCTION_ADDRESS)};
#undef GAME_FUNCTION_ADDRESS

}  // namespace

void MakeGameRenderFunctionsNoOps(const GameMatrices& matrices) {
  // Every function returns at once; then the few whose answers steer the callback answer as it needs.
  for (std::uintptr_t function : GameFunctions) PatchGameCode(function, {Ret});
  PatchGameCode(GameGetRenderStateAddress, AnswerStateOn);
  PatchGameCode(GameFrameGetWorldMatrixAddress, ReturnWord(Address(matrices.frameWorld)));
  PatchGameCode(GameGetWorldViewProjAddress, AnswerMatrix(FirstArgument, matrices.worldViewProj));
  PatchGameCode(GameGetWorldITAddress, AnswerMatrix(FirstArgument, matrices.worldIT));
  PatchGameCode(GameGetTransformAddress, AnswerMatrix(SecondArgument, matrices.view));
  PatchGameCode(GameMaterialEffectTypeAddress, ReturnWord(NoOpMaterialEffectType));
  PatchGameCode(GameMaterialEffectCoefficientAddress, ReturnFloatZero);
}
