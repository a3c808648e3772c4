/*
 * Builds the preview grid and renders it through the plug-in's render callback as the game's
 * renderer would. The constructor uploads three meshes into managed vertex and index buffers, then
 * makes one object per cell from a material row and a column, each with a resource entry pointing
 * at its shape's buffers and its own material. RenderFrame sets the camera and clears the whole
 * target, then for each object sets its cell viewport, lighting render state and game lighting
 * before calling the callback.
 */
#include "preview_scene.h"

#include <d3dx9.h>

#include <cstring>

#include "game_device.h"
#include "game_layout.h"
#include "host_records.h"
#include "scene_meshes.h"
#include "scene_textures.h"
#include "stand_in_host.h"

namespace {

// The argument the game passes at its pipeline set-up call; the plug-in hands it back unread.
constexpr std::uint32_t PipelineArgument = 0;

// In the order the constructor builds the meshes, so that shapes_[shape] is the matching mesh.
enum ShapeIndex { SphereShape, TorusShape, BoxShape };

constexpr PreviewLighting KeyLight = {"key light", {0.16f, 0.17f, 0.2f}, {0.95f, 0.92f, 0.85f}};
constexpr PreviewLighting LowSun = {"low sun", {0.08f, 0.06f, 0.1f}, {1.0f, 0.55f, 0.3f}};

struct MaterialRow {
  std::uint8_t red, green, blue;
  int effectType;
  float effectCoefficient;
  bool rivets;  // the effect texture replaces the normal map
};
constexpr MaterialRow MaterialRows[PreviewScene::Rows] = {
    {200, 40, 30, 0, 0.0f, false},
    {40, 80, 170, HostEnvironmentEffect, 0.55f, false},
    {215, 165, 60, HostBumpEnvironmentEffect, 0.35f, true},
};

struct CellColumn {
  ShapeIndex shape;
  PreviewLighting lighting;
  bool lit;
};
// The third column's box has the lighting render state off; the fourth shows the sphere again
// under the warm light.
constexpr CellColumn CellColumns[PreviewScene::Columns] = {
    {SphereShape, KeyLight, true},
    {TorusShape, KeyLight, true},
    {BoxShape, KeyLight, false},
    {SphereShape, LowSun, true},
};

// Each shape turned to show its curvature and its texture's direction.
D3DMATRIX ShapeWorld(ShapeIndex shape) {
  // The product applies `first` and then `second` to D3DX's row vectors: the torus is tipped -1
  // radian about X, then turned 0.3 about Y.
  D3DXMATRIX first, second;
  switch (shape) {
    case TorusShape:
      D3DXMatrixRotationX(&first, -1.0f);
      D3DXMatrixRotationY(&second, 0.3f);
      break;
    case BoxShape:
      D3DXMatrixRotationY(&first, 0.6f);
      D3DXMatrixRotationX(&second, 0.35f);
      break;
    default:
      D3DXMatrixRotationY(&first, 0.4f);
      D3DXMatrixIdentity(&second);
      break;
  }
  return first * second;
}

template <typename Buffer, typename Element>
void Fill(Buffer* buffer, const std::vector<Element>& elements) {
  void* data = nullptr;
  // Offset and size 0 lock the whole buffer, which the constructor creates at exactly
  // elements.size() * sizeof(Element) bytes.
  buffer->Lock(0, 0, &data, 0);
  std::memcpy(data, elements.data(), elements.size() * sizeof(Element));
  buffer->Unlock();
}

}  // namespace

HostRenderCallback RunGamePipelineSetup() {
  // Calls the game's code at its pipeline set-up call site; the plug-in's render callback is read
  // afterwards from where the game keeps it.
  HostCallSite(GamePipelineSetupCallSite)(PipelineArgument, 0, 0, 0);
  return GameRenderCallback().callback;
}

