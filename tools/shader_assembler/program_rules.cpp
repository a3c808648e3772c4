/*
 * Checks a parsed shader program against its shader model and throws AssemblyError at the first
 * broken rule, with the file path and the offending line. CheckProgramRules first gathers the
 * declared registers and refuses one declared twice, then refuses a constant register defined
 * twice by def. It then runs InstructionCheck over the instructions in order. Because every check
 * throws, only the first fault in the file is ever reported.
 */
#include "program_rules.h"

#include <algorithm>
#include <set>
#include <utility>

#include "assembly_error.h"

namespace {

using RegisterKey = std::pair<d3d::RegisterType, std::uint32_t>;

// Write mask of x, y and z, against FullWriteMask 0xF; nrm accepts only these two masks.
constexpr std::uint32_t MaskXyz = 0x7;

// Keying on type and index keeps t0 and v0 apart even though both have index 0.
RegisterKey KeyOf(Register reg) {
  return {reg.type, reg.index};
}

// Without arbitrary swizzles a pixel shader may only replicate one component or rotate the first three.
bool IsSwizzleWithoutArbitrary(const std::array<std::uint32_t, 4>& swizzle) {
  // Besides identity and the four replicates, the table allows yzx and zxy with w kept, plus wzyx.
  // The test's t0.xzyw is {0, 2, 1, 3}, which is not in the table.
  const std::array<std::uint32_t, 4> allowed[] = {
      {0, 1, 2, 3}, {0, 0, 0, 0}, {1, 1, 1, 1}, {2, 2, 2, 2},
      {3, 3, 3, 3}, {1, 2, 0, 3}, {2, 0, 1, 3}, {3, 2, 1, 0},
  };
  return std::find(std::begin(allowed), std::end(allowed), swizzle) != std::end(allowed);
}

bool IsReplicateSwizzle(const std::array<std::uint32_t, 4>& swizzle) {
  // True when all four components pick the same one, as .y gives {1, 1, 1, 1}.
  return std::all_of(swizzle.begin(), swizzle.end(), [&](std::uint32_t c) { return c == swizzle[0]; });
}

// The members are references, so the struct must not outlive the CheckProgramRules call that
// builds it for one instruction.
struct InstructionCheck {
  const ShaderProgram& program;
  const std::set<RegisterKey>& declared;
  const Instruction& instruction;
  const std::string& path;

  [[noreturn]] void Fail(const std::string& problem) const {
    throw AssemblyError(path, instruction.line, problem);
  }

  std::string Name(Register reg) const { return RegisterName(*program.model, reg); }

  std::string Mnemonic() const { return instruction.info->mnemonic; }

  // A pixel-shader-only instruction is refused under a vertex model, and vertex instructions may
  // carry neither saturate nor partial precision.
  void CheckModel() const {
    const ShaderModel& model = *program.model;
    if (instruction.info->pixelShaderOnly && !model.pixelShader) {
      Fail(Mnemonic() + " is not a " + model.versionName + " instruction");
    }
    const DestinationOperand& destination = instruction.destination;
    if (!model.pixelShader && (destination.saturate || destination.partialPrecision)) {
      Fail(std::string(model.versionName) + " instructions take no modifiers");
    }
  }

  void CheckDestination() const {
    const DestinationOperand& destination = instruction.destination;
    if (!RegisterFileOf(*program.model, destination.reg.type).writable) {
      Fail(Mnemonic() + " cannot write " + Name(destination.reg));
    }
    const bool fullMask = destination.writeMask == d3d::FullWriteMask;
    // A colour output takes only mov with a full write mask.
    if (destination.reg.type == d3d::RegisterType::ColourOut &&
        (instruction.info->opcode != d3d::Opcode::Mov || !fullMask)) {
      Fail(Name(destination.reg) + " is written by mov with all four components only");
    }
    if (instruction.info->opcode == d3d::Opcode::Texld &&
        (destination.reg.type != d3d::RegisterType::Temp || !fullMask)) {
      Fail("texld writes all four components of a temporary register");
    }
    // The mask must be exactly .xyz or .xyzw; .xy, which is 0x3, fails.
    if (instruction.info->opcode == d3d::Opcode::Nrm && destination.writeMask != MaskXyz && !fullMask) {
      Fail("nrm writes .xyz or all four components");
    }
  }

