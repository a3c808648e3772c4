#include "game_image.h"

#include <windows.h>

#include <cstddef>

#include "call_instruction.h"

namespace {

std::uintptr_t GameImageBase() {
  return reinterpret_cast<std::uintptr_t>(GetModuleHandleW(nullptr));
}

// What the section table says of an address of the game's image.
enum class SectionVerdict { Code, NotCode, HeaderUnusable };

// The readable, committed memory that starts at the image base: the header's page or pages, as far as
// they can be read now. Empty when they cannot.
struct ReadableSpan {
  std::uintptr_t start;
  std::uintptr_t end;
};

ReadableSpan ReadableHeader(std::uintptr_t base) {
  constexpr DWORD Readable = PAGE_READONLY | PAGE_READWRITE | PAGE_WRITECOPY | PAGE_EXECUTE_READ |
                             PAGE_EXECUTE_READWRITE | PAGE_EXECUTE_WRITECOPY;
  MEMORY_BASIC_INFORMATION region;
  if (VirtualQuery(reinterpret_cast<const void*>(base), &region, sizeof region) != sizeof region ||
      region.State != MEM_COMMIT || (region.Protect & (PAGE_NOACCESS | PAGE_GUARD)) ||
      !(region.Protect & Readable)) {
    return {base, base};
  }
  return {base, reinterpret_cast<std::uintptr_t>(region.BaseAddress) + region.RegionSize};
}

bool Holds(const ReadableSpan& span, std::uintptr_t at, std::uintptr_t size) {
  return at >= span.start && at <= span.end && size <= span.end - at;
}

// Each field is read only once it is seen to lie in the readable header, and each offset only once the
// fields before it made sense.
SectionVerdict SectionVerdictOf(std::uintptr_t address) {
  const std::uintptr_t base = GameImageBase();
  const ReadableSpan header = ReadableHeader(base);
  if (!Holds(header, base, sizeof(IMAGE_DOS_HEADER))) return SectionVerdict::HeaderUnusable;
  const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
  if (dos->e_magic != IMAGE_DOS_SIGNATURE || dos->e_lfanew < static_cast<LONG>(sizeof(IMAGE_DOS_HEADER)))
    return SectionVerdict::HeaderUnusable;
  const std::uintptr_t ntAt = base + static_cast<std::uintptr_t>(dos->e_lfanew);
  if (!Holds(header, ntAt, sizeof(IMAGE_NT_HEADERS32))) return SectionVerdict::HeaderUnusable;
  const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS32*>(ntAt);
  // A 32-bit image has at most 96 sections.
  constexpr WORD MostSections = 96;
  if (nt->Signature != IMAGE_NT_SIGNATURE || nt->FileHeader.Machine != IMAGE_FILE_MACHINE_I386 ||
      nt->OptionalHeader.Magic != IMAGE_NT_OPTIONAL_HDR32_MAGIC || nt->FileHeader.NumberOfSections == 0 ||
      nt->FileHeader.NumberOfSections > MostSections)
    return SectionVerdict::HeaderUnusable;
  const std::uintptr_t sectionsAt =
      ntAt + offsetof(IMAGE_NT_HEADERS32, OptionalHeader) + nt->FileHeader.SizeOfOptionalHeader;
  const WORD sectionCount = nt->FileHeader.NumberOfSections;
  if (!Holds(header, sectionsAt, sectionCount * sizeof(IMAGE_SECTION_HEADER)))
    return SectionVerdict::HeaderUnusable;

  const auto* sections = reinterpret_cast<const IMAGE_SECTION_HEADER*>(sectionsAt);
  const std::uintptr_t offset = address - base;
  for (WORD i = 0; i < sectionCount; ++i) {
    const IMAGE_SECTION_HEADER& section = sections[i];
    // A section of uninitialised data has no raw data: its size in memory is the one that counts.
    const std::uintptr_t size = section.Misc.VirtualSize ? section.Misc.VirtualSize : section.SizeOfRawData;
    if (offset < section.VirtualAddress || offset - section.VirtualAddress >= size) continue;
    return (section.Characteristics & (IMAGE_SCN_CNT_CODE | IMAGE_SCN_MEM_EXECUTE)) ? SectionVerdict::Code
                                                                                    : SectionVerdict::NotCode;
  }
  return SectionVerdict::NotCode;
}

}  // namespace

bool InGameImage(std::uintptr_t address) {
  MEMORY_BASIC_INFORMATION region;
  return VirtualQuery(reinterpret_cast<const void*>(address), &region, sizeof region) == sizeof region &&
         reinterpret_cast<std::uintptr_t>(region.AllocationBase) == GameImageBase() &&
         region.Type == MEM_IMAGE;
}

bool IsGameCode(std::uintptr_t address) {
  if (!InGameImage(address)) return false;
  switch (SectionVerdictOf(address)) {
    case SectionVerdict::Code:
      return true;
    case SectionVerdict::NotCode:
      return false;
    case SectionVerdict::HeaderUnusable:
      break;
  }
  return IsExecutableMemory(address);
}
