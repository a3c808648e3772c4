// What the surface plug-in knows of the game's records: the byte offsets of the fields it reads or writes,
// and the values of the flags and types it tests. The game's own layouts are larger; only these fields are
// relied on, by the plug-in and by the stand-in that builds records for it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

// Object and camera: each holds a pointer to its frame.
constexpr std::size_t HostObjectFrameOffset = 0x04;
constexpr std::size_t HostCameraFrameOffset = 0x04;

// Resource entry: the instanced geometry of an object, followed by its meshes.
constexpr std::size_t HostResourceMeshCountOffset = 0x1C;
constexpr std::size_t HostResourceIndexBufferOffset = 0x20;  // 0 when the geometry is not indexed
constexpr std::size_t HostResourcePrimitiveTypeOffset = 0x24;
constexpr std::size_t HostResourceStreamsOffset = 0x28;  // vertex stream descriptions, passed on as they are
constexpr std::size_t HostResourceUseOffsetsOffset = 0x48;
constexpr std::size_t HostResourceFirstMeshOffset = 0x60;
constexpr std::size_t HostResourceMeshStride = 36;

// Mesh, relative to the mesh's first field.
constexpr std::size_t HostMeshMaterialOffset = 0x00;
constexpr std::size_t HostMeshBaseVertexOffset = 0x0C;
constexpr std::size_t HostMeshVertexCountOffset = 0x10;
constexpr std::size_t HostMeshStartIndexOffset = 0x14;
constexpr std::size_t HostMeshPrimitiveCountOffset = 0x18;

// Material: its texture record, then 8-bit red, green and blue.
constexpr std::size_t HostMaterialTextureOffset = 0x00;
constexpr std::size_t HostMaterialRedOffset = 0x04;
constexpr std::size_t HostMaterialGreenOffset = 0x05;
constexpr std::size_t HostMaterialBlueOffset = 0x06;

// Material effect types (hostMaterialEffectType) that carry an environment coefficient; the
// bump-and-environment type also brings its own normal map (hostMaterialEffectTexture).
constexpr int HostEnvironmentEffect = 2;
constexpr int HostBumpEnvironmentEffect = 3;

// Texture: a 32-bit setting the game reads when it binds the texture, by all signs its filtering mode:
// 2 (the value of D3DTEXF_LINEAR) is what the plug-in sets for its own textures.
constexpr std::size_t HostTextureFilteringOffset = 0x50;
constexpr std::uint32_t HostTextureLinearFiltering = 2;

// Geometry flags the game passes with each object to the render callback. Either texture flag means the
// object's meshes are textured; the third, whose meaning is not known, asks for texture stage 2 to be
// turned off after unlit geometry.
constexpr std::uint32_t HostGeometryTexturedFlag = 0x04;
constexpr std::uint32_t HostGeometrySecondTexturedFlag = 0x80;
constexpr std::uint32_t HostGeometryTextureFlags = HostGeometryTexturedFlag | HostGeometrySecondTexturedFlag;
constexpr std::uint32_t HostGeometryStage2OffWhenUnlitFlag = 0x40;

// Fields are read and written byte-wise: the game's records give no alignment guarantee to rely on.
template <typename Field>
Field ReadHostField(const void* record, std::size_t offset) {
  Field field;
  std::memcpy(&field, static_cast<const std::uint8_t*>(record) + offset, sizeof field);
  return field;
}

template <typename Field>
void WriteHostField(void* record, std::size_t offset, Field field) {
  std::memcpy(static_cast<std::uint8_t*>(record) + offset, &field, sizeof field);
}

// The address of a field whose contents the plug-in hands on without reading.
inline const void* HostFieldAddress(const void* record, std::size_t offset) {
  return static_cast<const std::uint8_t*>(record) + offset;
}
