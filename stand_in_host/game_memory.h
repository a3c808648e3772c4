// The stand-in's copy of the game's address space: which part holds code and which holds data.
#pragma once

#include <cstdint>

// The program's image starts with its headers, one page, as the game's does.
constexpr std::uintptr_t GameImageStart = 0x400000;
constexpr std::uintptr_t GameAreaStart = 0x401000;
constexpr std::uintptr_t GameAreaEnd = 0xD01000;

// Code pages (functions and call sites), a section the image's header calls code, become execute-read once
// the stand-in has written them, as in the game's image; the section above holds the game's globals and
// stays read-write.
constexpr std::uintptr_t GameCodeStart = GameAreaStart;
constexpr std::uintptr_t GameCodeEnd = 0x860000;
