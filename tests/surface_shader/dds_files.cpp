#include "dds_files.h"

#include <array>

#include "dds_file.h"

namespace {

constexpr int Size = 4;

// Texels of a distinct pattern per image.
ArgbImage Pattern(int image) {
  ArgbImage pattern{Size, {}};
  for (int i = 0; i < Size * Size; ++i) {
    const auto level = static_cast<std::uint8_t>(7 * (image * Size * Size + i));
    pattern.texels.push_back(PackTexel(0xFF, level, static_cast<std::uint8_t>(255 - level), 0x80));
  }
  return pattern;
}

std::string AsText(const std::vector<std::uint8_t>& bytes) {
  return {bytes.begin(), bytes.end()};
}

}  // namespace

std::string Dds2DFile() {
  return AsText(TextureDdsFile({Pattern(0)}));
}

std::string DdsCubeFile() {
  return AsText(CubeMapDdsFile({Pattern(0), Pattern(1), Pattern(2), Pattern(3), Pattern(4), Pattern(5)}));
}
