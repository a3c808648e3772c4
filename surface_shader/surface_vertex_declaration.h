#pragma once

#include "direct3d_types.h"

// Stream 0 of the surface geometry: 60-byte vertices of position, normal, a three-float texture
// coordinate, tangent and binormal, each three floats, closed by D3DDECL_END.
extern const D3DVERTEXELEMENT9 SurfaceVertexDeclaration[6];
