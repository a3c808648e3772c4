// Where the game's image lies in memory and which of it is the game's code, asked of the memory manager and
// of the header only where the header can be seen to be there: copy protections of the game's era erase or
// scramble the header after start-up to hinder dumping, and may leave its page unreadable.
#pragma once

#include <cstdint>

// Whether `address` lies in the image of the process's program (the game), as the memory manager maps it
// from the file: its allocation is the program's module, of image type.
bool InGameImage(std::uintptr_t address);

// Whether `address` is the game's code: in the game's image, in a section its header calls code or
// executable. Where the header cannot be read or makes no sense, the page's protection decides: executable
// memory is code. A page another mod left read-write after its own write is still code where the header
// says so: the game, built without the NX flag, runs with DEP off and executes it.
bool IsGameCode(std::uintptr_t address);
