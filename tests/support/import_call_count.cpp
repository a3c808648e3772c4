/*
 * Points chosen import slots of a module at small x86 thunks that atomically increment one shared
 * counter and then jump on through a saved copy of each slot's old target. The constructor builds
 * the thunks in one executable page and swaps the slots. The destructor puts the saved targets
 * back before it frees the page, so no slot is left pointing into freed code.
 */
#include "import_call_count.h"

#include <cstdint>
#include <cstring>

#include "import_slot.h"

namespace {

// Picked imports beyond this many are skipped and left uncounted.
constexpr std::size_t MostCounted = 64;

// lock inc dword ptr [count]; jmp dword ptr [function]
struct CountingThunk {
  std::uint8_t lockIncrement[3];
  std::uint32_t count;
  std::uint8_t indirectJump[2];
  std::uint32_t function;
} __attribute__((packed));

}  // namespace

// The thunks, the count they share and the functions they jump on to, in one page that may be executed.
struct ImportCallCount::Page {
  // VirtualAlloc's committed pages start zeroed, so the count starts at 0.
  volatile long count;
  void* functions[MostCounted];
  CountingThunk thunks[MostCounted];
};

ImportCallCount::ImportCallCount(HMODULE module, const char* dll, bool (*counted)(const std::string& name))
    : page_(static_cast<Page*>(
          VirtualAlloc(nullptr, sizeof(Page), MEM_COMMIT | MEM_RESERVE, PAGE_EXECUTE_READWRITE))) {
  // Without the page no slot is touched, and Calls() reports zero.
  if (!page_) return;
  for (const ImportedFunction& imported : ImportedFunctions(module, dll)) {
    if (!counted(imported.name) || slots_.size() == MostCounted) continue;
    const std::size_t index = slots_.size();
    page_->functions[index] = *imported.slot;
    CountingThunk& thunk = page_->thunks[index];
    // The two operands are absolute 32-bit addresses: one of the shared count, one of this thunk's
    // saved function.
    thunk = {{0xF0, 0xFF, 0x05},
             static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(&page_->count)),
             {0xFF, 0x25},
             static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(&page_->functions[index]))};
    FlushInstructionCache(GetCurrentProcess(), &thunk, sizeof thunk);
    ReplaceImport(imported.slot, &thunk);
    slots_.push_back(imported.slot);
    names_.push_back(imported.name);
  }
}

ImportCallCount::~ImportCallCount() {
  if (!page_) return;
  for (std::size_t i = 0; i < slots_.size(); ++i) ReplaceImport(slots_[i], page_->functions[i]);
  VirtualFree(page_, 0, MEM_RELEASE);
}

long ImportCallCount::Calls() const {
  return page_ ? page_->count : 0;
}
