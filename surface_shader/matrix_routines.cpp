#include "matrix_routines.h"

#include <atomic>

#include "builtin_matrix_math.h"
#include "plugin_log.h"

namespace {

using MatrixInverseRoutine = D3DMATRIX*(WINAPI*)(D3DMATRIX* out, float* determinant, const D3DMATRIX* in);
using MatrixTransposeRoutine = D3DMATRIX*(WINAPI*)(D3DMATRIX* out, const D3DMATRIX* in);

constexpr char MatrixLibrary[] = "d3dx9_31.dll";
constexpr char InverseName[] = "D3DXMatrixInverse";
constexpr char TransposeName[] = "D3DXMatrixTranspose";

// Set-up writes these on the game's thread while the render callback may read them on another: each is a
// whole pointer, always to one of two routines whose results agree to rounding, so a callback that sees
// one replaced before the other still uploads a correct inverse view.
std::atomic<MatrixInverseRoutine> gMatrixInverse{BuiltInMatrixInverse};
std::atomic<MatrixTransposeRoutine> gMatrixTranspose{BuiltInMatrixTranspose};
// Only set-up reads and writes it.
bool gMatrixRoutinesSought = false;

template <typename Routine>
Routine FindRoutine(HMODULE library, const char* name) {
  return reinterpret_cast<Routine>(reinterpret_cast<void*>(GetProcAddress(library, name)));
}

}  // namespace

void FindMatrixRoutines() {
  if (gMatrixRoutinesSought) return;
  gMatrixRoutinesSought = true;
  HMODULE library = LoadLibraryA(MatrixLibrary);
  if (!library) {
    // A file that is there but no library Windows can load (a 64-bit copy, a damaged download) is not
    // "not found".
    const DWORD error = GetLastError();
    if (error == ERROR_MOD_NOT_FOUND) {
      LogLine("matrix routines: built in (%s not found)", MatrixLibrary);
    } else {
      LogLine("matrix routines: built in (%s could not be loaded, error %lu)", MatrixLibrary, error);
    }
    return;
  }
  const auto inverse = FindRoutine<MatrixInverseRoutine>(library, InverseName);
  const auto transpose = FindRoutine<MatrixTransposeRoutine>(library, TransposeName);
  if (!inverse || !transpose) {
    // Named by its full path: a stray copy in the game folder is one a player can remove.
    LogLine("matrix routines: built in (%s has no %s)", ModulePathInUtf8(library).text,
            inverse ? TransposeName : InverseName);
    FreeLibrary(library);
    return;
  }
  gMatrixInverse.store(inverse, std::memory_order_relaxed);
  gMatrixTranspose.store(transpose, std::memory_order_relaxed);
  LogLine("matrix routines: %s", ModulePathInUtf8(library).text);
}

void InvertMatrix(D3DMATRIX* out, const D3DMATRIX* in) {
  gMatrixInverse.load(std::memory_order_relaxed)(out, nullptr, in);
}

void TransposeMatrix(D3DMATRIX* out, const D3DMATRIX* in) {
  gMatrixTranspose.load(std::memory_order_relaxed)(out, in);
}
