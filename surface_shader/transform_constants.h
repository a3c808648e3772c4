#pragma once

#include "direct3d_types.h"

// Fills every constant register of SurfaceVertexShaderRegisters for one object: the game's
// world-view-projection and WorldIT matrices, the object's world matrix and the inverse view matrix, and
// `lightDirection` (x, y, z and a fourth float the program does not read) as LightDir.
void UploadTransformConstants(const D3DMATRIX* world, const float lightDirection[4]);
