// The plug-in's own inverse and transpose against Wine's d3dx9_31, element by element, on the matrices a
// view transform may be: where d3dx9_31.dll is missing, the plug-in must upload what it would have.
#include <gtest/gtest.h>

#include <d3dx9math.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "builtin_matrix_math.h"
#include "view_matrices.h"

namespace {

// Distinct from anything an inverse yields, so a routine that writes its output shows it.
D3DMATRIX Sentinel() {
  D3DMATRIX sentinel;
  for (int i = 0; i < 16; ++i) sentinel.m[i / 4][i % 4] = 1000.0f + static_cast<float>(i);
  return sentinel;
}

bool SameBits(const D3DMATRIX& left, const D3DMATRIX& right) {
  return std::memcmp(&left, &right, sizeof left) == 0;
}

float UnitInTheLastPlace(float value) {
  return std::nextafter(std::fabs(value), INFINITY) - std::fabs(value);
}

class BuiltInMatrixMathTest : public testing::TestWithParam<ViewMatrixCase> {};

TEST_P(BuiltInMatrixMathTest, InverseIsWhatD3dx9Gives) {
  const ViewMatrixCase& viewCase = GetParam();
  D3DXMATRIX theirs(Sentinel());
  D3DMATRIX ours = Sentinel();
  const D3DXMATRIX in(viewCase.matrix);
  const bool theyInverted = D3DXMatrixInverse(&theirs, nullptr, &in) != nullptr;
  const D3DMATRIX* result = BuiltInMatrixInverse(&ours, nullptr, &viewCase.matrix);

  if (IsSingular(viewCase)) {
    // d3dx9 returns null and leaves the output as it was; so must ours.
    EXPECT_FALSE(theyInverted);
    EXPECT_TRUE(SameBits(theirs, Sentinel())) << "d3dx9_31 wrote into the output of a singular matrix";
    EXPECT_EQ(result, nullptr);
    EXPECT_TRUE(SameBits(ours, Sentinel())) << "a singular matrix changed the output";
    return;
  }
  ASSERT_TRUE(theyInverted);
  EXPECT_EQ(result, &ours);
  for (int r = 0; r < 4; ++r) {
    float rowLargest = 0;
    for (int c = 0; c < 4; ++c) rowLargest = std::max(rowLargest, std::fabs(theirs.m[r][c]));
    const float tolerance = viewCase.rowUlps * UnitInTheLastPlace(rowLargest);
    for (int c = 0; c < 4; ++c) {
      EXPECT_NEAR(ours.m[r][c], theirs.m[r][c], tolerance) << "element [" << r << "][" << c << "]";
    }
  }
}

TEST_P(BuiltInMatrixMathTest, TransposeIsWhatD3dx9GivesBitForBit) {
  const D3DXMATRIX in(GetParam().matrix);
  D3DXMATRIX theirs;
  D3DMATRIX ours;
  D3DXMatrixTranspose(&theirs, &in);
  EXPECT_EQ(BuiltInMatrixTranspose(&ours, &GetParam().matrix), &ours);
  EXPECT_TRUE(SameBits(ours, theirs));
}

INSTANTIATE_TEST_SUITE_P(ViewMatrices, BuiltInMatrixMathTest, testing::ValuesIn(ViewMatrixCases()),
                         [](const testing::TestParamInfo<ViewMatrixCase>& test) { return test.param.name; });

// The output may be the input itself, as d3dx9 allows.
TEST(BuiltInMatrixMathInPlaceTest, InverseAndTransposeMayOverwriteTheirInput) {
  const D3DMATRIX camera = ViewMatrix("CameraNearTheOrigin");
  D3DMATRIX separate;
  BuiltInMatrixInverse(&separate, nullptr, &camera);
  D3DMATRIX inPlace = camera;
  BuiltInMatrixInverse(&inPlace, nullptr, &inPlace);
  EXPECT_TRUE(SameBits(inPlace, separate));
  BuiltInMatrixTranspose(&separate, &camera);
  inPlace = camera;
  BuiltInMatrixTranspose(&inPlace, &inPlace);
  EXPECT_TRUE(SameBits(inPlace, separate));
}

}  // namespace
