// One object rendered through the plug-in set up in the stand-in game, and the vertex shader constants its
// render callback uploaded.
#pragma once

#include <cstring>
#include <vector>

#include "surface_model.h"
#include "surface_scene_fixture.h"

struct Upload {
  std::uint32_t firstRegister;
  std::uint32_t count;
  std::vector<float> values;
};

class TransformConstantsTest : public SurfaceSceneTest {
 protected:
  void SetUp() override {
    SurfaceSceneTest::SetUp();
    GameDevice().worldViewProj = MatrixOf({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16});
    GameDevice().worldIT = MatrixOf({17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32});
    GameDevice().lighting = 1;
    GameDevice().light0.Range = 80.0f;
  }

  // Renders an object without meshes and returns the calls of its transform upload and the uploads.
  std::vector<HostCall> RenderObject(const D3DMATRIX& world, const float lightVector[3]) {
    const float colour[3] = {1, 1, 1};
    SetGameLighting(colour, colour, lightVector);
    frame_.world = world;
    scene_.device = GameDevice();
    std::vector<std::uint8_t> entry = BuildResourceEntry({nullptr, D3DPT_TRIANGLELIST, 0, {}});
    ResetHostCallTrace();
    GameRenderCallback().callback(reinterpret_cast<HostResourceEntry*>(entry.data()),
                                  reinterpret_cast<HostObject*>(&object_), 0, 0);
    const std::vector<HostCall> trace = ComparableTrace(HostCallTrace());
    // The upload lies between the object's own world matrix request and the vertex shader binding.
    std::vector<HostCall> upload;
    bool inside = false;
    for (const HostCall& call : trace) {
      if (call.function == HostFunction::SetVertexShader) break;
      if (inside) upload.push_back(call);
      if (call.function == HostFunction::FrameGetWorldMatrix && !inside) inside = true;
    }
    return upload;
  }

  static std::vector<Upload> Uploads(const std::vector<HostCall>& calls) {
    std::vector<Upload> uploads;
    for (const HostCall& call : calls) {
      if (call.function != HostFunction::SetVertexShaderConstant) continue;
      std::vector<float> values(call.data.size() / sizeof(float));
      std::memcpy(values.data(), call.data.data(), call.data.size());
      uploads.push_back({call.arguments[0], call.arguments[2], values});
    }
    return uploads;
  }

  StandInFrame frame_{};
  StandInObject object_{0, &frame_};
};
