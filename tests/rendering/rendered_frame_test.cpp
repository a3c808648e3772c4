// The frame surface_shader.dll renders in the stand-in game on Wine's Direct3D 9 is what the shading math
// says of the scene. Each preview object is drawn alone through the plug-in; the expected colour of a pixel
// comes from the scene's own inputs alone: its mesh, world matrix, camera, light and material, and the
// textures. A pass of the test's own, with shaders of its own, tells which triangle covers each pixel and
// with which perspective-correct weights; the CPU references of both surface shaders then shade that
// point from the scene's inputs. Nothing the plug-in uploaded or computed enters the expectation, so a wrong
// constant, a wrong vertex shader or a wrong pixel shader shows.
#include <d3dx9.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>

#include "device_test.h"
#include "game_behaviours.h"
#include "game_renderer.h"
#include "host_records.h"
#include "plugin_module.h"
#include "point_sampling.h"
#include "preview_scene.h"
#include "scene_textures.h"
#include "shader_reference.h"
#include "surface_state.h"
#include "texture_readback.h"

namespace {

namespace VertexRegisters = SurfaceVertexShaderRegisters;
namespace PixelRegisters = SurfacePixelShaderRegisters;

constexpr UINT CellSize = 96;
constexpr UINT TargetWidth = PreviewScene::Columns * CellSize;
constexpr UINT TargetHeight = PreviewScene::Rows * CellSize;
constexpr float RelativeTolerance = 1e-3f;
// Pixels are looked at on a grid of this spacing, and at most this many per object are compared.
constexpr UINT PixelSpacing = 2;
constexpr std::size_t PixelsPerObject = 100;
constexpr std::size_t FewestPixelsPerObject = 40;
// A pixel this close to a triangle's edge may be covered by the neighbour in one of the two passes.
constexpr float EdgeMargin = 0.01f;
// How far the corner weights the device interpolates in the locating pass may lie from the scene's own:
// enough for the device's interpolation (under qemu's emulation it was seen 0.006 off), far too little
// for a pixel placed wrongly.
constexpr double LocatedWeightTolerance = 0.02;
// What the plug-in sets for a lit mesh: 8-bit colour channels scaled by the float nearest to 1/255,
// and the specular exponent.
constexpr float ChannelScale = 0.0039215689f;
constexpr float SpecularPower = 90.0f;

constexpr char NormalMapFile[] = "extra_resources/textures/nmap.dds";
constexpr char CubeMapFile[] = "extra_resources/textures/cubemap.dds";

using Frame = std::vector<Float4>;

struct MaterialRowCase {
  const char* name;
  int row;
  int effectType;
};

const MaterialRowCase MaterialRowCases[] = {
    {"PaintEffectType0", 0, 0},
    {"ReflectingEffectType2", 1, HostEnvironmentEffect},
    {"RivetedEffectType3", 2, HostBumpEnvironmentEffect},
};

// The test's own pass: each triangle drawn on its own, its corners carrying their barycentric weights and
// the triangle's number, which the pixel shader writes out as they arrive, interpolated.
struct LocatorVertex {
  float position[3];
  Float4 cornerAndTriangle;
};

const D3DVERTEXELEMENT9 LocatorElements[] = {
    {0, 0, D3DDECLTYPE_FLOAT3, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_POSITION, 0},
    {0, 12, D3DDECLTYPE_FLOAT4, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_TEXCOORD, 0},
    D3DDECL_END(),
};

// c0-c3: the columns of the object-to-clip transform.
const char LocatorVertexShader[] =
    "vs_2_0\n"
    "dcl_position v0\n"
    "dcl_texcoord v1\n"
    "dp4 oPos.x, v0, c0\n"
    "dp4 oPos.y, v0, c1\n"
    "dp4 oPos.z, v0, c2\n"
    "dp4 oPos.w, v0, c3\n"
    "mov oT0, v1\n";

const char LocatorPixelShader[] =
    "ps_2_0\n"
    "dcl t0\n"
    "mov oC0, t0\n";

D3DXMATRIX Transposed(const D3DXMATRIX& matrix) {
  D3DXMATRIX transposed;
  D3DXMatrixTranspose(&transposed, &matrix);
  return transposed;
}

D3DXMATRIX Inverse(const D3DXMATRIX& matrix) {
  D3DXMATRIX inverse;
  D3DXMatrixInverse(&inverse, nullptr, &matrix);
  return inverse;
}

// The rows of a transposed matrix, that is its columns, into consecutive registers.
template <std::size_t Count>
void PutColumns(std::array<Float4, Count>& constants, const ShaderRegisters& registers,
                const D3DXMATRIX& matrix) {
  const D3DXMATRIX columns = Transposed(matrix);
  for (int j = 0; j < registers.count; ++j) {
    std::memcpy(constants[static_cast<std::size_t>(registers.first + j)].data(), columns.m[j],
                sizeof(Float4));
  }
}

// The weights of a triangle's corners at the centre of pixel (x, y), worked out from the corners' clip
// positions and the viewport as the device interpolates: perspective-correct, with pixel centres on whole
// screen coordinates, as Direct3D 9 puts them.
std::array<double, 3> CornerWeightsAt(const std::array<Float4, 3>& clip, const D3DVIEWPORT9& viewport, UINT x,
                                      UINT y) {
  std::array<double, 3> sx{}, sy{};
  for (std::size_t i = 0; i < 3; ++i) {
    sx[i] = viewport.X + (clip[i][0] / static_cast<double>(clip[i][3]) + 1.0) * viewport.Width / 2.0;
    sy[i] = viewport.Y + (1.0 - clip[i][1] / static_cast<double>(clip[i][3])) * viewport.Height / 2.0;
  }
  const double px = x, py = y;
  const double area = (sx[1] - sx[0]) * (sy[2] - sy[0]) - (sx[2] - sx[0]) * (sy[1] - sy[0]);
  std::array<double, 3> screen{};
  screen[0] = ((sx[1] - px) * (sy[2] - py) - (sx[2] - px) * (sy[1] - py)) / area;
  screen[1] = ((sx[2] - px) * (sy[0] - py) - (sx[0] - px) * (sy[2] - py)) / area;
  screen[2] = 1.0 - screen[0] - screen[1];
  std::array<double, 3> weights{};
  double sum = 0.0;
  for (std::size_t i = 0; i < 3; ++i) sum += weights[i] = screen[i] / clip[i][3];
  for (double& weight : weights) weight /= sum;
  return weights;
}

Float4 Colour(const float rgb[3], float alpha) {
  return {rgb[0], rgb[1], rgb[2], alpha};
}

// Whether this run plays a machine without the legacy DirectX runtime: its ctest entry switches Wine's
// d3dx9_31 off through WINEDLLOVERRIDES ("d3dx9_31=" with no load order after it).
bool RunsWithoutD3dx9_31() {
  char overrides[1024];
  const DWORD length = GetEnvironmentVariableA("WINEDLLOVERRIDES", overrides, sizeof overrides);
  if (length == 0 || length >= sizeof overrides) return false;
  const std::string text = std::string(";") + overrides + ";";
  return text.find(";d3dx9_31=;") != std::string::npos;
}

class RenderedFrameTest : public testing::TestWithParam<MaterialRowCase> {
 protected:
  void SetUp() override {
    // The game folder is the source tree, which holds the shipped textures the plug-in loads.
    ASSERT_TRUE(SetCurrentDirectoryA(GAME_FOLDER));
    InstallGameBehaviours();
    renderer_ = std::make_unique<GameRenderer>(TargetWidth, TargetHeight, D3DFMT_A32B32G32R32F);
    ASSERT_TRUE(renderer_->Ready());
    renderer_->InstallBehaviours();
    ASSERT_NE(LoadFreshInstance("surface_shader.dll"), nullptr);
    HostRenderCallback callback = RunGamePipelineSetup();
    ASSERT_NE(callback, nullptr);
    // The program itself never loads d3dx9_31: set-up kept it loaded exactly where the machine has it.
    EXPECT_EQ(GetModuleHandleA("d3dx9_31.dll") == nullptr, RunsWithoutD3dx9_31());
    scene_ = std::make_unique<PreviewScene>(*renderer_, callback, CellSize);
    renderer_->UsePointSampling();
    IDirect3DDevice9* device = renderer_->Device();
    ASSERT_EQ(device->CreateOffscreenPlainSurface(TargetWidth, TargetHeight, D3DFMT_A32B32G32R32F,
                                                  D3DPOOL_SYSTEMMEM, &readback_, nullptr),
              D3D_OK);
    ID3DXBuffer* code = nullptr;
    ASSERT_EQ(D3DXAssembleShader(LocatorVertexShader, sizeof LocatorVertexShader - 1, nullptr, nullptr, 0,
                                 &code, nullptr),
              D3D_OK);
    ASSERT_EQ(
        device->CreateVertexShader(static_cast<const DWORD*>(code->GetBufferPointer()), &locatorVertex_),
        D3D_OK);
    code->Release();
    ASSERT_EQ(D3DXAssembleShader(LocatorPixelShader, sizeof LocatorPixelShader - 1, nullptr, nullptr, 0,
                                 &code, nullptr),
              D3D_OK);
    ASSERT_EQ(device->CreatePixelShader(static_cast<const DWORD*>(code->GetBufferPointer()), &locatorPixel_),
              D3D_OK);
    code->Release();
    ASSERT_EQ(device->CreateVertexDeclaration(LocatorElements, &locatorDeclaration_), D3D_OK);
    LoadKnownTextures();
    // A whole frame goes first, as in the game: the plug-in's light direction and its material for unlit
    // meshes are the ones an earlier object left.
    scene_->RenderFrame();
    for (const PreviewObject& object : scene_->Objects()) Rendered(object);
  }

