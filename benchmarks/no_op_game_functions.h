// The game's functions reduced to the least code that keeps the surface plug-in's render
// callback on the game's usual path, so that timing the callback times the plug-in and not the game.
#pragma once

#include "direct3d_types.h"
#include "host_records.h"

// The effect type every material reports: the costliest, with its own normal map and a coefficient.
constexpr int NoOpMaterialEffectType = HostBumpEnvironmentEffect;

// What the game answers for every object: its frame's world matrix and the matrices the game composes
// for it, as a real camera and object give them. A matrix the game never wrote (stack contents, NaNs or
// denormals) would time the x87's slow paths instead of the plug-in.
struct GameMatrices {
  const D3DMATRIX* frameWorld;     // hostFrameGetWorldMatrix, for every frame
  const D3DMATRIX* worldViewProj;  // hostGetWorldViewProj
  const D3DMATRIX* worldIT;        // hostGetWorldIT
  const D3DMATRIX* view;           // hostGetTransform, whatever state is asked for
};

// Replaces the stand-in's recorders at the game's function addresses: lighting reads as on, the four
// matrix functions answer with `matrices`, every material has NoOpMaterialEffectType with coefficient 0,
// and everything else returns at once. Call after the render callback is installed.
void MakeGameRenderFunctionsNoOps(const GameMatrices& matrices);
