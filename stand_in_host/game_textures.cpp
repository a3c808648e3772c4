/*
 * Gives the game's stream, raster and texture functions working answers from image files on disk.
 * A test's path runs stream open, raster read, then texture creation, and GameRenderer later turns
 * the texture record into a device texture. Open streams sit in a set, so closing acts only on
 * streams that are still open. Rasters and textures stay owned here until ResetGameTextures, and
 * every handle is a record's address.
 */
#include "game_textures.h"

#include <cstdio>
#include <memory>
#include <mutex>
#include <set>

#include "host_call_trace.h"
#include "stack_words.h"

namespace {

struct StandInStream {
  std::FILE* file;
};

// The game owns what it hands out until the process ends, as it does with records a plug-in keeps.
std::mutex gRecordsMutex;
std::set<StandInStream*> gOpenStreams;
std::vector<std::unique_ptr<StandInRaster>> gRasters;
std::vector<std::unique_ptr<StandInTexture>> gTextures;

std::uint32_t OpenStream(const HostCall& call) {
  std::FILE* file = std::fopen(call.text.c_str(), "rb");
  // A file that will not open gives the game a null stream.
  if (!file) return 0;
  auto* stream = new StandInStream{file};
  std::lock_guard<std::mutex> lock(gRecordsMutex);
  gOpenStreams.insert(stream);
  return Word(stream);
}

std::uint32_t CloseStream(const HostCall& call) {
  auto* stream = AsPointer<StandInStream*>(call.arguments[0]);
  std::lock_guard<std::mutex> lock(gRecordsMutex);
  // A null, unknown or already closed stream is not in the set and is left alone; the answer is 0
  // either way.
  if (gOpenStreams.erase(stream) == 0) return 0;
  std::fclose(stream->file);
  delete stream;
  return 0;
}

std::vector<std::uint8_t> ReadRest(std::FILE* file) {
  std::vector<std::uint8_t> bytes;
  std::uint8_t chunk[4096];
  std::size_t count;
  // Reads from the stream's current position to its end: a 10000-byte file arrives as 4096, 4096
  // and 1808 bytes.
  while ((count = std::fread(chunk, 1, sizeof chunk, file)) > 0)
    bytes.insert(bytes.end(), chunk, chunk + count);
  return bytes;
}

// 0 for anything d3dx9 does not recognise as an image file, an empty file included.
std::uint32_t ReadRaster(const HostCall& call) {
  auto* stream = AsPointer<StandInStream*>(call.arguments[0]);
  if (!stream) return 0;
  auto raster = std::make_unique<StandInRaster>();
  // The stream stays open at its end, so a second read from it finds nothing and answers 0.
  raster->file = ReadRest(stream->file);
  if (raster->file.empty()) return 0;
  if (FAILED(D3DXGetImageInfoFromFileInMemory(raster->file.data(), static_cast<UINT>(raster->file.size()),
                                              &raster->info))) {
    // On failure the unique_ptr frees the raster. On success the info keeps the resource type that
    // the device texture loading checks.
    return 0;
  }
  std::lock_guard<std::mutex> lock(gRecordsMutex);
  gRasters.push_back(std::move(raster));
  return Word(gRasters.back().get());
}

std::uint32_t CreateTexture(const HostCall& call) {
  const auto* raster = AsPointer<const StandInRaster*>(call.arguments[0]);
  if (!raster) return 0;
  auto texture = std::make_unique<StandInTexture>();
  // The texture only points at the raster, which must outlive it.
  texture->raster = raster;
  std::lock_guard<std::mutex> lock(gRecordsMutex);
  gTextures.push_back(std::move(texture));
  return Word(gTextures.back().get());
}

}  // namespace

void InstallGameTextureBehaviours() {
  SetHostBehaviour(HostFunction::StreamOpen, OpenStream);
  SetHostBehaviour(HostFunction::StreamClose, CloseStream);
  SetHostBehaviour(HostFunction::ReadRasterFromStream, ReadRaster);
  SetHostBehaviour(HostFunction::TextureCreate, CreateTexture);
}

void ResetGameTextures() {
  std::lock_guard<std::mutex> lock(gRecordsMutex);
  for (StandInStream* stream : gOpenStreams) {
    std::fclose(stream->file);
    delete stream;
  }
  gOpenStreams.clear();
  // Textures go before the rasters they point at, and any handle handed out earlier no longer
  // refers to a live record.
  gTextures.clear();
  gRasters.clear();
}

int OpenGameStreamCount() {
  std::lock_guard<std::mutex> lock(gRecordsMutex);
  return static_cast<int>(gOpenStreams.size());
}
