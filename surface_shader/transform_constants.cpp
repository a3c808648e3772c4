#include "transform_constants.h"

#include "host_game.h"
#include "host_records.h"
#include "matrix_routines.h"
#include "surface_shader_code.h"

namespace {

namespace Registers = SurfaceVertexShaderRegisters;

constexpr int WorldColumnCount = Registers::World.count;

// Packs the world matrix by columns for the shader's row-vector transforms: register j holds column j,
// whose w is the translation. The world matrix's fourth column is not read.
void WorldColumns(const D3DMATRIX& world, float columns[WorldColumnCount][4]) {
  for (int column = 0; column < WorldColumnCount; ++column) {
    for (int row = 0; row < 4; ++row) columns[column][row] = world.m[row][column];
  }
}

}  // namespace

void UploadTransformConstants(const D3DMATRIX* world, const float lightDirection[4]) {
  HostCamera* camera = hostActiveCamera();

  hostSetWorldMatrix(world);
  D3DMATRIX worldViewProj;
  hostGetWorldViewProj(&worldViewProj);
  float worldColumns[WorldColumnCount][4];
  WorldColumns(*world, worldColumns);
  D3DMATRIX worldIT;
  hostGetWorldIT(&worldIT);

  // The game is asked for the camera frame's world matrix before the view transform is read; the answer
  // is not needed, the view transform already carries the camera.
  hostFrameGetWorldMatrix(ReadHostField<HostFrame*>(camera, HostCameraFrameOffset));
  D3DMATRIX view;
  hostGetTransform(D3DTS_VIEW, &view);
  // A singular view has no inverse, and either routine then leaves its output as it was: zeros, not
  // whatever the stack held, so the camera sits at the world origin.
  D3DMATRIX viewInverse{};
  InvertMatrix(&viewInverse, &view);
  D3DMATRIX viewInverseTransposed;
  TransposeMatrix(&viewInverseTransposed, &viewInverse);

  // WorldIT, World and ViewInv take three registers each: the program reads their columns 0 to 2 only.
  hostSetVertexShaderConstant(Registers::WorldViewProj.first, &worldViewProj.m[0][0],
                              Registers::WorldViewProj.count);
  hostSetVertexShaderConstant(Registers::WorldIT.first, &worldIT.m[0][0], Registers::WorldIT.count);
  hostSetVertexShaderConstant(Registers::World.first, &worldColumns[0][0], Registers::World.count);
  hostSetVertexShaderConstant(Registers::ViewInv.first, &viewInverseTransposed.m[0][0],
                              Registers::ViewInv.count);
  hostSetVertexShaderConstant(Registers::LightDir.first, lightDirection, Registers::LightDir.count);
}
