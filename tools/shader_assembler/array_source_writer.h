// Writes the C++ source that holds assembled programs as constant DWORD arrays, with their sizes in bytes,
// and the header that declares them with the registers their constant tables list, so that the plug-in
// and its tests name every register instead of spelling its number.
#pragma once

#include <string>
#include <vector>

#include "shader_assembler.h"

struct NamedProgram {
  std::string name;         // the array is <name>Code, its registers are in namespace <name>Registers
  std::string sourceNames;  // the assembly and constant table it came from, for the reader
  AssembledShader shader;
};

std::string WriteArraySource(const std::string& headerFileName, const std::string& regenerateCommand,
                             const std::vector<NamedProgram>& programs);

std::string WriteArrayHeader(const std::string& regenerateCommand, const std::vector<NamedProgram>& programs);
