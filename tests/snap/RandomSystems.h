/*
 * Builds random system models for the snap tests through the tree builder and the physics model
 * library, with every choice drawn from one engine seeded in the constructor. make declares the
 * subsystem models first, then gathers the root's bodies, subsystems and mates as field names and
 * shuffles them before declaring them. After that it gives each body two connectors, places some
 * objects, marks some bodies as kinematically controlled and charges each mate with two random
 * connectors. All draws pass through between, pick, chance and std::shuffle, so the order of the
 * calls decides which model a seed gives.
 */
#pragma once

// Random systems for the snap solver: default and placed bodies in the root,
// in subsystems and in subsystems of those, kinematically controlled bodies,
// and mates of every kind between random connectors, declared in random
// order, so that runs place bodies through chains of passes and force
// frames on the way.

#include "support/PhysicsModels.h"
#include "support/TreeBuilder.h"

// Complete, so that an array converts to the expression it is.
#include <tamble/Array.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace SnapTest {

struct RandomSystem {
    Tamble::ModelDeclPtr root;
    // Paths of every body and subsystem below the root, in the order made.
    std::vector<std::string> objects;
};

class RandomSystems {
public:
    RandomSystems(TambleTest::TreeBuilder& t, TambleTest::PhysicsModels& lib, Tamble::DocPtr doc,
                  Tamble::ModelDeclPtr part, unsigned seed)
        : t(t), lib(lib), doc(std::move(doc)), part(std::move(part)), random(seed) {}

