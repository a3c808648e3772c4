#include "builtin_matrix_math.h"

// The inverse is the adjugate over the determinant, in single precision. Each cofactor is a 3x3
// determinant; all of them are built from the twelve 2x2 determinants of rows 0-1 and of rows 2-3 (the
// Laplace expansion by complementary minors), so no product is formed twice.
D3DMATRIX* WINAPI BuiltInMatrixInverse(D3DMATRIX* out, float*, const D3DMATRIX* in) {
  const float(&m)[4][4] = in->m;
  // Rows 0 and 1, over the column pairs 01, 02, 03, 12, 13, 23.
  const float top01 = m[0][0] * m[1][1] - m[0][1] * m[1][0];
  const float top02 = m[0][0] * m[1][2] - m[0][2] * m[1][0];
  const float top03 = m[0][0] * m[1][3] - m[0][3] * m[1][0];
  const float top12 = m[0][1] * m[1][2] - m[0][2] * m[1][1];
  const float top13 = m[0][1] * m[1][3] - m[0][3] * m[1][1];
  const float top23 = m[0][2] * m[1][3] - m[0][3] * m[1][2];
  // Rows 2 and 3, over the same pairs.
  const float bottom01 = m[2][0] * m[3][1] - m[2][1] * m[3][0];
  const float bottom02 = m[2][0] * m[3][2] - m[2][2] * m[3][0];
  const float bottom03 = m[2][0] * m[3][3] - m[2][3] * m[3][0];
  const float bottom12 = m[2][1] * m[3][2] - m[2][2] * m[3][1];
  const float bottom13 = m[2][1] * m[3][3] - m[2][3] * m[3][1];
  const float bottom23 = m[2][2] * m[3][3] - m[2][3] * m[3][2];

  const float determinant = top01 * bottom23 - top02 * bottom13 + top03 * bottom12 + top12 * bottom03 -
                            top13 * bottom02 + top23 * bottom01;
  if (determinant == 0.0f) return nullptr;
  const float scale = 1.0f / determinant;

  // Element [r][c] of the inverse is the cofactor of m[c][r] over the determinant.
  const float inverse[4][4] = {
      {(m[1][1] * bottom23 - m[1][2] * bottom13 + m[1][3] * bottom12) * scale,
       (-m[0][1] * bottom23 + m[0][2] * bottom13 - m[0][3] * bottom12) * scale,
       (m[3][1] * top23 - m[3][2] * top13 + m[3][3] * top12) * scale,
       (-m[2][1] * top23 + m[2][2] * top13 - m[2][3] * top12) * scale},
      {(-m[1][0] * bottom23 + m[1][2] * bottom03 - m[1][3] * bottom02) * scale,
       (m[0][0] * bottom23 - m[0][2] * bottom03 + m[0][3] * bottom02) * scale,
       (-m[3][0] * top23 + m[3][2] * top03 - m[3][3] * top02) * scale,
       (m[2][0] * top23 - m[2][2] * top03 + m[2][3] * top02) * scale},
      {(m[1][0] * bottom13 - m[1][1] * bottom03 + m[1][3] * bottom01) * scale,
       (-m[0][0] * bottom13 + m[0][1] * bottom03 - m[0][3] * bottom01) * scale,
       (m[3][0] * top13 - m[3][1] * top03 + m[3][3] * top01) * scale,
       (-m[2][0] * top13 + m[2][1] * top03 - m[2][3] * top01) * scale},
      {(-m[1][0] * bottom12 + m[1][1] * bottom02 - m[1][2] * bottom01) * scale,
       (m[0][0] * bottom12 - m[0][1] * bottom02 + m[0][2] * bottom01) * scale,
       (-m[3][0] * top12 + m[3][1] * top02 - m[3][2] * top01) * scale,
       (m[2][0] * top12 - m[2][1] * top02 + m[2][2] * top01) * scale},
  };
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) out->m[r][c] = inverse[r][c];
  }
  return out;
}

D3DMATRIX* WINAPI BuiltInMatrixTranspose(D3DMATRIX* out, const D3DMATRIX* in) {
  const D3DMATRIX source = *in;
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) out->m[r][c] = source.m[c][r];
  }
  return out;
}
