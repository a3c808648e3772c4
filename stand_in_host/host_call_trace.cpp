#include "host_call_trace.h"

#include <cstring>
#include <iomanip>
#include <map>
#include <mutex>
#include <sstream>
#include <utility>

#include "direct3d_types.h"

namespace {

std::mutex gTraceMutex;
std::vector<HostCall> gTrace;
// Parallel to gTrace: entry i is what call i returned, and it stays zero until that call's
// behaviour has answered.
std::vector<std::uint32_t> gResults;
std::map<HostFunction, HostBehaviour> gBehaviours;

// Light, material, matrix and constant records are short enough to show in full as 32-bit words.
std::string DataWords(const std::vector<std::uint8_t>& data) {
  // Longer or ragged data shows only its byte count: a 64-byte matrix prints as 16 words, a
  // 200-byte record as none.
  constexpr std::size_t MostShown = sizeof(D3DLIGHT9);
  if (data.size() > MostShown || data.size() % sizeof(std::uint32_t) != 0) return {};
  std::ostringstream words;
  words << ':' << std::hex << std::setfill('0');
  for (std::size_t i = 0; i < data.size(); i += sizeof(std::uint32_t)) {
    std::uint32_t word;
    std::memcpy(&word, &data[i], sizeof word);
    words << ' ' << std::setw(8) << word;
  }
  return words.str();
}

}  // namespace

const char* HostFunctionName(HostFunction function) {
#define HOST_FUNCTION_NAME(name, ...) \
  case HostFunction::name:            \
    return "host" #name;
  switch (function) {
    GAME_FUNCTIONS(HOST_FUNCTION_NAME)
    case HostFunction::PipelineSetup:
      return "game pipeline set-up";
  }
#undef HOST_FUNCTION_NAME
  return "unknown host function";
}

bool operator==(const HostCall& left, const HostCall& right) {
  return left.function == right.function && left.arguments == right.arguments && left.data == right.data &&
         left.text == right.text;
}

std::ostream& operator<<(std::ostream& out, const HostCall& call) {
  out << HostFunctionName(call.function) << '(';
  const char* separator = "";
  for (std::uint32_t argument : call.arguments) {
    // std::dec puts the caller's stream back to decimal after each argument.
    out << separator << "0x" << std::hex << argument << std::dec;
    separator = ", ";
  }
  out << ')';
  if (!call.text.empty()) out << " \"" << call.text << '"';
  if (!call.data.empty()) out << " [" << call.data.size() << " bytes" << DataWords(call.data) << ']';
  return out;
}

std::vector<HostCall> HostCallTrace() {
  std::lock_guard<std::mutex> lock(gTraceMutex);
  return gTrace;
}

std::vector<std::uint32_t> HostCallResults() {
  std::lock_guard<std::mutex> lock(gTraceMutex);
  return gResults;
}

void ResetHostCallTrace() {
  std::lock_guard<std::mutex> lock(gTraceMutex);
  gTrace.clear();
  gResults.clear();
}

void SetHostBehaviour(HostFunction function, HostBehaviour behaviour) {
  std::lock_guard<std::mutex> lock(gTraceMutex);
  gBehaviours[function] = std::move(behaviour);
}

void ResetHostBehaviours() {
  std::lock_guard<std::mutex> lock(gTraceMutex);
  gBehaviours.clear();
}

std::uint32_t RecordHostCall(HostCall call) {
  // Copied under the lock, so a behaviour replaced during this call changes only later calls.
  HostBehaviour behaviour;
  std::size_t position;
  {
    std::lock_guard<std::mutex> lock(gTraceMutex);
    auto found = gBehaviours.find(call.function);
    if (found != gBehaviours.end()) behaviour = found->second;
    position = gTrace.size();
    gTrace.push_back(call);
    gResults.push_back(0);
  }
  // A function with no behaviour returns 0.
  const std::uint32_t result = behaviour ? behaviour(call) : 0;
  std::lock_guard<std::mutex> lock(gTraceMutex);
  // A behaviour that reset the trace has taken its own position with it.
  if (position < gResults.size()) gResults[position] = result;
  return result;
}