  void TearDown() override {
    for (IUnknown* object :
         std::initializer_list<IUnknown*>{locatorVertex_, locatorPixel_, locatorDeclaration_, readback_}) {
      if (object) object->Release();
    }
    scene_.reset();
    renderer_.reset();
  }

  // The textures the frame is made from, read independently of the plug-in and the renderer.
  void LoadKnownTextures() {
    IDirect3DDevice9* device = renderer_->Device();
    IDirect3DTexture9* normalMap = nullptr;
    ASSERT_EQ(D3DXCreateTextureFromFileA(device, NormalMapFile, &normalMap), D3D_OK);
    normalMap_ = ReadTextureLevel(normalMap, 0);
    normalMap->Release();
    IDirect3DCubeTexture9* cubeMap = nullptr;
    ASSERT_EQ(D3DXCreateCubeTextureFromFileA(device, CubeMapFile, &cubeMap), D3D_OK);
    for (int face = 0; face < 6; ++face) {
      cubeFaces_[static_cast<std::size_t>(face)] =
          ReadCubeFace(cubeMap, static_cast<D3DCUBEMAP_FACES>(face), 0);
    }
    cubeMap->Release();
    paint_ = PaintedPanelImage();
    rivets_ = RivetNormalImage();
  }

  // The colour a lit mesh of the material is drawn with.
  static Float4 LitColour(const StandInMaterial& material) {
    return {material.red * ChannelScale, material.green * ChannelScale, material.blue * ChannelScale, 1.0f};
  }

