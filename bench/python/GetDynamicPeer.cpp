// The peer of getdynamic_bench.py: a RealInputSignal bound with pybind11,
// held by a shared pointer as _Veldrun_d holds it, whose getDynamic hands
// Python the same owned copy of the Any, wrapped in a Python object.
#include <Simulation/RealInputSignal.h>
#include <tamble/Any.h>

#include <pybind11/pybind11.h>

#include <memory>
#include <string>

namespace py = pybind11;

namespace {

Tamble::Core::Any getDynamic(const Simulation::RealInputSignal& signal, const std::string& key) {
    return signal.getDynamic(key);
}

} // namespace

PYBIND11_MODULE(getdynamic_peer, m) {
    py::class_<Tamble::Core::Any>(m, "Any")
        .def(py::init<double>())
        .def("isReal", &Tamble::Core::Any::isReal)
        .def("asReal", &Tamble::Core::Any::asReal);
    py::class_<Simulation::RealInputSignal, std::shared_ptr<Simulation::RealInputSignal>>(m, "RealInputSignal")
        .def(py::init([](double value) { return Simulation::RealInputSignal::create(value, nullptr); }))
        .def("setDynamic",
             [](Simulation::RealInputSignal& signal, const std::string& key, const Tamble::Core::Any& value) {
                 signal.setDynamic(key, Tamble::Core::Any(value));
             })
        .def("getDynamic", &getDynamic);
    // The module-function form, as the flat functions of _Veldrun_d are called.
    m.def("RealInputSignal_getDynamic", &getDynamic);
}