  void CheckSource(const SourceOperand& source, std::size_t position) const {
    const RegisterFile& file = RegisterFileOf(*program.model, source.reg.type);
    // Operand 1 of texld must be a sampler and no other operand may be one. Positions are reported
    // plus 2 because the destination counts as operand 1.
    const bool samplerOperand = instruction.info->opcode == d3d::Opcode::Texld && position == 1;
    if (!file.readable || samplerOperand != (source.reg.type == d3d::RegisterType::Sampler)) {
      Fail(Mnemonic() + " cannot read " + Name(source.reg) + " as operand " + std::to_string(position + 2));
    }
    // The test's "mov oPos, v0" with no dcl fails here.
    if (file.declared && declared.count(KeyOf(source.reg)) == 0) {
      Fail(Name(source.reg) + " is read but not declared");
    }
    if (!program.model->arbitrarySwizzle && !IsSwizzleWithoutArbitrary(source.swizzle)) {
      Fail("swizzle of " + Name(source.reg) + " needs arbitrary swizzles, which " +
           program.model->constantTableTarget + " lacks");
    }
    if (instruction.info->scalarSources && !IsReplicateSwizzle(source.swizzle)) {
      Fail(Mnemonic() + " reads one component: give " + Name(source.reg) + " a single-letter swizzle");
    }
  }

  void CheckTextureCoordinate() const {
    const SourceOperand& coordinate = instruction.sources[0];
    // Plain means no negation and the identity swizzle.
    const bool plain = !coordinate.negate && coordinate.swizzle == std::array<std::uint32_t, 4>{0, 1, 2, 3};
    if (coordinate.reg.type != d3d::RegisterType::Temp && coordinate.reg.type != d3d::RegisterType::Texture) {
      Fail("texld takes its coordinate from a texture coordinate or temporary register");
    }
    if (!plain) {
      Fail("texld takes its coordinate without swizzle or modifier");
    }
  }

  // Each register file counts distinct indices read, so add r0, t3, t3 uses one port. add r0, t4,
  // -t3 uses two, which exceeds readPorts in the test's ps_2_x case.
  void CheckReadPorts() const {
    for (const RegisterFile& file : program.model->registerFiles) {
      std::set<std::uint32_t> read;
      for (const SourceOperand& source : instruction.sources) {
        if (source.reg.type == file.type) {
          read.insert(source.reg.index);
        }
      }
      if (read.size() > file.readPorts) {
        Fail(Mnemonic() + " reads " + std::to_string(read.size()) + " different " + file.name +
             " registers; " + program.model->versionName + " allows " + std::to_string(file.readPorts));
      }
    }
  }

  // The order of the checks decides which message a fault that breaks several rules gets.
  void Check() const {
    CheckModel();
    CheckDestination();
    for (std::size_t i = 0; i < instruction.sources.size(); ++i) {
      CheckSource(instruction.sources[i], i);
    }
    if (instruction.info->opcode == d3d::Opcode::Texld) {
      CheckTextureCoordinate();
    }
    CheckReadPorts();
  }
};

// Duplicates are caught by the set insert's second value.
std::set<RegisterKey> CheckDeclarations(const ShaderProgram& program, const std::string& path) {
  std::set<RegisterKey> declared;
  for (const Declaration& declaration : program.declarations) {
    if (!declared.insert(KeyOf(declaration.reg.reg)).second) {
      throw AssemblyError(path, declaration.line,
                          RegisterName(*program.model, declaration.reg.reg) + " is declared twice");
    }
  }
  return declared;
}

void CheckLiterals(const ShaderProgram& program, const std::string& path) {
  std::set<std::uint32_t> defined;
  for (const LiteralDefinition& literal : program.literals) {
    // Only the register number is keyed, so the set holds c indices alone.
    if (!defined.insert(literal.constantRegister).second) {
      throw AssemblyError(path, literal.line,
                          "c" + std::to_string(literal.constantRegister) + " is defined twice");
    }
  }
}

}  // namespace

void CheckProgramRules(const ShaderProgram& program, const std::string& path) {
  // The declared set is built from all declarations before any instruction is checked, so a read
  // passes whenever the register is declared anywhere in the program.
  const std::set<RegisterKey> declared = CheckDeclarations(program, path);
  CheckLiterals(program, path);
  for (const Instruction& instruction : program.instructions) {
    InstructionCheck{program, declared, instruction, path}.Check();
  }
}
