// Wine's constant table reader (d3dx9_31) finds in each program exactly the constants and samplers the
// plug-in's register maps name, with their registers, shapes and defaults; the raw header carries the
// no-preshader flag and the profile.
#include <d3dx9shader.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "bytecode_walk.h"

namespace {

// One row of what D3DXGetShaderConstantTable must report for a named constant: the register set
// and range it occupies and the class, type and shape of its description.
struct ExpectedConstant {
  const char* name;
  D3DXREGISTER_SET registerSet;
  UINT registerIndex;
  UINT registerCount;
  D3DXPARAMETER_CLASS parameterClass;
  D3DXPARAMETER_TYPE parameterType;
  UINT rows;
  UINT columns;
  std::vector<float> defaultValue;  // per register, four floats each; empty when there is none
};

// A program's bytecode, the profile string its table header names and every constant its table
// must hold; the count of constants is checked against the reader's total, so an extra entry
// fails.
struct ExpectedTable {
  const char* program;
  ProgramCode code;
  const char* target;
  std::vector<ExpectedConstant> constants;
};

// The header of the table, as it follows the CTAB tag.
struct ConstantTableHeader {
  // Expected to equal the header's own byte count, 28 for these seven DWORDs.
  DWORD size;
  DWORD creatorOffset;
  DWORD version;
  DWORD constantCount;
  DWORD constantInfoOffset;
  DWORD flags;
  // Counts bytes from the start of the header, not from the CTAB tag.
  DWORD targetOffset;
};

// A static local, built on first call, so &VertexTable() is a stable pointer for the parameterised
// suite; the matrices use three or four registers as their RegisterCount while Rows and Columns
// stay 4 by 4.
const ExpectedTable& VertexTable() {
  static const ExpectedTable table{
      "vertex shader",
      SurfaceVertexProgram(),
      "vs_2_0",
      {
          {"WorldViewProj", D3DXRS_FLOAT4, 0, 4, D3DXPC_MATRIX_COLUMNS, D3DXPT_FLOAT, 4, 4, {}},
          {"WorldIT", D3DXRS_FLOAT4, 4, 3, D3DXPC_MATRIX_COLUMNS, D3DXPT_FLOAT, 4, 4, {}},
          {"World", D3DXRS_FLOAT4, 7, 3, D3DXPC_MATRIX_COLUMNS, D3DXPT_FLOAT, 4, 4, {}},
          {"ViewInv", D3DXRS_FLOAT4, 10, 3, D3DXPC_MATRIX_COLUMNS, D3DXPT_FLOAT, 4, 4, {}},
          {"LightDir", D3DXRS_FLOAT4, 13, 1, D3DXPC_VECTOR, D3DXPT_FLOAT, 1, 3, {1.0f, -1.0f, 1.0f, 0.0f}},
      }};
  return table;
}

// Scalars still take a whole float4 register, so their defaults list four floats with the value
// first; the three samplers have no defaults and take sampler registers 0 to 2.
const ExpectedTable& PixelTable() {
  static const ExpectedTable table{
      "pixel shader",
      SurfacePixelProgram(),
      "ps_2_b",
      {
          {"LightColor1", D3DXRS_FLOAT4, 0, 1, D3DXPC_VECTOR, D3DXPT_FLOAT, 1, 4, {1.0f, 1.0f, 1.0f, 1.0f}},
          {"AmbiColor", D3DXRS_FLOAT4, 1, 1, D3DXPC_VECTOR, D3DXPT_FLOAT, 1, 4, {0.07f, 0.07f, 0.07f, 1.0f}},
          {"SurfColor", D3DXRS_FLOAT4, 2, 1, D3DXPC_VECTOR, D3DXPT_FLOAT, 1, 4, {1.0f, 1.0f, 1.0f, 1.0f}},
          {"surfemissive", D3DXRS_FLOAT4, 3, 1, D3DXPC_VECTOR, D3DXPT_FLOAT, 1, 4, {0.0f, 0.0f, 0.0f, 0.0f}},
          {"SpecExpon", D3DXRS_FLOAT4, 4, 1, D3DXPC_SCALAR, D3DXPT_FLOAT, 1, 1, {30.0f, 0.0f, 0.0f, 0.0f}},
          {"refmul", D3DXRS_FLOAT4, 5, 1, D3DXPC_SCALAR, D3DXPT_FLOAT, 1, 1, {1.0f, 0.0f, 0.0f, 0.0f}},
          {"colorSampler", D3DXRS_SAMPLER, 0, 1, D3DXPC_OBJECT, D3DXPT_SAMPLER2D, 1, 1, {}},
          {"normalSampler", D3DXRS_SAMPLER, 1, 1, D3DXPC_OBJECT, D3DXPT_SAMPLER2D, 1, 1, {}},
          {"envSampler", D3DXRS_SAMPLER, 2, 1, D3DXPC_OBJECT, D3DXPT_SAMPLERCUBE, 1, 1, {}},
      }};
  return table;
}

class ConstantTable : public ::testing::TestWithParam<const ExpectedTable*> {};

TEST_P(ConstantTable, ReaderFindsEveryEntryAndNothingElse) {
  const ExpectedTable& expected = *GetParam();
  ID3DXConstantTable* table = nullptr;
  ASSERT_EQ(D3DXGetShaderConstantTable(expected.code.code, &table), D3D_OK);

  D3DXCONSTANTTABLE_DESC tableDesc{};
  ASSERT_EQ(table->GetDesc(&tableDesc), D3D_OK);
  // The table's version must equal the program's first token, its version token.
  EXPECT_EQ(tableDesc.Version, expected.code.code[0]);
  EXPECT_STRNE(tableDesc.Creator, "");
  EXPECT_EQ(tableDesc.Constants, expected.constants.size());

  for (const ExpectedConstant& constant : expected.constants) {
    SCOPED_TRACE(constant.name);
    const D3DXHANDLE handle = table->GetConstantByName(nullptr, constant.name);
    ASSERT_NE(handle, nullptr);
    D3DXCONSTANT_DESC desc{};
    // A count of one asks for a single description, enough since each constant is expected to have
    // one element.
    UINT count = 1;
    ASSERT_EQ(table->GetConstantDesc(handle, &desc, &count), D3D_OK);
    EXPECT_STREQ(desc.Name, constant.name);
    EXPECT_EQ(desc.RegisterSet, constant.registerSet);
    EXPECT_EQ(desc.RegisterIndex, constant.registerIndex);
    EXPECT_EQ(desc.RegisterCount, constant.registerCount);
    EXPECT_EQ(desc.Class, constant.parameterClass);
    EXPECT_EQ(desc.Type, constant.parameterType);
    EXPECT_EQ(desc.Rows, constant.rows);
    EXPECT_EQ(desc.Columns, constant.columns);
    EXPECT_EQ(desc.Elements, 1u);
    // Defaults are compared exactly as floats over four values per register, so a value such as
    // 0.07 must match the stored float bit for bit.
    if (constant.defaultValue.empty()) {
      EXPECT_EQ(desc.DefaultValue, nullptr);
    } else {
      ASSERT_NE(desc.DefaultValue, nullptr);
      std::vector<float> defaultValue(constant.defaultValue.size());
      std::memcpy(defaultValue.data(), desc.DefaultValue, defaultValue.size() * sizeof(float));
      EXPECT_EQ(defaultValue, constant.defaultValue);
    }
  }
  table->Release();
}

TEST_P(ConstantTable, HeaderFollowsTheVersionWithNoPreshaderFlagAndTarget) {
  const ExpectedTable& expected = *GetParam();
  const std::vector<DWORD> comment = FirstComment(expected.code);
  // At least nine DWORDs: the tag, the seven-DWORD header and one more, where the target string
  // can lie.
  ASSERT_GT(comment.size(), 1 + sizeof(ConstantTableHeader) / sizeof(DWORD));
  EXPECT_EQ(comment[0], MAKEFOURCC('C', 'T', 'A', 'B'));
  ConstantTableHeader header{};
  std::memcpy(&header, &comment[1], sizeof header);
  EXPECT_EQ(header.size, sizeof(ConstantTableHeader));
  EXPECT_EQ(header.version, expected.code.code[0]);
  // The flags field must be exactly the no-preshader flag, with no other bit set.
  EXPECT_EQ(header.flags, static_cast<DWORD>(D3DXSHADER_NO_PRESHADER));
  const auto* table = reinterpret_cast<const char*>(&comment[1]);
  const std::size_t tableBytes = (comment.size() - 1) * sizeof(DWORD);
  // Keeps the offset inside the comment's bytes before the target string is read from there.
  ASSERT_LT(header.targetOffset, tableBytes);
  EXPECT_EQ(std::string(table + header.targetOffset), expected.target);
}

INSTANTIATE_TEST_SUITE_P(SurfaceShaders, ConstantTable, ::testing::Values(&VertexTable(), &PixelTable()),
                         [](const auto& parameter) {
                           // Test names take the profile's first two letters, vs or ps.
                           return std::string(parameter.param->target).substr(0, 2);
                         });

}  // namespace