PreviewScene::PreviewScene(GameRenderer& renderer, HostRenderCallback callback, UINT cellSize)
    : renderer_(renderer),
      callback_(callback),
      paint_(GameTextureOf(PaintedPanelImage())),
      rivets_(GameTextureOf(RivetNormalImage())) {
  IDirect3DDevice9* device = renderer.Device();
  for (const MeshData& mesh : {Sphere(1.0f), Torus(0.72f, 0.32f), RoundedBox(0.78f, 0.22f)}) {
    Shape shape{};
    shape.mesh = mesh;
    device->CreateVertexBuffer(static_cast<UINT>(mesh.vertices.size() * sizeof(SurfaceVertex)), 0, 0,
                               D3DPOOL_MANAGED, &shape.vertices, nullptr);
    device->CreateIndexBuffer(static_cast<UINT>(mesh.indices.size() * sizeof(std::uint16_t)), 0,
                              D3DFMT_INDEX16, D3DPOOL_MANAGED, &shape.indices, nullptr);
    Fill(shape.vertices, mesh.vertices);
    Fill(shape.indices, mesh.indices);
    shape.vertexCount = static_cast<int>(mesh.vertices.size());
    // Triangle lists take three indices per triangle: 36 indices make 12 triangles.
    shape.triangleCount = static_cast<int>(mesh.indices.size() / 3);
    shapes_.push_back(shape);
  }

  // Objects are made only after every shape is in shapes_, since a later push_back could move the
  // meshes that object.mesh points at.
  for (int row = 0; row < Rows; ++row) {
    for (int column = 0; column < Columns; ++column) {
      const MaterialRow& look = MaterialRows[row];
      const CellColumn& cell = CellColumns[column];
      const Shape& shape = shapes_[cell.shape];
      // A deque keeps earlier elements in place as more are added, so the pointers each object
      // holds to its own frame and material stay valid.
      PreviewObject& object = objects_.emplace_back();
      object.mesh = &shape.mesh;
      object.material = {paint_,
                         look.red,
                         look.green,
                         look.blue,
                         255,
                         look.effectType,
                         look.rivets ? rivets_ : nullptr,
                         look.effectCoefficient};
      object.frame.world = ShapeWorld(cell.shape);
      object.object = {0, &object.frame};
      StandInGeometry geometry{shape.indices, D3DPT_TRIANGLELIST, 1, {}};
      geometry.meshes.push_back({&object.material, 0, shape.vertexCount, 0, shape.triangleCount});
      object.resourceEntry = BuildResourceEntry(geometry);
      const StandInVertexStream stream{shape.vertices, 0, sizeof(SurfaceVertex)};
      // Written into the entry's bytes after it is built: the object's one vertex stream is its
      // shape's buffer with SurfaceVertex's stride.
      WriteHostField(object.resourceEntry.data(), HostResourceStreamsOffset, stream);
      object.lighting = cell.lighting;
      object.lit = cell.lit;
      // Example: cells of 512 pixels, row 1 and column 3, give a viewport at x 1536, y 512, 512
      // pixels square, with depths 0 to 1.
      object.cell = {static_cast<DWORD>(column) * cellSize,
                     static_cast<DWORD>(row) * cellSize,
                     cellSize,
                     cellSize,
                     0.0f,
                     1.0f};
    }
  }
}

PreviewScene::~PreviewScene() {
  for (const Shape& shape : shapes_) {
    shape.vertices->Release();
    shape.indices->Release();
  }
}

D3DMATRIX PreviewScene::View() {
  // The eye sits above and in front of the origin, looking slightly down at the shapes.
  const D3DXVECTOR3 eye(0.0f, 1.2f, -3.9f), target(0.0f, 0.12f, 0.0f), up(0.0f, 1.0f, 0.0f);
  D3DXMATRIX view;
  D3DXMatrixLookAtLH(&view, &eye, &target, &up);
  return view;
}

D3DMATRIX PreviewScene::Projection() {
  D3DXMATRIX projection;
  // Aspect 1.0 because every cell is square; a field of view of 0.62 radians, near plane 0.1, far
  // plane 20.
  D3DXMatrixPerspectiveFovLH(&projection, 0.62f, 1.0f, 0.1f, 20.0f);
  return projection;
}

void PreviewScene::BeginFrame(D3DCOLOR background) {
  IDirect3DDevice9* device = renderer_.Device();
  const D3DXMATRIX view = View();
  const D3DXMATRIX projection = Projection();
  D3DXMATRIX cameraWorld;
  // The camera's world matrix is the inverse of the view, its place in the world, given to the
  // game as the active camera.
  D3DXMatrixInverse(&cameraWorld, nullptr, &view);
  device->SetTransform(D3DTS_VIEW, &view);
  device->SetTransform(D3DTS_PROJECTION, &projection);
  cameraFrame_.world = cameraWorld;
  camera_.frame = &cameraFrame_;
  SetActiveCamera(&camera_);
  device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
  // Clear covers only the current viewport, so the whole target is set again after the last
  // frame's cell viewports.
  D3DVIEWPORT9 whole{0, 0, renderer_.Width(), renderer_.Height(), 0.0f, 1.0f};
  device->SetViewport(&whole);
  device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, background, 1.0f, 0);
  device->BeginScene();
}

void PreviewScene::RenderObject(const PreviewObject& object) {
  IDirect3DDevice9* device = renderer_.Device();
  device->SetViewport(&object.cell);
  device->SetRenderState(D3DRS_LIGHTING, object.lit ? TRUE : FALSE);
  // TowardsLight is the same for every object, since the plug-in uploads the direction it was
  // given at the previous callback.
  SetGameLighting(object.lighting.ambient, object.lighting.directional, TowardsLight);
  callback_(reinterpret_cast<HostResourceEntry*>(const_cast<std::uint8_t*>(object.resourceEntry.data())),
            reinterpret_cast<HostObject*>(const_cast<StandInObject*>(&object.object)), 0,
            HostGeometryTexturedFlag);
}

void PreviewScene::EndFrame() {
  renderer_.Device()->EndScene();
}

void PreviewScene::RenderFrame() {
  BeginFrame(D3DCOLOR_XRGB(34, 37, 43));
  for (const PreviewObject& object : objects_) RenderObject(object);
  EndFrame();
}
