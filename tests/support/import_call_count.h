// Counts the calls a module makes through some of its imports, whatever their signatures: a test sees
// that a plug-in made no call of a kind (the profile service, opening files) while a thread started and
// ended, without listing every function of that kind.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

class ImportCallCount {
 public:
  // Counts the calls through each import of `dll` whose name `counted` picks. Each picked slot is led
  // through a thunk that counts and jumps on to the function the slot held.
  ImportCallCount(HMODULE module, const char* dll, bool (*counted)(const std::string& name));
  // The slots get their functions back.
  ~ImportCallCount();
  ImportCallCount(const ImportCallCount&) = delete;
  ImportCallCount& operator=(const ImportCallCount&) = delete;

  long Calls() const;
  // The imports counted, for a test's message.
  const std::vector<std::string>& Names() const { return names_; }

 private:
  struct Page;
  Page* page_;
  std::vector<void**> slots_;
  std::vector<std::string> names_;
};
