// Command line of the shader assembler.
//   shader_assembler generate OUTPUT HEADER {ARRAY ASSEMBLY CONSTANTS}...
//     assembles each program and writes the C++ source holding them as arrays named ARRAY
//   shader_assembler check OUTPUT HEADER {ARRAY ASSEMBLY CONSTANTS}...
//     fails unless OUTPUT already holds exactly what generate would write
//   shader_assembler slots ASSEMBLY...
//     prints the instruction slots of each program, arithmetic and texture
#include <cstdio>
#include <exception>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "array_source_writer.h"
#include "shader_assembler.h"
#include "slot_count.h"

namespace {

const char* const RegenerateCommand = "make shaders";

const char* const Usage =
    "usage: shader_assembler generate OUTPUT HEADER {ARRAY ASSEMBLY CONSTANTS}...\n"
    "       shader_assembler check OUTPUT HEADER {ARRAY ASSEMBLY CONSTANTS}...\n"
    "       shader_assembler slots ASSEMBLY...\n";

std::string FileName(const std::string& path) {
  return path.substr(path.find_last_of("/\\") + 1);
}

// The source text generate writes for OUTPUT HEADER {ARRAY ASSEMBLY CONSTANTS}...; false on bad arguments.
bool ArraySourceOf(const std::vector<std::string>& arguments, std::string& source) {
  if (arguments.size() < 5 || (arguments.size() - 2) % 3 != 0) return false;
  std::vector<NamedBytecode> programs;
  for (std::size_t i = 2; i < arguments.size(); i += 3) {
    const std::string& assembly = arguments[i + 1];
    const std::string& constants = arguments[i + 2];
    programs.push_back({arguments[i], FileName(assembly) + ", " + FileName(constants),
                        AssembleShader(ReadSourceFile(assembly), ReadSourceFile(constants))});
  }
  source = WriteArraySource(arguments[1], RegenerateCommand, programs);
  return true;
}

int Generate(const std::vector<std::string>& arguments) {
  std::string source;
  if (!ArraySourceOf(arguments, source)) {
    std::cerr << Usage;
    return 2;
  }
  std::ofstream output(arguments[0], std::ios::binary);
  output << source;
  if (!output.flush()) {
    std::cerr << arguments[0] << ": cannot write\n";
    return 1;
  }
  return 0;
}

int Check(const std::vector<std::string>& arguments) {
  std::string source;
  if (!ArraySourceOf(arguments, source)) {
    std::cerr << Usage;
    return 2;
  }
  std::ifstream committed(arguments[0], std::ios::binary);
  const std::string onDisk{std::istreambuf_iterator<char>(committed), std::istreambuf_iterator<char>()};
  if (onDisk != source) {
    std::cerr << arguments[0] << " differs from a fresh assembly of its sources: run " << RegenerateCommand
              << "\n";
    return 1;
  }
  std::cout << arguments[0] << " is what its sources assemble to\n";
  return 0;
}

int PrintSlots(const std::vector<std::string>& arguments) {
  if (arguments.empty()) {
    std::cerr << Usage;
    return 2;
  }
  for (const std::string& path : arguments) {
    const ShaderProgram program = ReadCheckedProgram(ReadSourceFile(path));
    const SlotCount slots = CountInstructionSlots(program);
    std::printf("%s (%s): %d instruction slots, %d arithmetic, %d texture\n", FileName(path).c_str(),
                program.model->versionName, slots.arithmetic + slots.texture, slots.arithmetic,
                slots.texture);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  try {
    const std::string command = arguments.empty() ? "" : arguments[0];
    const std::vector<std::string> rest(arguments.begin() + (arguments.empty() ? 0 : 1), arguments.end());
    if (command == "generate") return Generate(rest);
    if (command == "check") return Check(rest);
    if (command == "slots") return PrintSlots(rest);
    std::cerr << Usage;
    return 2;
  } catch (const std::exception& error) {
    std::cerr << error.what() << "\n";
    return 1;
  }
}
