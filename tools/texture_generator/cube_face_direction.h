// Direct3D's cube map addressing, inverted: the direction that a texel position on a face stands for.
#pragma once

#include "vector3.h"

// The faces in Direct3D's order (the values of D3DCUBEMAP_FACES), which is also their order in a DDS file.
enum class CubeFace { PositiveX, NegativeX, PositiveY, NegativeY, PositiveZ, NegativeZ };

// `s` runs -1 to 1 left to right and `t` -1 to 1 top to bottom across the face's image.
Vector3 CubeFaceDirection(CubeFace face, double s, double t);
