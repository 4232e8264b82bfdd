#!/usr/bin/env python3
"""Generates the model classes of one bundle from its model table.

Usage:
    tamble_gen.py TABLE [--with TABLE ...] --out DIR
    tamble_gen.py TABLE [--with TABLE ...] --list
    tamble_gen.py TABLE [--with TABLE ...] --swig FILE

TABLE is the bundle's table; every bundle whose classes it names (as bases,
field models, parameters or results) is passed with --with. The generator
writes, below DIR:

    include/NS/<Class>.h     one header per class
    include/NS/NSForward.h   forward declarations and the registration entry point
    bundle.cpp               class bodies, factories, adapters, member-method
                             tables and NS_register_factories

Files whose content is unchanged are not rewritten, so an edit of one table
rebuilds only what really changed. --list prints the output paths (relative
to DIR) without writing anything.

--swig writes FILE instead: the SWIG declarations of the bundle's classes
(shared-pointer handling, constructor, field accessors, methods and the
reflective operations, bases before derived classes), followed by one list
type NS_<Class>_Vector per class in byte order of the class name unless the
file is %import-ed; the macro %NS_headers includes the class headers in the
wrapper source (done by the file itself unless it is %import-ed). A Python wrapper module %includes it to wrap the bundle,
or %imports it to know the classes and their up-casts without wrapping them.

Table syntax (one statement per line, '#' starts a comment):

    bundle Math
    class Vec3                          base Tamble::Core::Object
    class RigidBody : Body              base in this bundle
    class Body : Physics::Body          base in another bundle
        field x, y, z: Real             Real | Bool | String | Model | Model[]
        narrow kinematics: Kinematics   re-declared field with a narrower model
        onInit                          the class has a hand-written onInit
        method cross(Vec3 b) -> Vec3    hand-written const member, in the table
        static fromXYZ(Real x, Real y, Real z) -> Vec3
    operator + (Vec3 a, Vec3 b) -> Vec3 hand-written free operator

Parameters are Real, Real[], Real[N] or a model; a model parameter written
`Model?` may arrive empty and is passed on as it is, any other model parameter
that narrows to an empty pointer makes the adapter return Undefined without
calling the method. `Real[N]` is an array that the method reads N values of:
a shorter one makes the adapter return Undefined without calling the method.
Results are Real, Bool or a model.

Registration order: the operators in table order, then each class in table
order with its factory followed by its methods and static methods in table
order.

Names a table may not use, since the generated code would not compile or
would quietly do something else (each is refused with the table file and
line; the lists live in tamble_gen/names.py):

    every name       a C++ keyword or alternative token (C++17 and C++20:
                     class, delete, and, not, requires, ...)
    bundle, class    std, Tamble (namespaces the code names), Any, ObjectPtr
                     (names the bundle source uses unqualified); a class
                     also not the name of a loaded bundle, its own included
    field, method    a member of Tamble::Core::Object that a generated class
                     sees: Object, onInit, setDynamic, extractObjectFieldsTo,
                     extractEntriesTo, getDynamic, callDynamic, triggerOnInit,
                     getType, getTypeList, getName, getOwner, get, getValues;
                     a field type_list (its member m_type_list would hide the
                     type list); any name starting with m_ (the generated
                     data members); Any, ObjectPtr; thisown (the ownership
                     property of every Python proxy); the name of its own
                     class; and a name that is a field on one level of a
                     class chain and a method on another or the same
    parameter        the adapters' own names: args, self, receiver, lhs, rhs,
                     method; Any, ObjectPtr; a name used twice in one list

Names the generated class bodies give their own parameters and locals
(name, value, out, field, walk, method, args, capacity) may be field names:
the bodies read fields through this->. Neither may two table lines produce
one generated name (adapters NS_C_wrapper_m, tables NS__C__methodMap,
factories C__factory__create, operator adapters), nor one operator symbol
take the same operand types twice.
"""

import os
import sys

# The build runs the generator from the source tree; leave no bytecode there.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from tamble_gen.cli import main  # noqa: E402  (the package beside this file)

if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
