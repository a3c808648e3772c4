/*
 * Computes the exact list of host calls the render callback should make for one object, from the
 * scene, the object's records and a SurfaceModel that holds the light and material the plug-in
 * keeps between calls. ExpectedCallbackCalls binds the shared textures, appends the transform
 * uploads from ExpectedTransformCalls, binds shaders and streams, and rewrites light 0. Then, for
 * each mesh, it sets material, textures and pixel constants and draws, and at the end it clears
 * the shader stages. Small helpers pack floats, matrix rows and 8-bit channels into the bytes the
 * traced calls carry, and Inverse gives the view inverse in double precision.
 */
#include "surface_model.h"

#include <cstring>
#include <utility>

#include "host_records.h"
#include "stack_words.h"
#include "surface_shader_code.h"
#include "surface_state.h"

namespace {

// Packs the floats in order, four bytes each, exactly as they lie in memory.
std::vector<std::uint8_t> Floats(std::initializer_list<float> values) {
  std::vector<std::uint8_t> bytes(values.size() * sizeof(float));
  std::memcpy(bytes.data(), values.begin(), bytes.size());
  return bytes;
}

namespace VertexRegisters = SurfaceVertexShaderRegisters;
namespace PixelRegisters = SurfacePixelShaderRegisters;

HostCall Call(HostFunction function, std::vector<std::uint32_t> arguments,
              std::vector<std::uint8_t> data = {}) {
  return {function, std::move(arguments), std::move(data), {}};
}

// The upload of `data` into a range of constant registers; the data pointer compares as 0.
HostCall Upload(HostFunction function, const ShaderRegisters& registers, std::vector<std::uint8_t> data) {
  // A range whose first register is 4 and whose count is 3 gives arguments 4, 0, 3 with 48 bytes
  // of data.
  return Call(function, {Word(registers.first), 0, Word(registers.count)}, std::move(data));
}

// Registers of matrix `m`, rows `first` to `first + count - 1`.
std::vector<std::uint8_t> Rows(const D3DMATRIX& m, int first, int count) {
  std::vector<std::uint8_t> bytes;
  // Each row becomes one four-float register, so count rows give 16 * count bytes.
  for (int row = first; row < first + count; ++row) {
    const std::vector<std::uint8_t> registerBytes =
        Floats({m.m[row][0], m.m[row][1], m.m[row][2], m.m[row][3]});
    bytes.insert(bytes.end(), registerBytes.begin(), registerBytes.end());
  }
  return bytes;
}

// Builds a new matrix with rows and columns swapped; the input is left unchanged.
D3DMATRIX Transposed(const D3DMATRIX& m) {
  D3DMATRIX t;
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) t.m[r][c] = m.m[c][r];
  }
  return t;
}

// The 8-bit channel scaled by the single-precision value nearest to 1/255.
float Channel(std::uint8_t value) {
  const std::uint32_t bits = 0x3B808081;
  float scale;
  std::memcpy(&scale, &bits, sizeof scale);
  // Multiplying, rather than dividing by 255, gives the rounding the callback's colours are
  // checked against: 128 yields 0.50196081f and 255 yields 1.0f.
  const float product = static_cast<float>(value) * scale;
  return product;
}

}  // namespace

// Copies sixteen floats row by row: elements 0 to 3 become row 0, and 12 to 15 become row 3.
D3DMATRIX MatrixOf(const float (&elements)[16]) {
  D3DMATRIX matrix;
  std::memcpy(&matrix, elements, sizeof matrix);
  return matrix;
}

// Adjugate over determinant, in double precision: exact for matrices of small integers with determinant
// +-1, such as a turned and moved camera.
D3DMATRIX Inverse(const D3DMATRIX& matrix) {
  // Determinant of the 3x3 matrix left after deleting one row and one column, expanded along its
  // first row.
  const auto minor = [&](int skipRow, int skipColumn) {
    double m[3][3];
    for (int r = 0, i = 0; r < 4; ++r) {
      if (r == skipRow) continue;
      for (int c = 0, j = 0; c < 4; ++c) {
        if (c == skipColumn) continue;
        m[i][j++] = matrix.m[r][c];
      }
      ++i;
    }
    return m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
           m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
           m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
  };
  double cofactor[4][4];
  double determinant = 0;
  for (int r = 0; r < 4; ++r) {
    // Signs alternate in a checkerboard, so each cofactor is (-1)^(r+c) times its minor.
    for (int c = 0; c < 4; ++c) cofactor[r][c] = ((r + c) % 2 ? -1.0 : 1.0) * minor(r, c);
  }
  // Expansion along row 0; the matrix must have a nonzero determinant.
  for (int c = 0; c < 4; ++c) determinant += matrix.m[0][c] * cofactor[0][c];
  D3DMATRIX inverse;
  for (int r = 0; r < 4; ++r) {
    // Reading cofactor[c][r] transposes the cofactors into the adjugate; each element is rounded
    // to float once, after the division.
    for (int c = 0; c < 4; ++c) inverse.m[r][c] = static_cast<float>(cofactor[c][r] / determinant);
  }
  return inverse;
}

