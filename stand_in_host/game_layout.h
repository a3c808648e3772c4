// The game build's layout as the stand-in lays it out: where its functions, its globals and the six calls
// the plug-ins redirect lie. Written from the game's description, not taken from the plug-ins' own record
// (common/host_game.h): a test holds each against the other, so a mistyped address on either side fails
// it instead of moving the stand-in game along with the plug-ins.
#pragma once

#include <cstdint>

// Every game function the stand-in places, X(Name, address), named as the plug-ins' forwarders are without
// "host". Each line makes Game<Name>Address.
// clang-format off
#define GAME_FUNCTIONS(X)                  \
  X(StreamOpen, 0x7ECEF0)                  \
  X(ReadRasterFromStream, 0x81F360)        \
  X(StreamClose, 0x7ECE20)                 \
  X(TextureCreate, 0x7F37C0)               \
  X(CreateVertexShader, 0x7FAC60)          \
  X(CreatePixelShader, 0x7FACC0)           \
  X(CreateVertexDeclaration, 0x7FAA30)     \
  X(InstallRenderCallback, 0x7573E0)       \
  X(SetTexture, 0x7FDE70)                  \
  X(SetTextureStageState, 0x7FC340)        \
  X(GetRenderState, 0x7FC320)              \
  X(GetLight, 0x7FA820)                    \
  X(SetLight, 0x7FA660)                    \
  X(SetMaterial, 0x7FC430)                 \
  X(SetVertexShader, 0x7F9FB0)             \
  X(SetPixelShader, 0x7F9FF0)              \
  X(SetVertexDeclaration, 0x7F9F70)        \
  X(SetIndices, 0x7FA1C0)                  \
  X(SetStreams, 0x7FA090)                  \
  X(SetVertexShaderConstant, 0x7FACA0)     \
  X(SetPixelShaderConstant, 0x7FAD00)      \
  X(DrawIndexedPrimitive, 0x7FA320)        \
  X(DrawPrimitive, 0x7FA360)               \
  X(FrameGetWorldMatrix, 0x7F0990)         \
  X(SetWorldMatrix, 0x764650)              \
  X(GetWorldViewProj, 0x7646E0)            \
  X(GetWorldIT, 0x7647B0)                  \
  X(GetTransform, 0x7FA4F0)                \
  X(MaterialEffectType, 0x812140)          \
  X(MaterialEffectTexture, 0x812430)       \
  X(MaterialEffectCoefficient, 0x8127E0)   \
  X(RasterCreate, 0x7FB230)
// clang-format on

// The game's globals the stand-in writes as its renderer would leave them, X(Name, address): the ambient and
// the directional light's colour (float r, g, b each), the vector towards the light (float x, y, z) and the
// active camera (a pointer to its record). Each line makes Game<Name>Address.
#define GAME_GLOBALS(X)          \
  X(AmbientColour, 0xB7C4A0)     \
  X(DirectionalColour, 0xB7C4AC) \
  X(LightVector, 0xB7CB14)       \
  X(ActiveCamera, 0xC1703C)

#define GAME_LAYOUT_ADDRESS(name, address) constexpr std::uintptr_t Game##name##Address = address;
GAME_FUNCTIONS(GAME_LAYOUT_ADDRESS)
GAME_GLOBALS(GAME_LAYOUT_ADDRESS)
#undef GAME_LAYOUT_ADDRESS

// The displacement fields of the six calls the plug-ins redirect. The set-up call reaches the game's own
// pipeline set-up, whose address no plug-in needs (the stand-in places a function of its own there); each
// shadow call reaches the game's raster creation.
constexpr std::uintptr_t GamePipelineSetupCallSite = 0x5D9FEA;
constexpr std::uintptr_t GameShadowRasterCallSites[] = {0x705B9B, 0x7068A5, 0x7068D5, 0x706915, 0x706944};
constexpr std::uintptr_t GameShadowRasterCallTarget = GameRasterCreateAddress;
