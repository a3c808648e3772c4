#include "view_matrices.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

struct Vector {
  float x, y, z;
};

Vector Minus(Vector a, Vector b) {
  return {a.x - b.x, a.y - b.y, a.z - b.z};
}

Vector Cross(Vector a, Vector b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

float Dot(Vector a, Vector b) {
  return a.x * b.x + a.y * b.y + a.z * b.z;
}

Vector Normalised(Vector v) {
  const float length = std::sqrt(Dot(v, v));
  return {v.x / length, v.y / length, v.z / length};
}

// A left-handed camera at `eye` looking at `target`, y up, as Direct3D games build their view: the axes
// in its columns, the eye's position in those axes, negated, in row 3.
D3DMATRIX CameraView(Vector eye, Vector target) {
  const Vector forward = Normalised(Minus(target, eye));
  const Vector right = Normalised(Cross({0, 1, 0}, forward));
  const Vector up = Cross(forward, right);
  return {{{right.x, up.x, forward.x, 0, right.y, up.y, forward.y, 0, right.z, up.z, forward.z, 0,
            -Dot(right, eye), -Dot(up, eye), -Dot(forward, eye), 1}}};
}

D3DMATRIX RotationAboutY(float angle) {
  const float c = std::cos(angle), s = std::sin(angle);
  return {{{c, 0, -s, 0, 0, 1, 0, 0, s, 0, c, 0, 0, 0, 0, 1}}};
}

// Turned about x, then about z, as a tumbling object is.
D3DMATRIX TumbleXZ(float aboutX, float aboutZ) {
  const float cx = std::cos(aboutX), sx = std::sin(aboutX);
  const float cz = std::cos(aboutZ), sz = std::sin(aboutZ);
  return {{{cz, sz, 0, 0, -cx * sz, cx * cz, sx, 0, sx * sz, -sx * cz, cx, 0, 0, 0, 0, 1}}};
}

// Where two correct inverses agree to a few units in the last place, as for every well-conditioned
// matrix: each element is a short sum of products rounded in single precision, which errs by a few
// units of its largest term, and the terms of a row of these inverses are the size of the row's largest
// element (an element that cancels to nearly zero is matched to that, not to its own last place).
constexpr float FewUlps = 4;

}  // namespace

const std::vector<ViewMatrixCase>& ViewMatrixCases() {
  static const std::vector<ViewMatrixCase> cases = {
      {"Identity", {{{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}}}, FewUlps},
      {"RotationAboutY", RotationAboutY(1.1f), FewUlps},
      {"RotationAboutXThenZ", TumbleXZ(0.3f, -2.5f), FewUlps},
      {"CameraNearTheOrigin", CameraView({12.5f, 4, -30}, {0, 1, 0}), FewUlps},
      {"CameraFarOut", CameraView({1534.25f, 82.5f, -2211.75f}, {1490, 75, -2180}), FewUlps},
      {"CameraLookingStraightDown", CameraView({-300, 250, 40}, {-300.5f, 0, 40.25f}), FewUlps},
      {"NonUniformScaleTurnedAndMoved",
       {{{2 * 0.8f, 2 * 0.6f, 0, 0, 0.5f * -0.6f, 0.5f * 0.8f, 0, 0, 0, 0, 7, 0, 40, -12, 3, 1}}},
       FewUlps},
      // Rows 0 and 1 nearly parallel (determinant 1e-3, elements of the inverse up to 8000): rounding
      // errors grow by the condition number, 2.3e5 here, so two inverses agree only to about that many
      // units of a row's largest element, some 3% of it.
      {"NearlySingular", {{{1, 2, 3, 0, 2, 4.001f, 6, 0, 0, 1, 1, 0, 5, 6, 7, 1}}}, 2.3e5f},
      // A view the game never set.
      {"AllZeros", {}, 0},
      {"FlattenedToAPlane", {{{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 3, 4, 5, 1}}}, 0},
      {"TwoEqualRows", {{{1, 2, 3, 4, 5, 6, 7, 8, 1, 2, 3, 4, 9, 10, 11, 12}}}, 0},
  };
  return cases;
}

bool IsSingular(const ViewMatrixCase& viewCase) {
  return viewCase.rowUlps == 0;
}

void PrintTo(const ViewMatrixCase& viewCase, std::ostream* out) {
  *out << viewCase.name;
}

const D3DMATRIX& ViewMatrix(const char* name) {
  for (const ViewMatrixCase& viewCase : ViewMatrixCases()) {
    if (std::strcmp(viewCase.name, name) == 0) return viewCase.matrix;
  }
  std::abort();  // a test asked for a case the table does not have
}
