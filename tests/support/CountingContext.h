#pragma once

#include "platform/tavoapi/IHostContext.h"

namespace tavo::testing {

// A host context that counts its deletions, so that ownership by a service
// can be checked.
class CountingContext : public plugin2::iface::IHostContext {
public:
    explicit CountingContext(int& deletions) : deletions_(deletions) {}
    ~CountingContext() override { ++deletions_; }

private:
    int& deletions_;
};

}  // namespace tavo::testing
