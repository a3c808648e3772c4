// RedirectHostCall on pages laid out by the test: every protection, page boundary and pinning case that
// the game's fixed sites cannot show.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>

#include "plugin_module.h"
#include "redirect_host_call.h"

namespace {

// 0xE8 is the x86 near call with a 32-bit displacement. Throughout, `site` is the address of that
// displacement field, one byte past the opcode.
constexpr std::uint8_t CallOpcode = 0xE8;
constexpr std::uint8_t Filler = 0xCC;  // int3, as compilers pad code
// Stored little-endian, this value is the bytes 34 12 00 00. Those are the bytes checked after a
// straddling call and the ones written into the file-backed code.
constexpr std::uint32_t OriginalDisplacement = 0x00001234;

std::uintptr_t PageSize() {
  SYSTEM_INFO system;
  GetSystemInfo(&system);
  return system.dwPageSize;
}

// VirtualQuery's result is not checked. The address must lie in memory the process has at least
// reserved.
DWORD ProtectionAt(std::uintptr_t address) {
  MEMORY_BASIC_INFORMATION region;
  VirtualQuery(reinterpret_cast<const void*>(address), &region, sizeof region);
  return region.Protect;
}

// Two pages of fake game code, reserved together, each committed (or not) with its own protection.
class CodePages {
 public:
  // Both pages are reserved in one range, so they are adjacent and Boundary() is exactly the
  // second page. Each committed page is first made read-write so it can be filled with int3 bytes,
  // and only then gets its final protection. An uncommitted second page stays reserved, so any
  // access to it faults.
  CodePages(DWORD firstProtection, DWORD secondProtection, bool commitSecond = true)
      : protections_{firstProtection, secondProtection}, committed_{true, commitSecond} {
    base_ =
        reinterpret_cast<std::uintptr_t>(VirtualAlloc(nullptr, 2 * PageSize(), MEM_RESERVE, PAGE_NOACCESS));
    for (int page = 0; page < 2; ++page) {
      if (!committed_[page]) continue;
      VirtualAlloc(reinterpret_cast<void*>(Page(page)), PageSize(), MEM_COMMIT, PAGE_READWRITE);
      std::memset(reinterpret_cast<void*>(Page(page)), Filler, PageSize());
    }
    ApplyProtections();
  }
  // Size 0 with MEM_RELEASE frees the whole reservation, both pages at once.
  ~CodePages() { VirtualFree(reinterpret_cast<void*>(base_), 0, MEM_RELEASE); }
  CodePages(const CodePages&) = delete;
  CodePages& operator=(const CodePages&) = delete;

  std::uintptr_t Base() const { return base_; }
  std::uintptr_t Boundary() const { return Page(1); }

  // Writes a call instruction with the original displacement so that its field starts at `site`; bytes
  // that fall on an uncommitted page are left out.
  void PlaceCall(std::uintptr_t site) {
    std::uint8_t call[5] = {CallOpcode};
    std::memcpy(call + 1, &OriginalDisplacement, 4);
    // Every committed page is made writable first, so a call can be placed even on a no-access or
    // guard page. ApplyProtections afterwards puts the test's protection back, guard flag
    // included.
    SetAll(PAGE_READWRITE);
    for (std::uintptr_t i = 0; i < sizeof call; ++i) {
      // The opcode goes at site - 1 and the field at site..site+3. With site = Boundary() - 2, the
      // bytes 34 12 land on the first page and 00 00 on the second. If the second page is
      // uncommitted, only 34 12 are written.
      const std::uintptr_t at = site - 1 + i;
      if (committed_[at < Boundary() ? 0 : 1]) *reinterpret_cast<std::uint8_t*>(at) = call[i];
    }
    ApplyProtections();
  }

  std::uint32_t FieldAt(std::uintptr_t site) {
    // Reading under PAGE_READONLY works even on no-access or guard pages. A field that runs into
    // reserved memory would still fault, so callers only read fields that lie wholly on committed
    // pages.
    SetAll(PAGE_READONLY);
    std::uint32_t field;
    std::memcpy(&field, reinterpret_cast<const void*>(site), sizeof field);
    ApplyProtections();
    return field;
  }

 private:
  std::uintptr_t Page(int page) const { return base_ + static_cast<std::uintptr_t>(page) * PageSize(); }

  // Uncommitted pages are skipped because VirtualProtect cannot change reserved memory.
  void SetAll(DWORD protection) {
    for (int page = 0; page < 2; ++page) {
      DWORD previous;
      if (committed_[page])
        VirtualProtect(reinterpret_cast<void*>(Page(page)), PageSize(), protection, &previous);
    }
  }

  void ApplyProtections() {
    for (int page = 0; page < 2; ++page) {
      DWORD previous;
      if (committed_[page]) {
        VirtualProtect(reinterpret_cast<void*>(Page(page)), PageSize(), protections_[page], &previous);
      }
    }
  }

