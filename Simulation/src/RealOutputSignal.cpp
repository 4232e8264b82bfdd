#include <Simulation/Output.h>
#include <Simulation/RealOutputSignal.h>

namespace Simulation {

std::shared_ptr<RealOutputSignal> RealOutputSignal::create(double v, std::shared_ptr<Output> source) {
    // Adopted by the shared pointer; should that throw, the signal is deleted.
    std::shared_ptr<RealOutputSignal> signal(new RealOutputSignal());
    signal->m_value = v;
    signal->m_source = std::move(source);
    return signal;
}

} // namespace Simulation