  // What the plug-in carries from object to object: the material of the last lit mesh.
  void Rendered(const PreviewObject& object) {
    if (!object.lit) return;
    lastLitColour_ = LitColour(object.material);
    lastLitPower_ = SpecularPower;
  }

  // The object to clip space, as the game composes it from the object's world matrix and the camera.
  static D3DXMATRIX WorldViewProjection(const PreviewObject& object) {
    return D3DXMATRIX(object.frame.world) * D3DXMATRIX(PreviewScene::View()) *
           D3DXMATRIX(PreviewScene::Projection());
  }

  // The vertex shader's constants for the object, from the scene: the game's matrices, the camera, and the
  // light direction of the previous object, which in the preview is every object's.
  static VertexConstants VertexConstantsOf(const PreviewObject& object) {
    const D3DXMATRIX world(object.frame.world);
    VertexConstants constants{};
    PutColumns(constants, VertexRegisters::WorldViewProj, WorldViewProjection(object));
    PutColumns(constants, VertexRegisters::WorldIT, Transposed(Inverse(world)));
    PutColumns(constants, VertexRegisters::World, world);
    PutColumns(constants, VertexRegisters::ViewInv, Inverse(D3DXMATRIX(PreviewScene::View())));
    const float* towardsLight = PreviewScene::TowardsLight;
    return With(constants, VertexRegisters::LightDir,
                {{-towardsLight[0], -towardsLight[1], -towardsLight[2], 0.0f}});
  }

  // The pixel shader's constants for the object, from the scene: the object's light, with the alphas of
  // light 0 as the device holds them before the object is drawn, and its material when it is lit, else
  // the material of the last lit mesh.
  PixelConstants PixelConstantsOf(const PreviewObject& object) const {
    D3DLIGHT9 light0{};
    renderer_->Device()->GetLight(SceneLightIndex, &light0);
    PixelConstants constants{};
    constants =
        With(constants, PixelRegisters::LightColor1, {Colour(object.lighting.directional, light0.Diffuse.a)});
    constants =
        With(constants, PixelRegisters::AmbiColor, {Colour(object.lighting.ambient, light0.Ambient.a)});
    constants = With(constants, PixelRegisters::SurfColor,
                     {object.lit ? LitColour(object.material) : lastLitColour_});
    constants = With(constants, PixelRegisters::surfemissive, {{0, 0, 0, 0}});
    constants =
        With(constants, PixelRegisters::SpecExpon, {{object.lit ? SpecularPower : lastLitPower_, 0, 0, 0}});
    const int effect = object.material.effectType;
    const bool reflects = effect == HostEnvironmentEffect || effect == HostBumpEnvironmentEffect;
    return With(constants, PixelRegisters::refmul,
                {{reflects ? object.material.effectCoefficient : 0.0f, 0, 0, 0}});
  }

