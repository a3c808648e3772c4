/*
 * Answers the game's device functions from state a test sets, with no real device behind them.
 * InstallGameDeviceBehaviours registers each answer with SetHostBehaviour. The get functions read
 * gDevice, creation keeps a copy of each object's data and hands out the record's address as its
 * handle, and InstallRenderCallback keeps the latest pipeline and callback. gDeviceMutex guards
 * the callback and the objects, and ResetGameDevice empties everything between tests.
 */
#include "game_device.h"

#include <cstring>
#include <memory>
#include <mutex>

#include "game_records.h"
#include "host_call_trace.h"
#include "stack_words.h"

namespace {

std::mutex gDeviceMutex;
GameDeviceState gDevice;
InstalledRenderCallback gRenderCallback;

// Direct3D's D3D_OK, which the game passes on from a successful creation.
constexpr std::uint32_t CreatedResult = 0;

// A shader or declaration the game created: the copy of what it was given.
struct GameObject {
  std::vector<std::uint8_t> bytes;
};
// Heap records under unique_ptr keep each handed-out address fixed when the vector grows.
std::vector<std::unique_ptr<GameObject>> gObjects;

std::uint32_t CreateObject(const HostCall& call) {
  std::lock_guard<std::mutex> lock(gDeviceMutex);
  gObjects.push_back(std::make_unique<GameObject>(GameObject{call.data}));
  HostHandle handle = gObjects.back().get();
  // arguments[1] is where the game wants the handle written.
  WriteOut(call.arguments[1], handle);
  return CreatedResult;
}

std::uint32_t InstallRenderCallback(const HostCall& call) {
  std::lock_guard<std::mutex> lock(gDeviceMutex);
  gRenderCallback = {AsPointer<void*>(call.arguments[0]), AsPointer<HostRenderCallback>(call.arguments[1])};
  // A later install replaces the earlier pipeline and callback.
  return GameRenderCallbackInstalled;
}

std::uint32_t GetTransform(const HostCall& call) {
  const D3DMATRIX none{};
  // Only the view transform is answered; any other state, such as D3DTS_PROJECTION, gets a zero
  // matrix.
  WriteOut(call.arguments[1], call.arguments[0] == D3DTS_VIEW ? gDevice.view : none);
  return 0;
}

std::uint32_t GetLight(const HostCall& call) {
  const D3DLIGHT9 none{};
  // Only light 0 is answered; index 1 or higher gets a zeroed light.
  WriteOut(call.arguments[1], call.arguments[0] == 0 ? gDevice.light0 : none);
  return 0;
}

std::uint32_t GetRenderState(const HostCall& call) {
  // Any render state other than lighting reads as 0.
  WriteOut(call.arguments[1], call.arguments[0] == D3DRS_LIGHTING ? gDevice.lighting : 0u);
  return 0;
}

std::uint32_t FrameWorldMatrix(const HostCall& call) {
  auto* frame = AsPointer<StandInFrame*>(call.arguments[0]);
  // A null frame answers 0 instead of a matrix address.
  return Word(frame ? &frame->world : nullptr);
}

const StandInMaterial& Material(const HostCall& call) {
  // arguments[0] must point at a StandInMaterial, since it is dereferenced without a check.
  return *AsPointer<const StandInMaterial*>(call.arguments[0]);
}

}  // namespace

GameDeviceState& GameDevice() {
  return gDevice;
}

InstalledRenderCallback GameRenderCallback() {
  std::lock_guard<std::mutex> lock(gDeviceMutex);
  return gRenderCallback;
}

std::vector<HostHandle> GameCreatedObjects() {
  std::lock_guard<std::mutex> lock(gDeviceMutex);
  std::vector<HostHandle> handles;
  for (const auto& object : gObjects) handles.push_back(object.get());
  return handles;
}

void ResetGameDevice() {
  std::lock_guard<std::mutex> lock(gDeviceMutex);
  // Handles handed out before the reset no longer refer to live records.
  gDevice = {};
  gRenderCallback = {};
  gObjects.clear();
}

void InstallGameDeviceBehaviours() {
  SetHostBehaviour(HostFunction::CreateVertexShader, CreateObject);
  SetHostBehaviour(HostFunction::CreatePixelShader, CreateObject);
  SetHostBehaviour(HostFunction::CreateVertexDeclaration, CreateObject);
  SetHostBehaviour(HostFunction::InstallRenderCallback, InstallRenderCallback);
  SetHostBehaviour(HostFunction::GetWorldViewProj, [](const HostCall& call) {
    // Unlike the other get functions, these two take the out pointer as their first argument.
    WriteOut(call.arguments[0], gDevice.worldViewProj);
    return 0u;
  });
  SetHostBehaviour(HostFunction::GetWorldIT, [](const HostCall& call) {
    WriteOut(call.arguments[0], gDevice.worldIT);
    return 0u;
  });
  SetHostBehaviour(HostFunction::GetTransform, GetTransform);
  SetHostBehaviour(HostFunction::GetLight, GetLight);
  SetHostBehaviour(HostFunction::GetRenderState, GetRenderState);
  SetHostBehaviour(HostFunction::FrameGetWorldMatrix, FrameWorldMatrix);
  SetHostBehaviour(HostFunction::MaterialEffectType,
                   [](const HostCall& call) { return Word(Material(call).effectType); });
  SetHostBehaviour(HostFunction::MaterialEffectTexture,
                   [](const HostCall& call) { return Word(Material(call).effectTexture); });
  SetHostBehaviour(HostFunction::MaterialEffectCoefficient,
                   [](const HostCall& call) { return Word(Material(call).effectCoefficient); });
}
