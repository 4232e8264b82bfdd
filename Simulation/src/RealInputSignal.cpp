#include <Simulation/Input.h>
#include <Simulation/RealInputSignal.h>

namespace Simulation {

std::shared_ptr<RealInputSignal> RealInputSignal::create(double value, std::shared_ptr<Input> target) {
    // Adopted by the shared pointer; should that throw, the signal is deleted.
    std::shared_ptr<RealInputSignal> signal(new RealInputSignal());
    signal->m_value = value;
    signal->m_target = std::move(target);
    return signal;
}

} // namespace Simulation
