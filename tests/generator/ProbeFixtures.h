/*
 * Gathers the generated Probe and ProbeBase headers with helpers shared by the generator tests.
 * obj wraps an object pointer in an Any, and namesOf keeps only the names of extracted entries, in
 * order. Recording adds an onInit hook that logs the object's address.
 */
#pragma once

#include <Probe/Item.h>
#include <Probe/Machine.h>
#include <Probe/Socketed.h>
#include <Probe/Turbo.h>
#include <ProbeBase/Charge.h>
#include <ProbeBase/Part.h>
#include <ProbeBase/Pin.h>
#include <ProbeBase/Plug.h>
#include <ProbeBase/SpecialThing.h>
#include <ProbeBase/Thing.h>

#include "ProbeLog.h"
#include "support/Messages.h"

#include <tamble/Any.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace ProbeTest {

using Tamble::Core::Any;
using TambleTest::messageOf;
using Tamble::Core::ObjectPtr;

inline Any obj(ObjectPtr object) { return Any::fromObject(std::move(object)); }

inline std::vector<std::string> namesOf(const std::vector<std::pair<std::string, Any>>& entries) {
    std::vector<std::string> names;
    for (const auto& entry : entries)
        names.push_back(entry.first);
    return names;
}

// Field objects whose hooks land in the same log as Probe::Machine's.
template <class Base>
struct Recording : Base {
    // Appends this object's address, so tests can compare hook order by pointer.
    void onInit() override { initLog().push_back(this); }
};

} // namespace ProbeTest
