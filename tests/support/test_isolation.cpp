#include "test_isolation.h"

#include <gtest/gtest.h>

#include "plugin_module.h"

namespace {

class IsolatingListener : public testing::EmptyTestEventListener {
 public:
  explicit IsolatingListener(void (*reset)()) : reset_(reset) {}

  void OnTestStart(const testing::TestInfo&) override {
    RetireLoadedInstances();
    if (reset_) reset_();
  }

 private:
  void (*reset_)();
};

}  // namespace

void IsolateEachTest(void (*reset)()) {
  testing::UnitTest::GetInstance()->listeners().Append(new IsolatingListener(reset));
}
