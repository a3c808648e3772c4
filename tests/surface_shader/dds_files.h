// Small DDS files of the two kinds the surface plug-in loads, written by the texture generator's writer.
#pragma once

#include <string>

// A 4 x 4 A8R8G8B8 texture.
std::string Dds2DFile();

// A cube map of six 4 x 4 A8R8G8B8 faces.
std::string DdsCubeFile();
