#include "shipped_resources.h"

// Wine resolves the tree's absolute path on the drive the tests run from, which maps the Unix root.
std::string ShippedResourcePath(const std::string& relativePath) {
  return RESOURCE_DIR "/" + relativePath;
}

std::string ShippedTexturePath(const std::string& fileName) {
  return ShippedResourcePath("textures/" + fileName);
}
