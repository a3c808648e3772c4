// Vertex shader constants c0 to c13 as one object's render callback uploads them, against the matrices
// the game answers with, worked out in the test.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "matrix_routines_in_use.h"
#include "stack_words.h"
#include "surface_shader_code.h"
#include "transform_constants_fixture.h"
#include "view_matrices.h"

namespace {

const D3DMATRIX Identity = MatrixOf({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});

TEST_F(TransformConstantsTest, IdentityWorldAndViewGiveIdentityRows) {
  GameDevice().view = Identity;
  const float light[3] = {0, 0, 1};
  const std::vector<Upload> uploads = Uploads(RenderObject(Identity, light));
  ASSERT_EQ(uploads.size(), 5u);
  const std::vector<float> rows = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0};
  EXPECT_EQ(uploads[2].values, rows);
  EXPECT_EQ(uploads[3].values, rows);
}

TEST_F(TransformConstantsTest, UploadsTheGameMatricesWorldColumnsAndInverseView) {
  // A general camera: turned, tilted, scaled and moved.
  const float c = std::cos(0.3f), s = std::sin(0.3f);
  GameDevice().view = MatrixOf({c, s * s, -s * c, 0, 0, 2 * c, 2 * s, 0, s, -s * c, c * c, 0, 4, -7, 12, 1});
  // The world's fourth column holds values that must not appear anywhere.
  const D3DMATRIX world = MatrixOf({1, 2, 3, 901, 4, 5, 6, 902, 7, 8, 9, 903, 10, 11, 12, 904});
  const float light[3] = {0.5f, -0.25f, 2};
  const std::vector<HostCall> calls = RenderObject(world, light);

  const float firstLightDir[4] = {0, 0, 0, 0};  // nothing stored before the first object
  const std::vector<HostCall> expected =
      ComparableTrace(ExpectedTransformCalls(&frame_.world, scene_, firstLightDir));
  ASSERT_EQ(calls.size(), expected.size());
  // Everything but the inverse view is exact: the game's own matrices and the world's columns.
  for (std::size_t i = 0; i < calls.size(); ++i) {
    if (i == 8) continue;
    EXPECT_EQ(calls[i], expected[i]) << "call " << i;
  }
  EXPECT_THAT(Uploads(calls)[2].values, testing::ElementsAre(1, 4, 7, 10, 2, 5, 8, 11, 3, 6, 9, 12));

  // c10 to c12: the inverse view's columns, its eye position in w, within single-precision rounding.
  const std::vector<Upload> uploads = Uploads(calls);
  ASSERT_EQ(uploads.size(), 5u);
  EXPECT_EQ(uploads[3].firstRegister, Word(SurfaceVertexShaderRegisters::ViewInv.first));
  EXPECT_EQ(uploads[3].count, Word(SurfaceVertexShaderRegisters::ViewInv.count));
  const std::vector<Upload> wanted = Uploads({expected[8]});
  ASSERT_EQ(uploads[3].values.size(), 12u);
  for (std::size_t i = 0; i < 12; ++i) {
    EXPECT_NEAR(uploads[3].values[i], wanted[0].values[i], 1e-5f * (1 + std::fabs(wanted[0].values[i])))
        << "component " << i;
  }
}

TEST_F(TransformConstantsTest, LightDirectionIsTheOneStoredByThePreviousObject) {
  GameDevice().view = Identity;
  const float firstLight[3] = {1, 2, 3};
  const float secondLight[3] = {-4, 5, -6};
  const std::vector<Upload> first = Uploads(RenderObject(Identity, firstLight));
  const std::vector<Upload> second = Uploads(RenderObject(Identity, secondLight));
  ASSERT_EQ(first.size(), 5u);
  ASSERT_EQ(second.size(), 5u);
  EXPECT_EQ(first[4].firstRegister, Word(SurfaceVertexShaderRegisters::LightDir.first));
  EXPECT_THAT(first[4].values, testing::ElementsAre(0, 0, 0, 0));
  EXPECT_THAT(second[4].values, testing::ElementsAre(-1, -2, -3, 80));
}

// c10 to c12 for every kind of view, bit for bit what the routines in use give: d3dx9_31's where the
// machine has it, the plug-in's own where not. A singular view has no inverse; the routines leave their
// output as it was, and the plug-in uploads zeros, never what its stack held.
class ViewInverseTest : public TransformConstantsTest, public testing::WithParamInterface<ViewMatrixCase> {};

TEST_P(ViewInverseTest, UploadsTheInverseOfTheRoutinesInUse) {
  const float light[3] = {0, 0, 1};
  GameDevice().view = GetParam().matrix;
  const std::vector<Upload> uploads = Uploads(RenderObject(Identity, light));
  ASSERT_EQ(uploads.size(), 5u);
  ASSERT_EQ(uploads[3].values.size(), 12u);
  D3DMATRIX inverse{};
  InverseInUse(&inverse, &GetParam().matrix);
  std::vector<float> columns;
  for (int column = 0; column < 3; ++column) {
    for (int row = 0; row < 4; ++row) columns.push_back(inverse.m[row][column]);
  }
  EXPECT_EQ(uploads[3].values, columns);
  if (IsSingular(GetParam())) {
    EXPECT_EQ(uploads[3].values, std::vector<float>(12, 0.0f));
  }
}

INSTANTIATE_TEST_SUITE_P(ViewMatrices, ViewInverseTest, testing::ValuesIn(ViewMatrixCases()),
                         [](const testing::TestParamInfo<ViewMatrixCase>& test) { return test.param.name; });

}  // namespace
