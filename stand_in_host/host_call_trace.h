// Every call a plug-in makes into the stand-in game, in order, with its arguments.
#pragma once

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "game_layout.h"

// The game's functions, by the names of their forwarders without "host".
#define HOST_FUNCTION_ENUMERATOR(name, ...) name,
enum class HostFunction {
  GAME_FUNCTIONS(HOST_FUNCTION_ENUMERATOR)
  // The game's own pipeline set-up, which its call at the set-up site reaches until a plug-in takes over.
  PipelineSetup,
};
#undef HOST_FUNCTION_ENUMERATOR

const char* HostFunctionName(HostFunction function);

struct HostCall {
  HostFunction function;
  std::vector<std::uint32_t> arguments;  // each argument as the 32-bit stack word the game received
  std::vector<std::uint8_t> data;        // the bytes a pointer argument handed to the game
  std::string text;                      // a file path argument
};

bool operator==(const HostCall& left, const HostCall& right);
std::ostream& operator<<(std::ostream& out, const HostCall& call);

std::vector<HostCall> HostCallTrace();
// What each call of the trace returned to the plug-in, by position (a float as its bit pattern).
std::vector<std::uint32_t> HostCallResults();
void ResetHostCallTrace();

// What the stand-in game does when called: gets the recorded call, returns the 32-bit result (a float
// result as its bit pattern). Out-parameters are written through the pointer arguments.
using HostBehaviour = std::function<std::uint32_t(const HostCall& call)>;

void SetHostBehaviour(HostFunction function, HostBehaviour behaviour);
void ResetHostBehaviours();

// Appends the call to the trace, then runs the function's behaviour (outside the trace's lock, so a
// behaviour may call back into the game).
std::uint32_t RecordHostCall(HostCall call);
