/*
 * Turns an assembly source and a constant table source into bytecode. The program is parsed and
 * checked first, because its shader model guides how the table is parsed; the table is then
 * checked against the program before both reach the writer.
 */
#include "shader_assembler.h"

#include <utility>

#include "assembly_parser.h"
#include "bytecode_writer.h"
#include "constant_table_block.h"
#include "constant_table_description.h"
#include "program_rules.h"

ShaderProgram ReadCheckedProgram(const SourceText& assembly) {
  ShaderProgram program = ParseAssembly(assembly);
  CheckProgramRules(program, assembly.path);
  return program;
}

AssembledShader AssembleShader(const SourceText& assembly, const SourceText& constantTable) {
  const ShaderProgram program = ReadCheckedProgram(assembly);
  ConstantTableDescription table = ParseConstantTableDescription(constantTable, *program.model);
  CheckConstantTableAgainstProgram(table, program, constantTable.path);
  // A braced list evaluates left to right, so the bytecode is written from the table before the
  // table is moved into the result.
  return {WriteBytecode(program, BuildConstantTableComment(table, program.model->versionToken)),
          std::move(table)};
}
