#include <Math/Vec3.h>
#include <Simulation/Output.h>
#include <Simulation/Vec3OutputSignal.h>

namespace Simulation {

std::shared_ptr<Vec3OutputSignal> Vec3OutputSignal::create(std::shared_ptr<Math::Vec3> vec3,
                                                           std::shared_ptr<Output> source) {
    // Adopted by the shared pointer; should that throw, the signal is deleted.
    std::shared_ptr<Vec3OutputSignal> signal(new Vec3OutputSignal());
    signal->m_value = std::move(vec3);
    signal->m_source = std::move(source);
    return signal;
}

} // namespace Simulation
