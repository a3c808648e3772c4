/*
 * Redirects one relative call in the game's code to a hook by rewriting its 4-byte displacement in
 * place. RedirectHostCall reads the call again, splits the displacement field into one or two page
 * spans, makes them writable, writes the new displacement, puts back each span's previous
 * protection, flushes the instruction cache and pins the hook's module. When a span cannot be made
 * writable, the spans already changed get their protection back and the code stays as it was.
 */
#include "redirect_host_call.h"

#include <windows.h>

#include <cstring>

#include "call_instruction.h"

namespace {

// The field may span two pages with different protections; each page keeps its own.
struct PageSpan {
  std::uintptr_t start;
  SIZE_T size;
  DWORD previous;
};

int SplitAtPageBoundary(std::uintptr_t site, PageSpan spans[2]) {
  SYSTEM_INFO system;
  GetSystemInfo(&system);
  // The first page boundary above `site`, even when `site` itself starts a page. With 4096-byte
  // pages and a 4-byte field at 0x401FFE, nextPage is 0x402000, so the field spans 2 bytes on each
  // page.
  const std::uintptr_t nextPage = (site / system.dwPageSize + 1) * system.dwPageSize;
  if (site + CallDisplacementSize <= nextPage) {
    spans[0] = {site, CallDisplacementSize, 0};
    return 1;
  }
  spans[0] = {site, nextPage - site, 0};
  spans[1] = {nextPage, site + CallDisplacementSize - nextPage, 0};
  return 2;
}

void RestoreProtection(const PageSpan* spans, int count) {
  for (int i = 0; i < count; ++i) {
    DWORD scratch;
    VirtualProtect(reinterpret_cast<void*>(spans[i].start), spans[i].size, spans[i].previous, &scratch);
  }
}

// Execute permission stays on throughout: other game threads may be running code on these pages.
bool MakeWritable(PageSpan* spans, int count) {
  for (int i = 0; i < count; ++i) {
    if (!VirtualProtect(reinterpret_cast<void*>(spans[i].start), spans[i].size, PAGE_EXECUTE_READWRITE,
                        &spans[i].previous)) {
      // Only the spans already changed (indices below i) are restored; the one that failed was
      // never changed.
      RestoreProtection(spans, i);
      return false;
    }
  }
  return true;
}

void PinModuleOf(const void* hook) {
  HMODULE module;
  GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_PIN,
                     static_cast<LPCWSTR>(hook), &module);
}

}  // namespace

RedirectOutcome RedirectHostCall(std::uintptr_t site, const void* hook) {
  const CallReading call = ReadCallAt(site);
  if (!call.readable) return RedirectOutcome::Unreadable;
  if (!call.isCall) return RedirectOutcome::NoCallInstruction;

  PageSpan spans[2];
  const int spanCount = SplitAtPageBoundary(site, spans);
  if (!MakeWritable(spans, spanCount)) return RedirectOutcome::ProtectionUnchangeable;

  // Unsigned arithmetic wraps modulo 2^32, giving the two's complement of a backward displacement.
  const std::uint32_t displacement =
      static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(hook) - (site + CallDisplacementSize));
  // Example: site 0x00401000, so the next instruction is at 0x00401004; a hook at 0x10001000 gives
  // 0x0FBFFFFC, and a hook at 0x00400000 gives 0xFFFFEFFC, that is -0x1004.
  std::memcpy(reinterpret_cast<void*>(site), &displacement, sizeof displacement);

  RestoreProtection(spans, spanCount);
  // Run after the write and after the old protection is back, so that no processor keeps running
  // the old displacement.
  FlushInstructionCache(GetCurrentProcess(), reinterpret_cast<const void*>(site), CallDisplacementSize);
  // Reached only after a successful write; the pinned module stays loaded through any FreeLibrary,
  // and the handle it returns goes unused.
  PinModuleOf(hook);
  return RedirectOutcome::Redirected;
}
