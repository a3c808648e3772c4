// Command line of the shader assembler.
//   shader_assembler generate SOURCE HEADER {PROGRAM ASSEMBLY CONSTANTS}...
//     assembles each program and writes the C++ source holding them as arrays named <PROGRAM>Code, and
//     the header declaring them with their registers
//   shader_assembler check SOURCE HEADER {PROGRAM ASSEMBLY CONSTANTS}...
//     fails unless SOURCE and HEADER already hold exactly what generate would write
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
    "usage: shader_assembler generate SOURCE HEADER {PROGRAM ASSEMBLY CONSTANTS}...\n"
    "       shader_assembler check SOURCE HEADER {PROGRAM ASSEMBLY CONSTANTS}...\n"
    "       shader_assembler slots ASSEMBLY...\n";

std::string FileName(const std::string& path) {
  return path.substr(path.find_last_of("/\\") + 1);
}

struct GeneratedFile {
  std::string path;
  std::string text;
};

// What generate writes for SOURCE HEADER {PROGRAM ASSEMBLY CONSTANTS}...; empty on bad arguments.
std::vector<GeneratedFile> GeneratedFiles(const std::vector<std::string>& arguments) {
  if (arguments.size() < 5 || (arguments.size() - 2) % 3 != 0) return {};
  std::vector<NamedProgram> programs;
  for (std::size_t i = 2; i < arguments.size(); i += 3) {
    const std::string& assembly = arguments[i + 1];
    const std::string& constants = arguments[i + 2];
    programs.push_back({arguments[i], FileName(assembly) + ", " + FileName(constants),
                        AssembleShader(ReadSourceFile(assembly), ReadSourceFile(constants))});
  }
  const std::string& source = arguments[0];
  const std::string& header = arguments[1];
  return {{source, WriteArraySource(FileName(header), RegenerateCommand, programs)},
          {header, WriteArrayHeader(RegenerateCommand, programs)}};
}

int Generate(const std::vector<std::string>& arguments) {
  const std::vector<GeneratedFile> files = GeneratedFiles(arguments);
  if (files.empty()) {
    std::cerr << Usage;
    return 2;
  }
  for (const GeneratedFile& file : files) {
    std::ofstream output(file.path, std::ios::binary);
    output << file.text;
    if (!output.flush()) {
      std::cerr << file.path << ": cannot write\n";
      return 1;
    }
  }
  return 0;
}

int Check(const std::vector<std::string>& arguments) {
  const std::vector<GeneratedFile> files = GeneratedFiles(arguments);
  if (files.empty()) {
    std::cerr << Usage;
    return 2;
  }
  int result = 0;
  for (const GeneratedFile& file : files) {
    std::ifstream committed(file.path, std::ios::binary);
    const std::string onDisk{std::istreambuf_iterator<char>(committed), std::istreambuf_iterator<char>()};
    if (onDisk == file.text) {
      std::cout << file.path << " is what its sources assemble to\n";
    } else {
      std::cerr << file.path << " differs from a fresh assembly of its sources: run " << RegenerateCommand
                << "\n";
      result = 1;
    }
  }
  return result;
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