  std::uintptr_t base_ = 0;
  DWORD protections_[2];
  bool committed_[2];
};

// Only its address is used, as a hook target inside the test executable.
void FakeHook() {}

TEST(RedirectHostCall, StoresTheDisplacementAndRestoresProtection) {
  CodePages pages(PAGE_EXECUTE_READ, PAGE_EXECUTE_READ);
  const std::uintptr_t site = pages.Base() + 0x100;
  pages.PlaceCall(site);

  const auto hook = reinterpret_cast<std::uintptr_t>(&FakeHook);
  EXPECT_EQ(RedirectHostCall(site, reinterpret_cast<const void*>(hook)), RedirectOutcome::Redirected);

  // The displacement counts from the end of the instruction, site + 4. For example, a hook at site
  // + 4 + 0x10 gives a field of 0x10.
  EXPECT_EQ(pages.FieldAt(site), static_cast<std::uint32_t>(hook - (site + 4)));
  EXPECT_EQ(ProtectionAt(site), static_cast<DWORD>(PAGE_EXECUTE_READ));
  // The opcode before the field and the int3 after it must be untouched: only the four field bytes
  // may change.
  EXPECT_EQ(*reinterpret_cast<const std::uint8_t*>(site - 1), CallOpcode);
  EXPECT_EQ(*reinterpret_cast<const std::uint8_t*>(site + 4), Filler);
}

TEST(RedirectHostCall, HookBelowAndAboveTheSiteGiveSignedDisplacements) {
  CodePages pages(PAGE_EXECUTE_READ, PAGE_EXECUTE_READ);
  const std::uintptr_t site = pages.Base() + 0x200;

  struct Case {
    std::uintptr_t hook;
    std::int32_t displacement;
  };
  // The expected displacement is hook - (site + 4), taken modulo 2^32. For site - 0x1000 that is
  // -0x1000 - 4 = -0x1004. For site + 4 - 0x80000000 it is -0x80000000, which is INT32_MIN.
  const Case cases[] = {
      {site - 0x1000, -0x1004},
      {site + 4, 0},
      {site + 0x10000, 0x10000 - 4},
      {site + 4 - 0x80000000u, INT32_MIN},  // wraps around the 32-bit address space
  };
  for (const Case& c : cases) {
    // The call is placed again before each case, so every case starts from the original
    // displacement and not from the previous case's hook.
    pages.PlaceCall(site);
    RedirectHostCall(site, reinterpret_cast<const void*>(c.hook));
    EXPECT_EQ(static_cast<std::int32_t>(pages.FieldAt(site)), c.displacement)
        << "hook 0x" << std::hex << c.hook;
    // The sum is compared in 32 bits, so a wrapped displacement still resolves back to the hook.
    EXPECT_EQ(static_cast<std::uint32_t>(site + 4 + pages.FieldAt(site)), static_cast<std::uint32_t>(c.hook));
  }
}

TEST(RedirectHostCall, AFieldAcrossAPageBoundaryKeepsBothProtections) {
  CodePages pages(PAGE_EXECUTE_READ, PAGE_READONLY);
  // The field straddles the page boundary: two bytes on each page, which carry different
  // protections.
  const std::uintptr_t site = pages.Boundary() - 2;
  pages.PlaceCall(site);

  RedirectHostCall(site, reinterpret_cast<const void*>(&FakeHook));

  EXPECT_EQ(site + 4 + pages.FieldAt(site), reinterpret_cast<std::uintptr_t>(&FakeHook));
  EXPECT_EQ(ProtectionAt(pages.Base()), static_cast<DWORD>(PAGE_EXECUTE_READ));
  EXPECT_EQ(ProtectionAt(pages.Boundary()), static_cast<DWORD>(PAGE_READONLY));
}

// Layouts in which the site does not hold a call that can be read: nothing may be written or re-protected,
// and nothing may crash.
TEST(RedirectHostCall, LeavesAnythingButAReadableCallAlone) {
  struct Case {
    const char* name;
    DWORD firstProtection;
    bool commitSecond;
    std::intptr_t siteFromBoundary;
    bool placeCall;
    RedirectOutcome outcome;
  };
  const Case cases[] = {
      {"no call opcode before the site", PAGE_EXECUTE_READ, true, -0x100, false,
       RedirectOutcome::NoCallInstruction},
      {"call on a no-access page", PAGE_NOACCESS, true, -0x100, true, RedirectOutcome::Unreadable},
      {"call on a guard page", PAGE_EXECUTE_READ | PAGE_GUARD, true, -0x100, true,
       RedirectOutcome::Unreadable},
      {"field runs into reserved memory", PAGE_EXECUTE_READ, false, -2, true, RedirectOutcome::Unreadable},
      {"site in reserved memory", PAGE_EXECUTE_READ, false, 0x10, false, RedirectOutcome::Unreadable},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CodePages pages(c.firstProtection, PAGE_EXECUTE_READ, c.commitSecond);
    // A negative offset puts the site on the first page. +0x10 puts it on the second page, which
    // is left reserved in that case.
    const std::uintptr_t site = pages.Boundary() + static_cast<std::uintptr_t>(c.siteFromBoundary);
    if (c.placeCall) pages.PlaceCall(site);

    EXPECT_EQ(RedirectHostCall(site, reinterpret_cast<const void*>(&FakeHook)), c.outcome);

    // The first page's protection must read back exactly as the test set it, guard flag included.
    // This proves that nothing was re-protected.
    EXPECT_EQ(ProtectionAt(pages.Base()), c.firstProtection);
    // Only a field lying wholly on the first page can be read as a whole. Without a placed call
    // those bytes are int3 filler, 0xCCCCCCCC.
    if (c.siteFromBoundary <= -4) {
      EXPECT_EQ(pages.FieldAt(site), c.placeCall ? OriginalDisplacement : 0xCCCCCCCCu);
    }
    // When the field runs into reserved memory, only its two committed bytes can be read. They
    // must still be the original 34 12.
    if (c.siteFromBoundary == -2) {
      std::uint8_t firstHalf[2];
      DWORD previous;
      // The first page is made briefly readable, since it may be no-access or a guard page.
      // `previous` then restores it.
      VirtualProtect(reinterpret_cast<void*>(pages.Base()), PageSize(), PAGE_READONLY, &previous);
      std::memcpy(firstHalf, reinterpret_cast<const void*>(site), 2);
      VirtualProtect(reinterpret_cast<void*>(pages.Base()), PageSize(), previous, &previous);
      EXPECT_EQ(firstHalf[0], 0x34);
      EXPECT_EQ(firstHalf[1], 0x12);
    }
  }
}

// A call in a read-only view of a file: Windows refuses to make such a page writable, so the site is
// reported and left exactly as it was.
TEST(RedirectHostCall, ReportsAPageThatCannotBeMadeWritable) {
  // The opcode is at offset 1, so the field starts at offset 2, which is where `site` points.
  const std::uint8_t code[] = {Filler, CallOpcode, 0x34, 0x12, 0x00, 0x00, Filler};
  char folder[MAX_PATH];
  char path[MAX_PATH];
  ASSERT_NE(GetTempPathA(MAX_PATH, folder), 0u);
  ASSERT_NE(GetTempFileNameA(folder, "rhc", 0, path), 0u);
  // FILE_FLAG_DELETE_ON_CLOSE removes the temporary file once its handles are closed.
  HANDLE file = CreateFileA(path, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  DWORD written;
  ASSERT_TRUE(WriteFile(file, code, sizeof code, &written, nullptr));
  HANDLE mapping = CreateFileMappingA(file, nullptr, PAGE_READONLY, 0, 0, nullptr);
  ASSERT_NE(mapping, nullptr);
  const auto* view = static_cast<const std::uint8_t*>(MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0));
  ASSERT_NE(view, nullptr);
  const auto site = reinterpret_cast<std::uintptr_t>(view) + 2;

  EXPECT_EQ(RedirectHostCall(site, reinterpret_cast<const void*>(&FakeHook)),
            RedirectOutcome::ProtectionUnchangeable);
  // The whole view is compared, so not even one byte may have been written.
  EXPECT_EQ(std::memcmp(view, code, sizeof code), 0);
  EXPECT_EQ(ProtectionAt(site), static_cast<DWORD>(PAGE_READONLY));

  UnmapViewOfFile(view);
  CloseHandle(mapping);
  CloseHandle(file);
}

// Once a call reaches a module, the game may call it until the process ends: FreeLibrary must not unload
// it. A module nothing was redirected to is left to be unloaded.
TEST(RedirectHostCall, PinsTheHookModuleOnlyWhenItRedirected) {
  struct Case {
    const char* name;
    bool placeCall;
    bool pinned;
  };
  for (const Case& c : {Case{"a call redirected", true, true}, Case{"no call there", false, false}}) {
    SCOPED_TRACE(c.name);
    CodePages pages(PAGE_EXECUTE_READ, PAGE_EXECUTE_READ);
    const std::uintptr_t site = pages.Base() + 0x100;
    if (c.placeCall) pages.PlaceCall(site);

    HMODULE module = LoadFreshInstance("base_squatter.dll");
    ASSERT_NE(module, nullptr);
    // The hook lies one page past the module's base, inside its image. So the check after
    // FreeLibrary can tell whether the module is still mapped there.
    const std::uintptr_t hook = reinterpret_cast<std::uintptr_t>(module) + 0x1000;
    RedirectHostCall(site, reinterpret_cast<const void*>(hook));
    // This drops the test's own reference. The module can then stay loaded only if
    // RedirectHostCall pinned it.
    FreeLibrary(module);

    EXPECT_EQ(ModuleAt(hook), c.pinned ? module : nullptr);
  }
}

}  // namespace
