// Assembles one shader program from its assembly and its constant table description.
#pragma once

#include <cstdint>
#include <vector>

#include "constant_table_description.h"
#include "shader_program.h"
#include "source_text.h"

// Parses the assembly and checks it against its shader model's rules. Throws AssemblyError.
ShaderProgram ReadCheckedProgram(const SourceText& assembly);

struct AssembledShader {
  std::vector<std::uint32_t> tokens;  // the program's bytecode with its constant table
  ConstantTableDescription table;     // what the table lists
};

// Throws AssemblyError, located in whichever source holds the fault.
AssembledShader AssembleShader(const SourceText& assembly, const SourceText& constantTable);
