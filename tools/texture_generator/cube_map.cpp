/*
 * Renders the six sky cube map faces by sampling the sky environment toward each texel's centre,
 * with full alpha, and returns them in CubeFace order.
 */
#include "cube_map.h"

#include "cube_face_direction.h"
#include "sky_environment.h"

namespace {

// Each texel shows the environment at its centre.
ArgbImage Face(CubeFace face) {
  ArgbImage image;
  image.size = CubeMapFaceSize;
  image.texels.reserve(CubeMapFaceSize * CubeMapFaceSize);
  // Maps a texel index to its centre's face coordinate; with a face size of 4, i = 0 gives -0.75
  // and i = 3 gives 0.75.
  const auto centre = [](int i) { return (2.0 * i + 1.0) / CubeMapFaceSize - 1.0; };
  for (int y = 0; y < CubeMapFaceSize; ++y) {
    for (int x = 0; x < CubeMapFaceSize; ++x) {
      const Colour colour = SkyEnvironment(CubeFaceDirection(face, centre(x), centre(y)));
      image.texels.push_back(
          PackTexel(0xFF, ChannelLevel(colour.red), ChannelLevel(colour.green), ChannelLevel(colour.blue)));
    }
  }
  return image;
}

}  // namespace

std::array<ArgbImage, 6> CubeMapFaces() {
  return {Face(CubeFace::PositiveX), Face(CubeFace::NegativeX), Face(CubeFace::PositiveY),
          Face(CubeFace::NegativeY), Face(CubeFace::PositiveZ), Face(CubeFace::NegativeZ)};
}
