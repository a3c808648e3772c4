// The plug-ins' record of the game build (host_game.h) held against the stand-in game's own
// (game_layout.h), written apart: every function, global and call site, by name, both ways. The stand-in
// lays out its game from its own record, so a mistyped address on the plug-ins' side makes them miss the
// game here as they would miss the real one, and this test names the address.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "game_layout.h"
#include "host_game.h"

namespace {

using Addresses = std::map<std::string, std::uintptr_t>;

std::string Hex(std::uintptr_t address) {
  std::ostringstream text;
  text << "0x" << std::hex << std::uppercase << address;
  return text.str();
}

// One line for each name whose address the two records do not agree on, or that only one of them holds.
std::vector<std::string> Disagreements(const Addresses& plugins, const Addresses& standIn) {
  std::set<std::string> names;
  for (const auto& [name, address] : plugins) names.insert(name);
  for (const auto& [name, address] : standIn) names.insert(name);
  std::vector<std::string> lines;
  for (const std::string& name : names) {
    const auto inPlugins = plugins.find(name);
    const auto inStandIn = standIn.find(name);
    const std::string pluginSide = inPlugins == plugins.end() ? "none" : Hex(inPlugins->second);
    const std::string standInSide = inStandIn == standIn.end() ? "none" : Hex(inStandIn->second);
    if (pluginSide != standInSide) {
      lines.push_back(name + ": the plug-ins " + pluginSide + ", the stand-in game " + standInSide);
    }
  }
  return lines;
}

std::vector<std::string> InHex(const std::vector<std::uintptr_t>& addresses) {
  std::vector<std::string> texts;
  for (std::uintptr_t address : addresses) texts.push_back(Hex(address));
  return texts;
}

// Functions and globals by name. The plug-ins name their globals one by one, so the stand-in's list names
// them on both sides: a global the plug-ins lack stops the build, another address fails here.
TEST(GameLayoutTest, TheGameFunctionsAndGlobalsLieWhereTheStandInPlacesThem) {
#define PLUGIN_FUNCTION(name, address, ...) {#name, address},
#define PLUGIN_GLOBAL(name, address) {#name, Host##name##Address},
#define STAND_IN_ADDRESS(name, address) {#name, address},
  const Addresses plugins = {HOST_GAME_FUNCTIONS(PLUGIN_FUNCTION) GAME_GLOBALS(PLUGIN_GLOBAL)};
  const Addresses standIn = {GAME_FUNCTIONS(STAND_IN_ADDRESS) GAME_GLOBALS(STAND_IN_ADDRESS)};
#undef PLUGIN_FUNCTION
#undef PLUGIN_GLOBAL
#undef STAND_IN_ADDRESS
  EXPECT_THAT(Disagreements(plugins, standIn), testing::IsEmpty());
}

// The shadow sites in their order: the plug-ins redirect and log them in it.
TEST(GameLayoutTest, TheSixCallsLieWhereTheStandInPlacesThemAndReachTheSameFunctions) {
  EXPECT_EQ(Hex(HostPipelineSetupCallSite), Hex(GamePipelineSetupCallSite)) << "the pipeline set-up call";
  EXPECT_THAT(InHex({std::begin(HostShadowRasterCallSites), std::end(HostShadowRasterCallSites)}),
              testing::ElementsAreArray(
                  InHex({std::begin(GameShadowRasterCallSites), std::end(GameShadowRasterCallSites)})))
      << "the shadow raster calls";
  EXPECT_EQ(Hex(HostRasterCreateAddress), Hex(GameShadowRasterCallTarget))
      << "the function the shadow raster calls reach";
}

}  // namespace
