#pragma once

#include <tamble/Object.h>

#include <vector>

namespace ProbeTest {

// Every Probe::Machine whose onInit ran, in order.
std::vector<const Tamble::Core::Object*>& initLog();

} // namespace ProbeTest
