// Direct3D 9's records and constants (D3DLIGHT9, D3DMATRIX, D3DVERTEXELEMENT9, the state enums) without
// the device interfaces. d3d9types.h uses the Windows types without declaring them, so they come first.
#pragma once

// clang-format off
#include <windows.h>
#include <d3d9types.h>
// clang-format on
