// Writes the default textures into a folder, or checks that the folder already holds them:
//   texture_generator FOLDER
//   texture_generator --check FOLDER
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "default_texture_files.h"

namespace {

using TextureFile = std::vector<std::uint8_t> (*)();

struct GeneratedFile {
  const char* fileName;
  TextureFile generate;
};

// Pairs each output name with the function that produces its bytes. Both writing and checking walk
// this list, so a new texture needs only an entry here.
const GeneratedFile GeneratedFiles[] = {{NormalMapFileName, NormalMapFile}, {CubeMapFileName, CubeMapFile}};

bool WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream file(path, std::ios::binary);
  file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  file.close();
  // The stream is tested after close, so a failure while flushing the buffered bytes also counts
  // as a failure.
  if (!file) {
    std::fprintf(stderr, "texture_generator: cannot write %s\n", path.c_str());
  }
  return static_cast<bool>(file);
}

bool HoldsExactly(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::ifstream file(path, std::ios::binary);
  // A missing file yields no bytes, so it is reported as differing unless the expected content is
  // empty.
  const std::vector<std::uint8_t> onDisk{std::istreambuf_iterator<char>(file),
                                         std::istreambuf_iterator<char>()};
  if (onDisk == bytes) return true;
  std::fprintf(stderr, "%s differs from a fresh generation: run make textures\n", path.c_str());
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  const bool checking = argc == 3 && std::strcmp(argv[1], "--check") == 0;
  if (argc != 2 && !checking) {
    std::fprintf(stderr, "usage: texture_generator [--check] FOLDER\n");
    return 2;
  }
  const std::string folder = argv[argc - 1];
  bool good = true;
  for (const GeneratedFile& file : GeneratedFiles) {
    const std::string path = folder + "/" + file.fileName;
    // Putting good on the right of && means later files are still handled after a failure, so
    // every problem gets reported.
    good = (checking ? HoldsExactly(path, file.generate()) : WriteFile(path, file.generate())) && good;
  }
  if (checking && good) std::printf("%s holds the textures the generator writes\n", folder.c_str());
  return good ? 0 : 1;
}
