// The host calls the surface render callback makes once per object, whatever its meshes (lit, drawn
// indexed), made directly and nothing else: timed against the benchmark's game functions, they give what
// an object costs in host calls alone.
#pragma once

#include "host_game.h"

// How many host calls one object takes beyond its meshes.
constexpr int HostCallsPerObject = 26;

void MakeObjectHostCalls(HostFrame* objectFrame, HostFrame* cameraFrame, HostHandle indexBuffer,
                         const void* streams);
