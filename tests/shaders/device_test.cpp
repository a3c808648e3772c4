/*
 * Creates a real Direct3D 9 device for each test, with a 64x64 float render target, a
 * system-memory surface of the same size and format for reading it back, point sampling with
 * clamping on samplers 0-2, and no depth test, culling or lighting. Shaders and declarations made
 * through the helpers go into owned_, and TearDown releases them before the two surfaces and the
 * device. DrawPoint clears the target, draws one point with whatever shaders are bound, and copies
 * the whole target out through ReadFloatTarget.
 */
#include "device_test.h"

#include <d3dx9shader.h>

#include <cstring>

void DeviceTest::SetUp() {
  // SetUp stops at the first failed ASSERT and gtest still runs TearDown, so members created later
  // may still be null when TearDown runs.
  windowed_ = CreateWindowedDevice("shader test", TargetSize, TargetSize);
  device_ = windowed_.device;
  ASSERT_NE(device_, nullptr) << "no Direct3D 9 device: is there an X display?";
  ASSERT_EQ(device_->CreateRenderTarget(TargetSize, TargetSize, D3DFMT_A32B32G32R32F, D3DMULTISAMPLE_NONE, 0,
                                        FALSE, &target_, nullptr),
            D3D_OK);
  // GetRenderTargetData needs a system-memory surface of the target's size and format, so both
  // surfaces use TargetSize and D3DFMT_A32B32G32R32F.
  ASSERT_EQ(device_->CreateOffscreenPlainSurface(TargetSize, TargetSize, D3DFMT_A32B32G32R32F,
                                                 D3DPOOL_SYSTEMMEM, &readback_, nullptr),
            D3D_OK);
  ASSERT_EQ(device_->SetRenderTarget(0, target_), D3D_OK);
  device_->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
  device_->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
  device_->SetRenderState(D3DRS_LIGHTING, FALSE);
  // Point filtering and clamping on samplers 0-2 make a texture coordinate return exactly one
  // texel, never a blend of its neighbours.
  for (DWORD sampler = 0; sampler < 3; ++sampler) {
    device_->SetSamplerState(sampler, D3DSAMP_MINFILTER, D3DTEXF_POINT);
    device_->SetSamplerState(sampler, D3DSAMP_MAGFILTER, D3DTEXF_POINT);
    device_->SetSamplerState(sampler, D3DSAMP_MIPFILTER, D3DTEXF_NONE);
    device_->SetSamplerState(sampler, D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP);
    device_->SetSamplerState(sampler, D3DSAMP_ADDRESSV, D3DTADDRESS_CLAMP);
  }
}

void DeviceTest::TearDown() {
  // Released in the reverse of creation order, and before the surfaces and the device they came
  // from.
  for (auto it = owned_.rbegin(); it != owned_.rend(); ++it) {
    (*it)->Release();
  }
  for (IUnknown* object : {static_cast<IUnknown*>(readback_), static_cast<IUnknown*>(target_)}) {
    if (object != nullptr) {
      object->Release();
    }
  }
  ReleaseWindowedDevice(windowed_);
}

IDirect3DVertexShader9* DeviceTest::CreateVertexShader(const DWORD* code) {
  IDirect3DVertexShader9* shader = nullptr;
  EXPECT_EQ(device_->CreateVertexShader(code, &shader), D3D_OK);
  // Recorded here so TearDown releases it; callers use the pointer but do not release it
  // themselves.
  owned_.push_back(shader);
  return shader;
}

IDirect3DPixelShader9* DeviceTest::CreatePixelShader(const DWORD* code) {
  IDirect3DPixelShader9* shader = nullptr;
  EXPECT_EQ(device_->CreatePixelShader(code, &shader), D3D_OK);
  owned_.push_back(shader);
  return shader;
}

namespace {

// The tests' own helper shaders are assembled by Wine's d3dx9.
std::vector<DWORD> Assemble(const char* assembly) {
  ID3DXBuffer* code = nullptr;
  ID3DXBuffer* messages = nullptr;
  const HRESULT result = D3DXAssembleShader(assembly, static_cast<UINT>(std::strlen(assembly)), nullptr,
                                            nullptr, 0, &code, &messages);
  EXPECT_EQ(result, D3D_OK) << (messages ? static_cast<const char*>(messages->GetBufferPointer()) : "");
  std::vector<DWORD> tokens;
  if (code != nullptr) {
    const auto* first = static_cast<const DWORD*>(code->GetBufferPointer());
    // GetBufferSize is in bytes, so dividing by sizeof(DWORD) gives the number of tokens.
    tokens.assign(first, first + code->GetBufferSize() / sizeof(DWORD));
    code->Release();
  }
  if (messages != nullptr) {
    messages->Release();
  }
  return tokens;
}

}  // namespace

IDirect3DVertexShader9* DeviceTest::AssembleVertexShader(const char* assembly) {
  // The temporary vector lives to the end of this full expression, so data() stays valid while
  // CreateVertexShader reads it.
  return CreateVertexShader(Assemble(assembly).data());
}

IDirect3DPixelShader9* DeviceTest::AssemblePixelShader(const char* assembly) {
  return CreatePixelShader(Assemble(assembly).data());
}

IDirect3DVertexDeclaration9* DeviceTest::CreateDeclaration(const D3DVERTEXELEMENT9* elements) {
  IDirect3DVertexDeclaration9* declaration = nullptr;
  EXPECT_EQ(device_->CreateVertexDeclaration(elements, &declaration), D3D_OK);
  owned_.push_back(declaration);
  return declaration;
}

std::vector<Float4> DeviceTest::DrawPoint(const void* vertex, UINT stride) {
  // Colour 0 clears all four channels to zero, so every pixel the point misses reads back as (0,
  // 0, 0, 0).
  EXPECT_EQ(device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1.0f, 0), D3D_OK);
  EXPECT_EQ(device_->BeginScene(), D3D_OK);
  EXPECT_EQ(device_->DrawPrimitiveUP(D3DPT_POINTLIST, 1, vertex, stride), D3D_OK);
  EXPECT_EQ(device_->EndScene(), D3D_OK);
  return ReadFloatTarget(device_, target_, readback_, TargetSize, TargetSize);
}

std::vector<Float4> ReadFloatTarget(IDirect3DDevice9* device, IDirect3DSurface9* target,
                                    IDirect3DSurface9* readback, UINT width, UINT height) {
  std::vector<Float4> pixels(width * height);
  EXPECT_EQ(device->GetRenderTargetData(target, readback), D3D_OK);
  D3DLOCKED_RECT locked{};
  EXPECT_EQ(readback->LockRect(&locked, nullptr, D3DLOCK_READONLY), D3D_OK);
  for (UINT y = 0; y < height; ++y) {
    // Copied row by row because locked.Pitch may be larger than one row's data; with width 64 each
    // copy is 64 * 16 = 1024 bytes.
    std::memcpy(&pixels[y * width], static_cast<const char*>(locked.pBits) + y * locked.Pitch,
                width * sizeof(Float4));
  }
  readback->UnlockRect();
  return pixels;
}