  Frame ReadTarget() {
    return ReadFloatTarget(renderer_->Device(), renderer_->Target(), readback_, TargetWidth, TargetHeight);
  }

  // Draws the object alone through the plug-in into a target cleared to zero.
  Frame DrawThroughPlugin(const PreviewObject& object) {
    scene_->BeginFrame(0);
    scene_->RenderObject(object);
    scene_->EndFrame();
    Rendered(object);
    return ReadTarget();
  }

  // Draws the object's triangles with the test's own shaders: per pixel, the weights of the covering
  // triangle's corners and the triangle's number; zero where no triangle covers it.
  Frame LocateTriangles(const PreviewObject& object) {
    const MeshData& mesh = *object.mesh;
    std::vector<LocatorVertex> corners;
    for (std::size_t i = 0; i < mesh.indices.size(); ++i) {
      const SurfaceVertex& vertex = mesh.vertices[mesh.indices[i]];
      Float4 cornerAndTriangle{0, 0, 0, static_cast<float>(i / 3)};
      cornerAndTriangle[i % 3] = 1.0f;
      corners.push_back({{vertex.position[0], vertex.position[1], vertex.position[2]}, cornerAndTriangle});
    }
    const D3DXMATRIX clipColumns = Transposed(WorldViewProjection(object));
    IDirect3DDevice9* device = renderer_->Device();
    scene_->BeginFrame(0);
    device->SetViewport(&object.cell);
    device->SetVertexShader(locatorVertex_);
    device->SetPixelShader(locatorPixel_);
    device->SetVertexDeclaration(locatorDeclaration_);
    device->SetVertexShaderConstantF(0, &clipColumns.m[0][0], 4);
    device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, static_cast<UINT>(corners.size() / 3), corners.data(),
                            sizeof(LocatorVertex));
    scene_->EndFrame();
    return ReadTarget();
  }