// Lists the calls that set the world matrix and upload the vertex-shader transforms, in the
// callback's order; lightDir is passed in because it comes from the model's light as the previous
// object left it.
std::vector<HostCall> ExpectedTransformCalls(const D3DMATRIX* world, const GameScene& scene,
                                             const float lightDir[4]) {
  // Transposing puts the inverse view's first three columns into rows 0 to 2, which are the rows
  // uploaded as registers.
  const D3DMATRIX viewInverseTransposed = Transposed(Inverse(scene.device.view));
  // Each register of the world constant is a column of the world matrix, ending in its translation.
  std::vector<std::uint8_t> worldColumns;
  // With the test's first frame, column 0 is 1, 0, 0, 1 and column 2 is 0, 0, 3, 3.
  for (int column = 0; column < 3; ++column) {
    const std::vector<std::uint8_t> registerBytes =
        Floats({world->m[0][column], world->m[1][column], world->m[2][column], world->m[3][column]});
    worldColumns.insert(worldColumns.end(), registerBytes.begin(), registerBytes.end());
  }
  // The get calls carry 0 in place of plug-in out-pointers; worldViewProj is uploaded as four rows
  // and worldIT as three.
  return {
      Call(HostFunction::SetWorldMatrix, {Word(world)}, RecordBytes(*world)),
      Call(HostFunction::GetWorldViewProj, {0}),
      Call(HostFunction::GetWorldIT, {0}),
      Call(HostFunction::FrameGetWorldMatrix, {Word(scene.camera->frame)}),
      Call(HostFunction::GetTransform, {D3DTS_VIEW, 0}),
      Upload(HostFunction::SetVertexShaderConstant, VertexRegisters::WorldViewProj,
             Rows(scene.device.worldViewProj, 0, 4)),
      Upload(HostFunction::SetVertexShaderConstant, VertexRegisters::WorldIT,
             Rows(scene.device.worldIT, 0, 3)),
      Upload(HostFunction::SetVertexShaderConstant, VertexRegisters::World, worldColumns),
      Upload(HostFunction::SetVertexShaderConstant, VertexRegisters::ViewInv,
             Rows(viewInverseTransposed, 0, 3)),
      Upload(HostFunction::SetVertexShaderConstant, VertexRegisters::LightDir,
             Floats({lightDir[0], lightDir[1], lightDir[2], lightDir[3]})),
  };
}

