/*
 * Lets one loaded copy of a plug-in act per process, through a named shared-memory record for that
 * plug-in and process. OpenCopyClaim maps the record, ActsForThisProcess claims it by writing this
 * copy's path when no owner is named, and CloseCopyClaim empties the owner again when this copy
 * held it, so the next copy to ask takes over.
 */
#include "single_copy.h"

#include <cwchar>

#include "copy_claim_record.h"
#include "plugin_log.h"

namespace {

// Only DllMain reads and writes these, under the loader lock.
HANDLE gClaim = nullptr;
CopyClaimRecord* gRecord = nullptr;
bool gActs = false;
wchar_t gOwnPath[MAX_PATH];
wchar_t gNamedOwner[MAX_PATH];  // the other copy the log named last

}  // namespace

void OpenCopyClaim(HMODULE module, const char* pluginName) {
  ModulePath(module, gOwnPath);
  // The owner must not be empty once claimed: an empty path written to the record would let the
  // next copy claim it too.
  if (gOwnPath[0] == L'\0') lstrcpynW(gOwnPath, L"a copy whose path Windows did not give", MAX_PATH);
  wchar_t name[CopyClaimNameLength];
  FormatCopyClaimName(name, pluginName, GetCurrentProcessId());
  // Made zeroed by the first copy, found as it is by the others.
  gClaim =
      CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, sizeof(CopyClaimRecord), name);
  // Without a mapping gRecord stays null, and ActsForThisProcess lets this copy act.
  if (!gClaim) return;
  gRecord = static_cast<CopyClaimRecord*>(
      MapViewOfFile(gClaim, FILE_MAP_READ | FILE_MAP_WRITE, 0, 0, sizeof(CopyClaimRecord)));
}

bool ActsForThisProcess() {
  // A copy that acts keeps acting until CloseCopyClaim clears gActs.
  if (gActs) return true;
  if (!gRecord) {
    gActs = true;
    return true;
  }
  if (gRecord->owner[0] == L'\0') {
    lstrcpynW(gRecord->owner, gOwnPath, MAX_PATH);
    gActs = true;
    if (gNamedOwner[0]) LogLine("%s was unloaded; this copy has the calls now", InUtf8(gNamedOwner).text);
    return true;
  }
  wchar_t owner[MAX_PATH];
  lstrcpynW(owner, gRecord->owner, MAX_PATH);
  // Logs only when the owner differs from the one last named, so thread starts and ends repeat no
  // line.
  if (std::wcscmp(owner, gNamedOwner) != 0) {
    lstrcpynW(gNamedOwner, owner, MAX_PATH);
    LogLine("another copy of this plug-in has the calls: %s; this copy changes nothing", InUtf8(owner).text);
  }
  return false;
}

void CloseCopyClaim() {
  // Only the owning copy empties the owner; a copy that never acted leaves the record naming the
  // one that did.
  if (gActs && gRecord) gRecord->owner[0] = L'\0';
  if (gRecord) UnmapViewOfFile(gRecord);
  if (gClaim) CloseHandle(gClaim);
  gRecord = nullptr;
  gClaim = nullptr;
  gActs = false;
}
