#include "cube_face_direction.h"

// Direct3D picks the face by the direction's largest component and reads the image at
// s = sc / |ma|, t = tc / |ma| with, per face, (sc, tc, ma): +X (-z, -y, x), -X (z, -y, x),
// +Y (x, z, y), -Y (x, -z, y), +Z (x, -y, z), -Z (-x, -y, z).
Vector3 CubeFaceDirection(CubeFace face, double s, double t) {
  switch (face) {
    case CubeFace::PositiveX:
      return {1.0, -t, -s};
    case CubeFace::NegativeX:
      return {-1.0, -t, s};
    case CubeFace::PositiveY:
      return {s, 1.0, t};
    case CubeFace::NegativeY:
      return {s, -1.0, -t};
    case CubeFace::PositiveZ:
      return {s, -t, 1.0};
    case CubeFace::NegativeZ:
    default:
      return {-s, -t, -1.0};
  }
}