// Updates model.light on every call and model.material only on lit meshes, so one model must be
// kept across the objects of a run, in the order they are rendered.
std::vector<HostCall> ExpectedCallbackCalls(const GameScene& scene, const RenderedObject& rendered,
                                            SurfaceModel& model) {
  const SetupHandles& handles = scene.handles;
  const StandInGeometry& geometry = *rendered.geometry;
  // These two tests decide which per-mesh calls appear.
  const bool lighting = scene.device.lighting != 0;
  const bool textured = (rendered.flags & HostGeometryTextureFlags) != 0;
  const auto normalStage = Word(PixelRegisters::normalSampler.first);
  const auto environmentStage = Word(PixelRegisters::envSampler.first);
  std::vector<HostCall> calls = {
      Call(HostFunction::SetTexture, {Word(handles.normalMap), normalStage}),
      Call(HostFunction::SetTexture, {Word(handles.cubeMap), environmentStage}),
      Call(HostFunction::FrameGetWorldMatrix, {Word(rendered.object->frame)}),
  };
  // Read from the model before light 0 is rewritten below, so the upload carries the direction set
  // while rendering the previous object, with the light's range in w.
  const float lightDir[4] = {model.light.Direction.x, model.light.Direction.y, model.light.Direction.z,
                             model.light.Range};
  for (HostCall& call : ExpectedTransformCalls(&rendered.object->frame->world, scene, lightDir)) {
    calls.push_back(std::move(call));
  }
  calls.push_back(Call(HostFunction::SetVertexShader, {Word(handles.vertexShader)}));
  // The same null test on the index buffer picks the draw call for each mesh below.
  if (geometry.indexBuffer) calls.push_back(Call(HostFunction::SetIndices, {Word(geometry.indexBuffer)}));
  calls.push_back(
      Call(HostFunction::SetStreams,
           {Word(rendered.resourceEntry->data() + HostResourceStreamsOffset), geometry.useOffsets}));
  calls.push_back(Call(HostFunction::SetVertexDeclaration, {Word(handles.declaration)}));
  calls.push_back(Call(HostFunction::GetRenderState, {D3DRS_LIGHTING, 0}));
  calls.push_back(Call(HostFunction::GetLight, {SceneLightIndex, 0}));

  // Light 0 as the device had it, with the game's colours and its light vector reversed.
  D3DLIGHT9 light = scene.device.light0;
  const GameLighting& globals = scene.lighting;
  light.Type = D3DLIGHT_DIRECTIONAL;
  // Colour channels come from the game; alpha stays the device's.
  light.Diffuse = {globals.directional[0], globals.directional[1], globals.directional[2], light.Diffuse.a};
  light.Specular = light.Diffuse;
  light.Ambient = {globals.ambient[0], globals.ambient[1], globals.ambient[2], light.Ambient.a};
  light.Direction = {-globals.lightVector[0], -globals.lightVector[1], -globals.lightVector[2]};
  // Kept for this object's pixel constants and for the next object's light direction.
  model.light = light;
  calls.push_back(Call(HostFunction::SetLight, {SceneLightIndex, 0}, RecordBytes(light)));

  for (const StandInMesh& mesh : geometry.meshes) {
    const StandInMaterial& material = *mesh.material;
    // Queried for every mesh, even when the mesh is untextured and its effect is ignored.
    calls.push_back(Call(HostFunction::MaterialEffectType, {Word(&material)}));
    if (lighting) {
      // Unlit meshes leave the model's material as the last lit mesh set it, possibly one from an
      // earlier object.
      model.material.Diffuse = {Channel(material.red), Channel(material.green), Channel(material.blue), 1.0f};
      model.material.Power = 90.0f;
      calls.push_back(Call(HostFunction::SetMaterial, {0}, RecordBytes(model.material)));
    }
    float refmul = 0.0f;
    if (textured) {
      calls.push_back(
          Call(HostFunction::SetTexture, {Word(material.texture), Word(PixelRegisters::colorSampler.first)}));
      // The bump map replaces the normal map on the normal stage and stays there for the following
      // meshes, since nothing restores it before the end.
      if (material.effectType == HostBumpEnvironmentEffect) {
        calls.push_back(Call(HostFunction::MaterialEffectTexture, {Word(&material)}));
        calls.push_back(Call(HostFunction::SetTexture, {Word(material.effectTexture), normalStage}));
      }
      // Only these two types give a nonzero refmul; untextured meshes keep 0 whatever their type.
      if (material.effectType == HostEnvironmentEffect || material.effectType == HostBumpEnvironmentEffect) {
        calls.push_back(Call(HostFunction::MaterialEffectCoefficient, {Word(&material)}));
        refmul = material.effectCoefficient;
      }
    }
    // These colours come from the model, so they hold the light just set and the last lit
    // material.
    const D3DCOLORVALUE& diffuse = model.light.Diffuse;
    const D3DCOLORVALUE& ambient = model.light.Ambient;
    const D3DCOLORVALUE& surface = model.material.Diffuse;
    const D3DCOLORVALUE& emissive = model.material.Emissive;
    const HostFunction upload = HostFunction::SetPixelShaderConstant;
    calls.push_back(Upload(upload, PixelRegisters::LightColor1, RecordBytes(diffuse)));
    calls.push_back(Upload(upload, PixelRegisters::AmbiColor, RecordBytes(ambient)));
    calls.push_back(Upload(upload, PixelRegisters::SurfColor, RecordBytes(surface)));
    calls.push_back(Upload(upload, PixelRegisters::surfemissive, RecordBytes(emissive)));
    // The program reads only x of the exponent and of refmul; the plug-in sends zeros in y, z and w.
    calls.push_back(Upload(upload, PixelRegisters::SpecExpon, Floats({model.material.Power, 0, 0, 0})));
    calls.push_back(Upload(upload, PixelRegisters::refmul, Floats({refmul, 0, 0, 0})));
    calls.push_back(Call(HostFunction::SetPixelShader, {Word(handles.pixelShader)}));
    const auto word = [](int value) { return static_cast<std::uint32_t>(value); };
    // Indexed draws pass 0 as the minimum index.
    if (geometry.indexBuffer) {
      calls.push_back(Call(HostFunction::DrawIndexedPrimitive,
                           {word(geometry.primitiveType), word(mesh.baseVertex), 0, word(mesh.vertexCount),
                            word(mesh.startIndex), word(mesh.primitiveCount)}));
    } else {
      calls.push_back(Call(HostFunction::DrawPrimitive,
                           {word(geometry.primitiveType), word(mesh.baseVertex), word(mesh.vertexCount)}));
    }
  }

  // After the last mesh, or at once when there are none, the pixel shader and the normal stage are
  // cleared.
  calls.push_back(Call(HostFunction::SetPixelShader, {0}));
  calls.push_back(Call(HostFunction::SetTexture, {0, normalStage}));
  const HostFunction stageState = HostFunction::SetTextureStageState;
  calls.push_back(Call(stageState, {normalStage, D3DTSS_COLOROP, D3DTOP_DISABLE}));
  calls.push_back(Call(stageState, {normalStage, D3DTSS_ALPHAOP, D3DTOP_DISABLE}));
  calls.push_back(Call(stageState, {normalStage, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_DISABLE}));
  calls.push_back(Call(stageState, {normalStage, D3DTSS_TEXCOORDINDEX, 1}));
  // The environment stage is turned off only for unlit objects carrying this flag; lit ones leave
  // it as it was.
  if (!lighting && (rendered.flags & HostGeometryStage2OffWhenUnlitFlag)) {
    calls.push_back(Call(stageState, {environmentStage, D3DTSS_COLOROP, D3DTOP_DISABLE}));
    calls.push_back(Call(stageState, {environmentStage, D3DTSS_ALPHAOP, D3DTOP_DISABLE}));
  }
  return calls;
}