    // A new top-level model named "R<index>" (its subsystems' models after it).
    RandomSystem make(int index) {
        RandomSystem out;
        const std::string name = "R" + std::to_string(index);
        out.root = t.model(doc, name, lib.system);
        std::vector<std::string> bodies;
        std::vector<std::string> fields; // the root's fields, shuffled before they are declared

        // Root bodies a0 to a5 at most; both bounds of between are inclusive, so there is always
        // at least one body.
        const int rootBodies = between(1, 6);
        for (int i = 0; i < rootBodies; ++i)
            fields.push_back("a" + std::to_string(i));
        const int subsystems = between(0, 3);
        std::vector<Tamble::ModelDeclPtr> subModels;
        for (int s = 0; s < subsystems; ++s) {
            // Subsystem models are named after the root (index 3, subsystem 0 gives "R3S0") and
            // hold one to three bodies b0, b1, b2.
            Tamble::ModelDeclPtr sub = t.model(doc, name + "S" + std::to_string(s), lib.system);
            const int inner = between(1, 3);
            for (int i = 0; i < inner; ++i)
                t.field(sub, "b" + std::to_string(i), part);
            std::vector<std::string> innerBodies;
            for (int i = 0; i < inner; ++i)
                innerBodies.push_back("s" + std::to_string(s) + ".b" + std::to_string(i));
            // With chance 0.4 the subsystem gets a nested model ("R3S0N") as field u with one or
            // two bodies; "s0.u" enters objects before "s0".
            if (chance(0.4)) {
                Tamble::ModelDeclPtr nested = t.model(doc, name + "S" + std::to_string(s) + "N", lib.system);
                const int deep = between(1, 2);
                for (int i = 0; i < deep; ++i) {
                    t.field(nested, "c" + std::to_string(i), part);
                    innerBodies.push_back("s" + std::to_string(s) + ".u.c" + std::to_string(i));
                }
                t.field(sub, "u", nested);
                out.objects.push_back("s" + std::to_string(s) + ".u");
            }
            fields.push_back("s" + std::to_string(s));
            subModels.push_back(sub);
            out.objects.push_back("s" + std::to_string(s));
            // bodies lists every subsystem's bodies, including the nested ones, before the root's
            // own a bodies.
            bodies.insert(bodies.end(), innerBodies.begin(), innerBodies.end());
        }
        for (int i = 0; i < rootBodies; ++i)
            bodies.push_back("a" + std::to_string(i));
        out.objects.insert(out.objects.end(), bodies.begin(), bodies.end());

        // Between one mate and twice the body count plus one; three bodies allow one to seven
        // mates.
        const int mates = between(1, 2 * static_cast<int>(bodies.size()) + 1);
        static const char* const kinds[] = {"mate", "hinge", "prismatic", "cylindrical"};
        std::vector<int> kindOf;
        for (int m = 0; m < mates; ++m) {
            fields.push_back("m" + std::to_string(m));
            // The index into kinds: 0 mate, 1 hinge, 2 prismatic, 3 cylindrical.
            kindOf.push_back(between(0, 3));
        }
        std::shuffle(fields.begin(), fields.end(), random);
        for (const std::string& field : fields) {
            // Field names begin only with a, s or m; the digits after the letter recover the
            // index, so "s2" takes subModels[2] and "m10" takes kindOf[10].
            if (field[0] == 'a')
                t.field(out.root, field, part);
            else if (field[0] == 's')
                t.field(out.root, field, subModels[std::stoi(field.substr(1))]);
            else
                t.field(out.root, field, mateModel(kinds[kindOf[std::stoi(field.substr(1))]]));
        }

        // Every body gets the connectors p and q, whether or not any mate uses them.
        for (const std::string& body : bodies)
            for (const char* end : {".p", ".q"})
                connector(out.root, body + end);
        for (const std::string& object : out.objects) {
            // Each object is placed with chance 0.15; bodies are placed through their kinematics,
            // subsystems through their own local_transform.
            if (!chance(0.15))
                continue;
            bool isBody = std::find(bodies.begin(), bodies.end(), object) != bodies.end();
            place(out.root, object + (isBody ? ".kinematics.local_transform" : ".local_transform"));
        }
        std::vector<Tamble::ExprPtr> controlled;
        for (const std::string& body : bodies)
            if (chance(0.1))
                controlled.push_back(lib.reference(out.root, body));
        // The array is assigned only when at least one body was drawn, so most runs leave the
        // field unset.
        if (!controlled.empty())
            t.assign(out.root, "kinematically_controlled", t.array(controlled));

        for (int m = 0; m < mates; ++m) {
            const std::string mate = "m" + std::to_string(m);
            // The two ends are drawn independently, so they may fall on the same body or even the
            // same connector.
            std::string first = bodies[pick(bodies.size())] + (chance(0.5) ? ".p" : ".q");
            std::string second = bodies[pick(bodies.size())] + (chance(0.5) ? ".p" : ".q");
            t.assign(out.root, mate + ".charges", lib.connectors(out.root, first, second));
            // Kinds 1 and 3 take an angle in quarter steps from -2 to 2; kinds 2 and 3 take a
            // position in half steps from -4 to 4.
            if (kindOf[m] == 1 || kindOf[m] == 3)
                t.assign(out.root, mate + ".initial_angle", lib.real(between(-8, 8) * 0.25));
            if (kindOf[m] == 2 || kindOf[m] == 3)
                t.assign(out.root, mate + ".position", lib.real(between(-8, 8) * 0.5));
        }
        t.sortInDeclarationOrder(out.root);
        return out;
    }

private:
    int between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); }
    // n must not be zero; bodies always holds at least the root bodies.
    size_t pick(size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(random); }
    bool chance(double p) { return std::bernoulli_distribution(p)(random); }
    // Multiples of 1/4, exact in any reading.
    double component() { return between(-12, 12) * 0.25; }

    // Any kind other than the three named ones, "mate" included, gives lib.mate.
    Tamble::ModelDeclPtr mateModel(const std::string& kind) {
        if (kind == "hinge")
            return lib.hinge;
        if (kind == "prismatic")
            return lib.prismatic;
        if (kind == "cylindrical")
            return lib.cylindrical;
        return lib.mate;
    }

    // A direction that is not the zero vector.
    Tamble::ExprPtr direction() {
        double x, y, z;
        // The draw is repeated until one component is nonzero; all three come out zero with
        // probability 1/15625.
        do {
            x = component(), y = component(), z = component();
        } while (x == 0 && y == 0 && z == 0);
        return lib.vector(x, y, z);
    }

    void connector(const Tamble::ModelDeclPtr& root, const std::string& path) {
        // The position may be the zero vector; only the two directions are kept off it.
        t.assign(root, path + ".position", lib.vector(component(), component(), component()));
        t.assign(root, path + ".main_axis", direction());
        t.assign(root, path + ".normal", direction());
    }

    void place(const Tamble::ModelDeclPtr& root, const std::string& transform) {
        t.assign(root, transform + ".position", lib.vector(component(), component(), component()));
        double x, y, z;
        // Draws the rotation axis the same way as direction, off the zero vector, while the angle
        // from component may be zero.
        do {
            x = component(), y = component(), z = component();
        } while (x == 0 && y == 0 && z == 0);
        t.assign(root, transform + ".rotation", lib.turn(component(), x, y, z));
    }

    TambleTest::TreeBuilder& t;
    TambleTest::PhysicsModels& lib;
    Tamble::DocPtr doc;
    Tamble::ModelDeclPtr part;
    std::mt19937_64 random;
};

} // namespace SnapTest