  // Compares the plug-in's frame of one object with the reference; returns how many pixels it compared.
  std::size_t CompareObject(const PreviewObject& object) {
    const VertexConstants vertexConstants = VertexConstantsOf(object);
    const PixelConstants pixelConstants = PixelConstantsOf(object);
    const Frame rendered = DrawThroughPlugin(object);
    const Frame located = LocateTriangles(object);
    const MeshData& mesh = *object.mesh;

    // The object's pixels, away from the edges of its triangles.
    std::vector<std::size_t> inside;
    for (UINT y = object.cell.Y; y < object.cell.Y + object.cell.Height; y += PixelSpacing) {
      for (UINT x = object.cell.X; x < object.cell.X + object.cell.Width; x += PixelSpacing) {
        const std::size_t pixel = y * TargetWidth + x;
        const Float4& weights = located[pixel];
        if (std::min({weights[0], weights[1], weights[2]}) > EdgeMargin) inside.push_back(pixel);
      }
    }
    const bool ownNormalMap = object.material.effectType == HostBumpEnvironmentEffect;
    const ArgbImage& normalTexture = ownNormalMap ? rivets_ : normalMap_;
    const std::size_t step = std::max<std::size_t>(1, inside.size() / PixelsPerObject);
    std::size_t compared = 0;
    int mismatches = 0;
    for (std::size_t i = 0; i < inside.size(); i += step) {
      const std::size_t pixel = inside[i];
      const Float4& weights = located[pixel];
      const auto triangle = static_cast<std::size_t>(std::lround(weights[3]));
      if (3 * triangle + 2 >= mesh.indices.size()) {
        ADD_FAILURE() << "the locating pass wrote triangle " << triangle;
        return compared;
      }
      // The vertex shader at the triangle's corners; the device told only which triangle covers the pixel,
      // the corners' weights there come from the scene.
      std::array<VertexOutputs, 3> outputs{};
      std::array<Float4, 3> clip{};
      for (std::size_t corner = 0; corner < 3; ++corner) {
        const SurfaceVertex& vertex = mesh.vertices[mesh.indices[3 * triangle + corner]];
        VertexInput vertexInput{};
        std::copy(std::begin(vertex.position), std::end(vertex.position), vertexInput.position.begin());
        vertexInput.position[3] = 1.0f;
        std::copy(std::begin(vertex.texcoord), std::end(vertex.texcoord), vertexInput.texcoord.begin());
        std::copy(std::begin(vertex.normal), std::end(vertex.normal), vertexInput.normal.begin());
        std::copy(std::begin(vertex.tangent), std::end(vertex.tangent), vertexInput.tangent.begin());
        std::copy(std::begin(vertex.binormal), std::end(vertex.binormal), vertexInput.binormal.begin());
        outputs[corner] = ReferenceSurfaceVertex(vertexConstants, vertexInput);
        clip[corner] = outputs[corner].position;
      }
      const std::array<double, 3> cornerWeights = CornerWeightsAt(
          clip, object.cell, static_cast<UINT>(pixel % TargetWidth), static_cast<UINT>(pixel / TargetWidth));
      for (std::size_t corner = 0; corner < 3; ++corner) {
        EXPECT_NEAR(weights[corner], cornerWeights[corner], LocatedWeightTolerance)
            << "pixel (" << pixel % TargetWidth << ", " << pixel / TargetWidth << ") corner " << corner
            << " of triangle " << triangle;
      }
      if (*std::min_element(cornerWeights.begin(), cornerWeights.end()) <= EdgeMargin) continue;
      PixelInput input{};
      for (std::size_t corner = 0; corner < 3; ++corner) {
        for (std::size_t set = 0; set < input.texcoords.size(); ++set) {
          for (std::size_t component = 0; component < 4; ++component) {
            input.texcoords[set][component] +=
                static_cast<float>(cornerWeights[corner]) * outputs[corner].texcoords[set][component];
          }
        }
      }
      const float u = input.texcoords[0][0], v = input.texcoords[0][1];
      const PointSample base = SampleWrapped(paint_, u, v);
      const PointSample normal = SampleWrapped(normalTexture, u, v);
      input.baseTexel = base.texel;
      input.normalTexel = normal.texel;
      bool environmentClear = true;
      const Float4 expected = ReferenceSurfacePixel(pixelConstants, input, [&](const Float3& direction) {
        const PointSample environment = SampleCube(cubeFaces_, direction);
        environmentClear = environment.clear;
        return environment.texel;
      });
      if (!base.clear || !normal.clear || !environmentClear) continue;
      ++compared;
      const Float4& actual = rendered[pixel];
      for (std::size_t channel = 0; channel < 4; ++channel) {
        const float allowed = RelativeTolerance * std::max(1.0f, std::fabs(expected[channel]));
        if (std::fabs(actual[channel] - expected[channel]) <= allowed) continue;
        if (++mismatches <= 5) {
          ADD_FAILURE() << "pixel (" << pixel % TargetWidth << ", " << pixel / TargetWidth << ") channel "
                        << channel << ": rendered " << actual[channel] << ", shading math "
                        << expected[channel];
        }
      }
    }
    EXPECT_EQ(mismatches, 0);
    return compared;
  }

  std::unique_ptr<GameRenderer> renderer_;
  std::unique_ptr<PreviewScene> scene_;
  IDirect3DSurface9* readback_ = nullptr;
  IDirect3DVertexShader9* locatorVertex_ = nullptr;
  IDirect3DPixelShader9* locatorPixel_ = nullptr;
  IDirect3DVertexDeclaration9* locatorDeclaration_ = nullptr;
  ArgbImage normalMap_, paint_, rivets_;
  std::array<ArgbImage, 6> cubeFaces_;
  Float4 lastLitColour_{};
  float lastLitPower_ = 0.0f;
};

TEST_P(RenderedFrameTest, EveryObjectOfTheMaterialRowIsShadedAsTheMathSays) {
  const MaterialRowCase& row = GetParam();
  bool sawLit = false, sawUnlit = false;
  for (int column = 0; column < PreviewScene::Columns; ++column) {
    const PreviewObject& object =
        scene_->Objects()[static_cast<std::size_t>(row.row * PreviewScene::Columns + column)];
    SCOPED_TRACE(testing::Message() << "column " << column << (object.lit ? ", lit" : ", unlit"));
    ASSERT_EQ(object.material.effectType, row.effectType);
    (object.lit ? sawLit : sawUnlit) = true;
    EXPECT_GE(CompareObject(object), FewestPixelsPerObject);
  }
  EXPECT_TRUE(sawLit && sawUnlit) << "the row has lit and unlit objects";
}

INSTANTIATE_TEST_SUITE_P(MaterialRows, RenderedFrameTest, testing::ValuesIn(MaterialRowCases),
                         [](const testing::TestParamInfo<MaterialRowCase>& rowCase) {
                           return rowCase.param.name;
                         });

}  // namespace
