/*
 * Builds the game's records and writes its globals the way a test needs them. A resource entry
 * comes back as bytes laid out at the game's offsets. The lighting and the camera go straight to
 * the globals' fixed addresses in the read-write data section.
 */
#include "game_records.h"

#include <cstring>

#include "game_layout.h"

std::vector<std::uint8_t> BuildResourceEntry(const StandInGeometry& geometry) {
  // For example, two meshes need HostResourceFirstMeshOffset + 2 * HostResourceMeshStride bytes.
  // The vector starts zeroed, so any field not written stays 0.
  std::vector<std::uint8_t> entry(HostResourceFirstMeshOffset +
                                  geometry.meshes.size() * HostResourceMeshStride);
  void* record = entry.data();
  WriteHostField(record, HostResourceMeshCountOffset, static_cast<int>(geometry.meshes.size()));
  WriteHostField(record, HostResourceIndexBufferOffset, geometry.indexBuffer);
  WriteHostField(record, HostResourcePrimitiveTypeOffset, geometry.primitiveType);
  WriteHostField(record, HostResourceUseOffsetsOffset, geometry.useOffsets);
  for (std::size_t i = 0; i < geometry.meshes.size(); ++i) {
    void* mesh = entry.data() + HostResourceFirstMeshOffset + i * HostResourceMeshStride;
    const StandInMesh& fields = geometry.meshes[i];
    WriteHostField(mesh, HostMeshMaterialOffset, fields.material);
    WriteHostField(mesh, HostMeshBaseVertexOffset, fields.baseVertex);
    WriteHostField(mesh, HostMeshVertexCountOffset, fields.vertexCount);
    WriteHostField(mesh, HostMeshStartIndexOffset, fields.startIndex);
    WriteHostField(mesh, HostMeshPrimitiveCountOffset, fields.primitiveCount);
  }
  return entry;
}

void SetGameLighting(const float ambient[3], const float directional[3], const float lightVector[3]) {
  constexpr std::size_t ColourSize = 3 * sizeof(float);
  std::memcpy(reinterpret_cast<void*>(GameAmbientColourAddress), ambient, ColourSize);
  std::memcpy(reinterpret_cast<void*>(GameDirectionalColourAddress), directional, ColourSize);
  // The light vector is also three floats, so the colour size fits it.
  std::memcpy(reinterpret_cast<void*>(GameLightVectorAddress), lightVector, ColourSize);
}

void SetActiveCamera(StandInCamera* camera) {
  // Copies the pointer itself into the global, not the camera record; a null camera stores a null
  // pointer.
  std::memcpy(reinterpret_cast<void*>(GameActiveCameraAddress), &camera, sizeof camera);
}
