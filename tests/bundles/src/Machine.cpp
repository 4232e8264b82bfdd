// Hand-written half of the Probe test bundle.
#include <Probe/Item.h>
#include <Probe/Machine.h>
#include <ProbeBase/Thing.h>

#include "ProbeLog.h"

#include <algorithm>

namespace ProbeTest {

std::vector<const Tamble::Core::Object*>& initLog() {
    // The log is created on first call and records each Machine whose onInit runs, in order;
    // nothing here clears it.
    static std::vector<const Tamble::Core::Object*> log;
    return log;
}

} // namespace ProbeTest

namespace Probe {

void Machine::onInit() { ProbeTest::initLog().push_back(this); }

// The copy shares the same spare pointer; speed 50 with factor 2 gives 100.
std::shared_ptr<Machine> Machine::scaled(double factor) const { return make(m_speed * factor, m_spare); }

double Machine::weigh(std::shared_ptr<Item> first, std::shared_ptr<Item> second) const {
    // second may be empty and then counts as 0, but first must not be empty.
    return first->weight() + (second ? second->weight() : 0.0);
}

std::shared_ptr<Machine> Machine::make(double speed, std::shared_ptr<ProbeBase::Thing> spare) {
    auto machine = std::make_shared<Machine>();
    machine->m_speed = speed;
    machine->m_spare = std::move(spare);
    return machine;
}

double Machine::weighted(std::vector<double> values, std::vector<double> weights) {
    double total = 0.0;
    // The sum stops at the shorter list: values {1, 2, 3} with weights {10, 20} give 1*10 + 2*20 =
    // 50.
    for (size_t i = 0; i < std::min(values.size(), weights.size()); ++i)
        total += values[i] * weights[i];
    return total;
}

// The test is strict, so a speed of exactly 100 is not fast.
bool Machine::isFast(std::shared_ptr<Machine> machine) { return machine->speed() > 100.0; }

// at throws std::out_of_range when there are fewer than two elements; {2, 5} gives 3.
double Machine::span(std::vector<double> range) { return range.at(1) - range.at(0); }

} // namespace Probe

std::shared_ptr<Probe::Machine> operator+(const std::shared_ptr<Probe::Machine>& a,
                                          const std::shared_ptr<Probe::Machine>& b) {
    // The sum keeps a's spare and drops b's.
    return Probe::Machine::make(a->speed() + b->speed(), a->spare());
}

std::shared_ptr<Probe::Machine> operator*(double s, const std::shared_ptr<Probe::Machine>& a) {
    return Probe::Machine::make(s * a->speed(), a->spare());
}

std::shared_ptr<Probe::Machine> operator-(const std::shared_ptr<Probe::Machine>& a) {
    // Only the speed is negated; the spare is shared with a.
    return Probe::Machine::make(-a->speed(), a->spare());
}
