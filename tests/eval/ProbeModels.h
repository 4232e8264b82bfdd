/*
 * Builds, through a TreeBuilder, the declarations of two documents as a host would hand them in:
 * ProbeBase with the models Part, Thing and SpecialThing, and Probe, whose models, methods and
 * operator overloads build on them. Every pointer is set in the constructor, so an instance is
 * complete once made.
 */
#pragma once

#include "EvalFixtures.h"

#include <tamble/ModelDeclaration.h>
#include <tamble/NodeType.h>

namespace EvalTest {

// The declarations of the Probe test bundles as a host would hand them in, so
// that evaluated models reach the generated classes, their adapters and
// operators through the registry.
struct ProbeModels {
    explicit ProbeModels(TambleTest::TreeBuilder& t) {
        // The base document is built first because Probe's Machine derives from Part and its
        // fields and parameters use Thing.
        baseDoc = t.document("ProbeBase", "probebase.tam");
        part = t.model(baseDoc, "Part");
        thing = t.model(baseDoc, "Thing");
        specialThing = t.model(baseDoc, "SpecialThing", thing);
        size = t.field(thing, "size", t.realType());
        mass = t.field(part, "mass", t.realType());
        label = t.field(part, "label", t.stringType());
        frame = t.field(part, "frame", thing);

        doc = t.document("Probe", "probe.tam");
        item = t.model(doc, "Item");
        machine = t.model(doc, "Machine", part);
        turbo = t.model(doc, "Turbo", machine);
        weight = t.field(item, "weight", t.realType());
        link = t.field(item, "link", machine);
        speed = t.field(machine, "speed", t.realType());
        spare = t.field(machine, "spare", thing);
        scaled = t.method(machine, "scaled", machine, {t.realType()});
        weigh = t.method(machine, "weigh", t.realType(), {item, item});
        make = t.staticMethod(machine, "make", machine, {t.realType(), thing});
        isFast = t.staticMethod(machine, "isFast", t.boolType(), {machine});
        boost = t.field(turbo, "boost", t.realType());
        core = t.field(turbo, "core", item);
        // Operator overloads belong to the document, not to a model: binary + on two Machines, *
        // with a Real on the left, and unary -.
        plus = t.operatorOverload(doc, "+", {machine, machine}, machine);
        times = t.operatorOverload(doc, "*", {t.realType(), machine}, machine);
        negate = t.operatorOverload(doc, "-", {machine}, machine);
    }

    Tamble::DocPtr baseDoc, doc;
    Tamble::ModelDeclPtr part, thing, specialThing, item, machine, turbo;
    Tamble::VarDeclPtr size, mass, label, frame, weight, link, speed, spare, boost, core;
    Tamble::MethodDeclPtr scaled, weigh, make, isFast;
    Tamble::OpOverloadPtr plus, times, negate;
};

} // namespace EvalTest
