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
"""

import argparse
import os
import re
import sys

CORE_OBJECT = "Tamble::Core::Object"
SCALARS = {"Real": "double", "Bool": "bool", "String": "std::string"}
OPERATOR_WORDS = {"+": "Plus", "-": "Minus", "*": "Star", "/": "Slash"}
IDENT = r"[A-Za-z_][A-Za-z0-9_]*"
# Names the adapters use for their own locals.
RESERVED_PARAMS = {"args", "self", "receiver", "lhs", "rhs", "method"}
QNAME = r"[A-Za-z_][A-Za-z0-9_]*(?:::[A-Za-z_][A-Za-z0-9_]*)?"


class TableError(Exception):
    pass


class Field:
    def __init__(self, name, kind, model, narrowed):
        self.name = name
        self.kind = kind          # "Real", "Bool", "String", "Object" or "Array"
        self.model = model        # qualified model of Object and Array fields
        self.narrowed = narrowed  # re-declared: no member of its own

    @property
    def is_model(self):
        return self.kind in ("Object", "Array")


class Param:
    def __init__(self, name, kind, model=None, nullable=False, min_size=0):
        self.name = name
        self.kind = kind          # "Real", "RealArray" or "Object"
        self.model = model
        self.nullable = nullable
        self.min_size = min_size  # RealArray: fewest values the method reads


class Method:
    def __init__(self, name, params, result, static, line):
        self.name = name
        self.params = params
        self.result = result      # "Real", "Bool" or a qualified model
        self.static = static
        self.line = line


class Operator:
    def __init__(self, symbol, params, result, line):
        self.symbol = symbol
        self.params = params
        self.result = result
        self.line = line


class ModelClass:
    def __init__(self, bundle, name, base, line):
        self.bundle = bundle
        self.name = name
        self.base = base          # qualified name, or None for Tamble::Core::Object
        self.line = line
        self.fields = []
        self.methods = []         # member and static, in table order
        self.on_init = False

    @property
    def qname(self):
        return f"{self.bundle.name}::{self.name}"


class Bundle:
    def __init__(self, path):
        self.path = path
        self.name = None
        self.classes = []
        self.operators = []


# ---------------------------------------------------------------- parsing


def parse_table(path):
    bundle = Bundle(path)
    current = None
    with open(path, encoding="utf-8") as table:
        lines = table.read().splitlines()
    for number, raw in enumerate(lines, 1):
        text = raw.split("#", 1)[0].strip()
        if not text:
            continue
        where = f"{path}:{number}"
        word = text.split(None, 1)[0]
        rest = text[len(word):].strip()
        try:
            if word == "bundle":
                if bundle.name or not re.fullmatch(IDENT, rest):
                    raise TableError("one 'bundle <Name>' line is expected")
                bundle.name = rest
            elif bundle.name is None:
                raise TableError("the table must start with 'bundle <Name>'")
            elif word == "class":
                m = re.fullmatch(rf"({IDENT})\s*(?::\s*({QNAME}))?", rest)
                if not m:
                    raise TableError("expected 'class <Name> [: <Base>]'")
                # No base means Tamble::Core::Object.
                base = qualify(bundle, m.group(2)) if m.group(2) else None
                current = ModelClass(bundle, m.group(1), base, where)
                bundle.classes.append(current)
            elif word == "operator":
                current = None
                m = re.fullmatch(r"([-+*/])\s*\((.*)\)\s*->\s*(\S+)", rest)
                if not m:
                    raise TableError("expected 'operator <+|-|*|/> (<params>) -> <Result>'")
                params = parse_params(bundle, m.group(2))
                if not 1 <= len(params) <= 2:
                    raise TableError("an operator takes one or two operands")
                bundle.operators.append(Operator(m.group(1), params, parse_result(bundle, m.group(3)), where))
            elif current is None:
                raise TableError(f"'{word}' outside a class")
            elif word in ("field", "narrow"):
                m = re.fullmatch(rf"({IDENT}(?:\s*,\s*{IDENT})*)\s*:\s*({QNAME})(\[\])?", rest)
                if not m:
                    raise TableError(f"expected '{word} <name>[, <name>...]: <Type>'")
                type_name, is_array = m.group(2), bool(m.group(3))
                for name in re.split(r"\s*,\s*", m.group(1)):
                    current.fields.append(make_field(bundle, name, type_name, is_array, word == "narrow"))
            elif word == "onInit":
                if rest:
                    raise TableError("'onInit' takes nothing")
                current.on_init = True
            elif word in ("method", "static"):
                m = re.fullmatch(rf"({IDENT})\s*\((.*)\)\s*->\s*(\S+)", rest)
                if not m:
                    raise TableError(f"expected '{word} <name>(<params>) -> <Result>'")
                current.methods.append(Method(m.group(1), parse_params(bundle, m.group(2)),
                                              parse_result(bundle, m.group(3)), word == "static", where))
            else:
                raise TableError(f"unknown statement '{word}'")
        except TableError as error:
            raise TableError(f"{where}: {error}") from None
    if bundle.name is None:
        raise TableError(f"{path}: no 'bundle <Name>' line")
    return bundle


def qualify(bundle, name):
    return name if "::" in name else f"{bundle.name}::{name}"


def make_field(bundle, name, type_name, is_array, narrowed):
    if type_name in SCALARS:
        if is_array or narrowed:
            raise TableError(f"field '{name}': only model fields can be arrays or narrowed")
        return Field(name, type_name, None, False)
    return Field(name, "Array" if is_array else "Object", qualify(bundle, type_name), narrowed)


def parse_params(bundle, text):
    params = []
    for part in filter(None, (p.strip() for p in text.split(","))):
        m = re.fullmatch(rf"({QNAME})(\[(\d*)\]|\?)?\s+({IDENT})", part)
        if not m:
            raise TableError(f"bad parameter '{part}'")
        type_name, suffix, size, name = m.groups()
        is_array = suffix is not None and suffix.startswith("[")
        if name in RESERVED_PARAMS or name in (p.name for p in params):
            raise TableError(f"parameter name '{name}' is taken")
        if type_name == "Real":
            if suffix == "?":
                raise TableError(f"parameter '{name}': only a model can be optional")
            if size is not None and size != "" and int(size) < 1:
                raise TableError(f"parameter '{name}': an array must need at least one value")
            if is_array:
                params.append(Param(name, "RealArray", min_size=int(size or 0)))
            else:
                params.append(Param(name, "Real"))
        elif type_name in SCALARS:
            raise TableError(f"parameter '{name}': Bool and String parameters are not supported")
        elif is_array:
            raise TableError(f"parameter '{name}': only arrays of Real are supported")
        else:
            params.append(Param(name, "Object", qualify(bundle, type_name), suffix == "?"))
    return params


def parse_result(bundle, text):
    if text in ("Real", "Bool"):
        return text
    if not re.fullmatch(QNAME, text) or text in SCALARS:
        raise TableError(f"bad result '{text}'")
    return qualify(bundle, text)


# ---------------------------------------------------------------- model


class Model:
    """All loaded bundles, with the lookups the emitters need."""

    def __init__(self, bundles):
        self.bundles = {b.name: b for b in bundles}
        self.classes = {}
        for bundle in bundles:
            for cls in bundle.classes:
                if cls.qname in self.classes:
                    raise TableError(f"{cls.line}: class {cls.qname} is declared twice")
                self.classes[cls.qname] = cls

    def cls(self, qname, where):
        if qname not in self.classes:
            raise TableError(f"{where}: unknown model {qname} (is its table passed with --with?)")
        return self.classes[qname]

    def chain(self, cls):
        """The class and its generated ancestors, most derived first."""
        chain, seen = [cls], {cls.qname}
        while chain[-1].base:
            base = self.cls(chain[-1].base, chain[-1].line)
            if base.qname in seen:
                raise TableError(f"{cls.line}: the bases of {cls.qname} form a cycle")
            seen.add(base.qname)
            chain.append(base)
        return chain

    def derives_from(self, qname, ancestor):
        return any(c.qname == ancestor for c in self.chain(self.cls(qname, "")))

    def visible_fields(self, cls):
        """Every field of the chain by name, as the most derived level declares it."""
        fields = {}
        for level in self.chain(cls):
            for field in level.fields:
                fields.setdefault(field.name, field)
        return fields

    def inherited(self, cls, name):
        """The field of that name as the nearest ancestor declares it, or None."""
        for level in self.chain(cls)[1:]:
            for field in level.fields:
                if field.name == name:
                    return field
        return None

    def storage(self, cls, name):
        """The class whose member stores the field (where it is declared un-narrowed)."""
        for level in self.chain(cls):
            for field in level.fields:
                if field.name == name and not field.narrowed:
                    return level
        raise TableError(f"{cls.line}: no member stores {name}")

    def stored_field(self, cls, name):
        level = self.storage(cls, name)
        return next(f for f in level.fields if f.name == name)

    def validate(self, bundle):
        names = set()
        for cls in bundle.classes:
            if cls.name in names:
                raise TableError(f"{cls.line}: class {cls.name} is declared twice")
            names.add(cls.name)
            self.chain(cls)
            seen = set()
            for field in cls.fields:
                if field.name in seen:
                    raise TableError(f"{cls.line}: {cls.qname} declares '{field.name}' twice")
                seen.add(field.name)
                if field.is_model:
                    self.cls(field.model, cls.line)
                inherited = self.inherited(cls, field.name)
                if field.narrowed:
                    if inherited is None:
                        raise TableError(f"{cls.line}: {cls.qname} narrows '{field.name}', which no base declares")
                    if inherited.kind != field.kind:
                        raise TableError(f"{cls.line}: '{field.name}' must keep its kind when narrowed")
                    if not self.derives_from(field.model, inherited.model):
                        raise TableError(f"{cls.line}: {field.model} does not derive from {inherited.model}")
                elif inherited is not None:
                    raise TableError(f"{cls.line}: {cls.qname} declares '{field.name}' again; use 'narrow'")
            member_names = set()
            for method in cls.methods:
                if method.name in member_names:
                    raise TableError(f"{method.line}: '{method.name}' is declared twice")
                member_names.add(method.name)
                self.check_signature(method.params, method.result, method.line)
        for op in bundle.operators:
            self.check_signature(op.params, op.result, op.line)
            owner = self.operator_owner(op)
            if owner.bundle is not bundle:
                raise TableError(f"{op.line}: an operator needs a model operand of this bundle")

    def check_signature(self, params, result, where):
        for param in params:
            if param.kind == "Object":
                self.cls(param.model, where)
        if result not in ("Real", "Bool"):
            self.cls(result, where)

    def operator_owner(self, op):
        """The class whose header declares the operator: its first model operand."""
        for param in op.params:
            if param.kind == "Object":
                return self.cls(param.model, op.line)
        raise TableError(f"{op.line}: an operator needs a model operand")


# ---------------------------------------------------------------- C++ spelling


def cpp_model(qname):
    return qname  # models are always spelled qualified: Math::Vec3


def ptr(qname):
    return f"std::shared_ptr<{cpp_model(qname)}>"


def field_type(field, model_name=None):
    model_name = model_name or field.model
    if field.kind in SCALARS:
        return SCALARS[field.kind]
    if field.kind == "Object":
        return ptr(model_name)
    return f"std::vector<{ptr(model_name)}>"


def param_type(param):
    return {"Real": "double", "RealArray": "std::vector<double>"}.get(param.kind) or ptr(param.model)


def result_type(result):
    return {"Real": "double", "Bool": "bool"}.get(result) or ptr(result)


def operand_type(param):
    """Spelling of an operand type inside operator keys and adapter names."""
    return "Real" if param.kind == "Real" else param.model.replace("::", ".")


def operator_key(bundle, op):
    return f"{bundle.name}::operator_{op.symbol}" + "".join(f"::{operand_type(p)}" for p in op.params)


def operator_adapter(op):
    types = "_".join(operand_type(p).replace(".", "_") for p in op.params)
    return f"operator_{OPERATOR_WORDS[op.symbol]}_{types}"


def adapter_name(cls, method):
    return f"{cls.bundle.name}_{cls.name}_wrapper_{method.name}"


def table_name(cls):
    return f"{cls.bundle.name}__{cls.name}__methodMap"


def method_declaration(method):
    """The declaration of a hand-written method inside its class."""
    params = ", ".join(f"{param_type(p)} {p.name}" for p in method.params)
    if method.static:
        return f"    static {result_type(method.result)} {method.name}({params});"
    return f"    {result_type(method.result)} {method.name}({params}) const;"


def bundles_of(qnames):
    return sorted({q.split("::")[0] for q in qnames})


HEADER_NOTE = "// Generated by tools/tamble_gen.py from {table}: edit the table, not this file."


# ---------------------------------------------------------------- headers


def emit_forward(bundle):
    out = [HEADER_NOTE.format(table=table_label(bundle)), "#pragma once", "", f"namespace {bundle.name} {{", ""]
    out += [f"class {cls.name};" for cls in bundle.classes]
    out += ["", f"}} // namespace {bundle.name}", "",
            "// Enters the bundle's factories, static methods, operators and member methods",
            "// into the Tamble::Core::EvaluatorContext that p points to.",
            f'extern "C" void {bundle.name}_register_factories(void* p);', ""]
    return "\n".join(out)


def emit_header(model, bundle, cls):
    referenced = [f.model for f in cls.fields if f.is_model]
    for method in cls.methods:
        referenced += [p.model for p in method.params if p.kind == "Object"]
        if method.result not in ("Real", "Bool"):
            referenced.append(method.result)
    operators = [op for op in bundle.operators if model.operator_owner(op) is cls]
    for op in operators:
        referenced += [p.model for p in op.params if p.kind == "Object"]
        if op.result not in ("Real", "Bool"):
            referenced.append(op.result)
    base = cls.base or CORE_OBJECT
    base_include = f"<{cls.base.replace('::', '/')}.h>" if cls.base else "<tamble/Object.h>"

    out = [HEADER_NOTE.format(table=table_label(bundle)), "#pragma once", ""]
    out.append(f"#include {base_include}")
    forwards = sorted(set(bundles_of(referenced)) | {bundle.name})
    out += [f"#include <{ns}/{ns}Forward.h>" for ns in forwards]
    out += ["#include <tamble/Any.h>", "", "#include <memory>", "#include <string>", "#include <utility>",
            "#include <vector>", "", f"namespace {bundle.name} {{", ""]
    out.append(f"class {cls.name} : public {base} {{")
    out.append("public:")
    out.append(f"    {cls.name}();")
    out.append(f"    ~{cls.name}() override;")

    if cls.fields:
        out.append("")
        for field in cls.fields:
            if field.narrowed:
                out.append(f"    // Narrowed view of the inherited member; empty for an object of another model.")
                out.append(f"    {field_type(field)} {field.name}() const;")
            else:
                out.append(f"    {field_type(field)} {field.name}() const {{ return m_{field.name}; }}")

    if cls.methods or cls.on_init:
        out.append("")
        out.append("    // Written by hand in the bundle's src/.")
        out += [method_declaration(method) for method in cls.methods]
        if cls.on_init:
            out.append("    void onInit() override;")

    out += ["",
            "    void setDynamic(const std::string& name, Tamble::Core::Any&& value) override;",
            "    void extractObjectFieldsTo(std::vector<Tamble::Core::ObjectPtr>& out) const override;",
            "    void extractEntriesTo(std::vector<std::pair<std::string, Tamble::Core::Any>>& out) const override;",
            "    Tamble::Core::Any getDynamic(const std::string& name) const override;",
            "    Tamble::Core::Any callDynamic(const std::string& name, const std::vector<Tamble::Core::Any>& args) override;",
            "    void triggerOnInit() override;",
            "",
            "protected:",
            f"    explicit {cls.name}(Tamble::Core::TypeListCapacity capacity);"]
    members = [f for f in cls.fields if not f.narrowed]
    if members:
        out.append("")
        for field in members:
            init = {"Real": " = 0.0", "Bool": " = false"}.get(field.kind, "")
            out.append(f"    {field_type(field)} m_{field.name}{init};")
    out += ["};", "", f"}} // namespace {bundle.name}", ""]

    if operators:
        out.append("// Free operators, written by hand in the bundle's src/.")
        for op in operators:
            params = ", ".join("double " + p.name if p.kind == "Real" else f"const {ptr(p.model)}& {p.name}"
                               for p in op.params)
            out.append(f"{result_type(op.result)} operator{op.symbol}({params});")
        out.append("")
    return "\n".join(out)


# ---------------------------------------------------------------- bundle source


def emit_bundle(model, bundle):
    out = [HEADER_NOTE.format(table=table_label(bundle)), ""]
    own = [f"<{bundle.name}/{cls.name}.h>" for cls in bundle.classes]
    foreign = set()
    for cls in bundle.classes:
        # Converting field pointers to ObjectPtr and casting needs complete types,
        # also for the inherited single-object fields that extractObjectFieldsTo lists.
        foreign.update(f.model for f in model.visible_fields(cls).values() if f.kind == "Object")
        for field in cls.fields:
            if field.is_model:
                foreign.add(field.model)
                foreign.add(model.stored_field(cls, field.name).model)
        for method in cls.methods:
            foreign.update(p.model for p in method.params if p.kind == "Object")
            if method.result not in ("Real", "Bool"):
                foreign.add(method.result)
    for op in bundle.operators:
        foreign.update(p.model for p in op.params if p.kind == "Object")
        if op.result not in ("Real", "Bool"):
            foreign.add(op.result)
    foreign = sorted(f"<{q.replace('::', '/')}.h>" for q in foreign) 
    includes = own + [f for f in foreign if f not in own]
    out += [f"#include {inc}" for inc in includes]
    out += ["", "#include <tamble/EvaluatorContext.h>", "#include <tamble/ModelSupport.h>", "",
            "#include <string>", "#include <utility>", "#include <vector>", "",
            "using Tamble::Core::Any;", "using Tamble::Core::ObjectPtr;", ""]

    out.append("// Member-method tables, one per class, filled only by the registration entry point.")
    out += [f"static Tamble::Core::MemberMethodTable {table_name(cls)};" for cls in bundle.classes]
    out.append("")

    for cls in bundle.classes:
        out += emit_class_body(model, cls)

    adapters = emit_adapters(model, bundle)
    if adapters:
        out += adapters
    out += emit_registration(model, bundle)
    return "\n".join(out)


def emit_class_body(model, cls):
    ns, name = cls.bundle.name, cls.name
    base = cls.base or CORE_OBJECT
    chain = model.chain(cls)
    type_names = [CORE_OBJECT] + [c.qname for c in reversed(chain)]
    visible = model.visible_fields(cls)
    ordered = sorted(visible, key=lambda n: n.encode())
    out = [f"// {'-' * 72} {cls.qname}", "", f"namespace {ns} {{", ""]

    out.append(f"static ObjectPtr {name}__factory__create() {{ return std::make_shared<{name}>(); }}")
    out.append("")
    out.append(f"// The type list is sized once for the whole chain: {', '.join(type_names)}.")
    out.append(f"{name}::{name}() : {name}(Tamble::Core::TypeListCapacity{{{len(type_names)}}}) {{}}")
    out.append("")
    out.append(f"{name}::{name}(Tamble::Core::TypeListCapacity capacity) : {base}(capacity) {{")
    out.append(f'    m_type_list.emplace_back("{cls.qname}");')
    out.append("}")
    out.append("")
    out.append(f"{name}::~{name}() = default;")
    out.append("")

    for field in (f for f in cls.fields if f.narrowed):
        stored = model.storage(cls, field.name).qname
        out.append(f"// No member of its own: {stored} stores the field.")
        out.append(f"{field_type(field)} {name}::{field.name}() const {{")
        if field.kind == "Object":
            out.append(f"    return std::dynamic_pointer_cast<{cpp_model(field.model)}>(m_{field.name});")
        else:
            out.append(f"    return Tamble::Core::narrowEach<{cpp_model(field.model)}>(m_{field.name});")
        out.append("}")
        out.append("")

    # getDynamic
    out.append(f"Any {name}::getDynamic(const std::string& name) const {{")
    for field in cls.fields:
        out.append(f'    if (name == "{field.name}")')
        out.append(f"        return {read_expr(field)};")
    out.append(f"    return {base}::getDynamic(name);")
    out.append("}")
    out.append("")

    # setDynamic
    out.append(f"void {name}::setDynamic(const std::string& name, Any&& value) {{")
    for field in cls.fields:
        out.append(f'    if (name == "{field.name}") {{')
        out += [f"        {line}" for line in store_lines(model, cls, field)]
        out.append("        return;")
        out.append("    }")
    out.append(f"    {base}::setDynamic(name, std::move(value));")
    out.append("}")
    out.append("")

    # extractEntriesTo
    out.append(f"void {name}::extractEntriesTo(std::vector<std::pair<std::string, Any>>& out) const {{")
    if ordered:
        out.append("    // Every field of the chain in byte order, read through the virtual getter so")
        out.append("    // that a narrowed field gives its narrowed value; then the dynamic values.")
        out.append(f"    for (const char* field : {{{', '.join(quote(n) for n in ordered)}}})")
        out.append("        out.emplace_back(field, getDynamic(field));")
    out.append(f"    Tamble::Core::Object::extractEntriesTo(out);")
    out.append("}")
    out.append("")

    # extractObjectFieldsTo
    singles = [n for n in ordered if visible[n].kind == "Object"]
    out.append(f"void {name}::extractObjectFieldsTo(std::vector<ObjectPtr>& out) const {{")
    if singles:
        out.append("    // Single-object fields of the chain in byte order, empty ones too, each")
        out.append("    // through the most derived accessor; arrays are never listed.")
        for field_name in singles:
            out.append(f"    out.push_back(this->{field_name}());")
    out.append(f"    Tamble::Core::Object::extractObjectFieldsTo(out);")
    out.append("}")
    out.append("")

    # triggerOnInit
    own_singles = [f for f in cls.fields if f.kind == "Object"]
    out.append(f"void {name}::triggerOnInit() {{")
    if own_singles:
        out.append("    {")
        out.append("        // This level's object fields first, in declaration order; array")
        out.append("        // elements are never triggered.")
        out.append("        Tamble::Core::FieldWalk walk(*this);")
        out.append("        if (!walk.entered())")
        out.append("            return; // back here through a cycle of object fields")
        for field in own_singles:
            out.append(f"        Tamble::Core::triggerObject(this->{field.name}());")
        out.append("    }")
    out.append(f"    {base}::triggerOnInit();")
    out.append("}")
    out.append("")

    # callDynamic
    out.append(f"Any {name}::callDynamic(const std::string& name, const std::vector<Any>& args) {{")
    out.append("    // Only this class's own table: member methods are not inherited.")
    out.append(f"    if (Tamble::Core::MemberMethod method = Tamble::Core::findMemberMethod({table_name(cls)}, name))")
    out.append("        return method(this, args);")
    out.append("    return Tamble::Core::Object::callDynamic(name, args);")
    out.append("}")
    out.append("")
    out.append(f"}} // namespace {ns}")
    out.append("")
    return out


def quote(text):
    return f'"{text}"'


def read_expr(field):
    # this-> keeps a field named like a parameter ("name", "out") unambiguous.
    if field.kind in SCALARS:
        return f"Any(this->{field.name}())"
    if field.kind == "Object":
        return f"Tamble::Core::objectAny(this->{field.name}())"
    return f"Tamble::Core::objectArrayAny(this->{field.name}())"


def store_lines(model, cls, field):
    member = f"m_{field.name}"
    if field.kind == "Real":
        return [f"{member} = value.asReal();"]
    if field.kind == "Bool":
        return [f"{member} = value.asBool();"]
    if field.kind == "String":
        return [f"{member} = value.asString();"]
    target = cpp_model(field.model)
    lines = []
    if field.narrowed:
        lines.append(f"// Kept in the inherited member; an object that is not a {field.model} is stored empty.")
    if field.kind == "Object":
        # Conversion happens before the store: a non-object leaves the field as it was.
        return lines + [f"{member} = Tamble::Core::narrowObject<{target}>(value);"]
    stored = cpp_model(model.stored_field(cls, field.name).model)
    lines.append("// Converted whole before the store, so a failure leaves the field as it was.")
    if stored == target:
        return lines + [f"{member} = Tamble::Core::narrowObjects<{target}>(value);"]
    return lines + [f"{member} = Tamble::Core::narrowObjects<{target}, {stored}>(value);"]


def convert_line(param, index, source):
    if param.kind == "Real":
        return f"double {param.name} = {source}[{index}].asReal();"
    if param.kind == "RealArray":
        return f"std::vector<double> {param.name} = Tamble::Core::realArray({source}[{index}]);"
    return f"auto {param.name} = Tamble::Core::narrowObject<{cpp_model(param.model)}>({source}[{index}]);"


def wrap_result(result, call):
    if result in ("Real", "Bool"):
        return f"Any({call})"
    return f"Tamble::Core::objectAny({call})"


def required_check(params):
    """After every conversion: a required model argument that narrowed to an
    empty pointer, or an array shorter than the method reads, means no call."""
    missing = [f"!{p.name}" for p in params if p.kind == "Object" and not p.nullable]
    missing += [f"{p.name}.size() < {p.min_size}" for p in params if p.kind == "RealArray" and p.min_size]
    if not missing:
        return []
    return [f"    if ({' || '.join(missing)})", "        return Any();"]


def emit_adapters(model, bundle):
    out = []
    for cls in bundle.classes:
        for method in cls.methods:
            out += emit_method_adapter(cls, method)
    if bundle.operators:
        out += [f"namespace {bundle.name} {{", ""]
        for op in bundle.operators:
            out += emit_operator_adapter(op)
        out += [f"}} // namespace {bundle.name}", ""]
    if out:
        out = [f"// {'-' * 72} native adapters", "",
               "// An adapter given too few arguments, a receiver of another class, a",
               "// required model argument of another model or an array shorter than the",
               "// method reads returns Undefined without calling the native code;",
               "// conversion failures throw from Any.", ""] + out
    return out


def emit_method_adapter(cls, method):
    name = adapter_name(cls, method)
    params = method.params
    out = []
    # A method without parameters reads no argument (extra ones are ignored).
    args_decl = "std::vector<Any> args" if params else "std::vector<Any> /*args*/"
    if not method.static:
        out.append(f"Any {name}(Tamble::Core::Object* self, {args_decl}) {{")
        out.append(f"    auto* receiver = dynamic_cast<{cpp_model(cls.qname)}*>(self);")
        out.append(f"    if (!receiver{f' || args.size() < {len(params)}' if params else ''})")
        out.append("        return Any();")
    else:
        out.append(f"Any {name}({args_decl}) {{")
        if params:
            out.append(f"    if (args.size() < {len(params)})")
            out.append("        return Any();")
    indices = list(range(len(params)))
    if method.static and not any(p.kind == "RealArray" for p in params):
        # Static adapters convert from the last argument to the first, except
        # those that build arrays, which go in order.
        indices.reverse()
    out += [f"    {convert_line(params[i], i, 'args')}" for i in indices]
    out += required_check(params)
    args = ", ".join(p.name for p in params)
    call = f"{cpp_model(cls.qname)}::{method.name}({args})" if method.static else f"receiver->{method.name}({args})"
    out.append(f"    return {wrap_result(method.result, call)};")
    out.append("}")
    out.append("")
    return out


def emit_operator_adapter(op):
    names = ["lhs", "rhs"][:len(op.params)]
    signature = ", ".join(f"Any {n}" for n in names)
    out = [f"Any {operator_adapter(op)}({signature}) {{"]
    for param, source in zip(op.params, names):
        if param.kind == "Real":
            out.append(f"    double {param.name} = {source}.asReal();")
        else:
            out.append(f"    auto {param.name} = Tamble::Core::narrowObject<{cpp_model(param.model)}>({source});")
    out += required_check(op.params)
    args = [p.name for p in op.params]
    call = f"::operator{op.symbol}({', '.join(args)})"
    out.append(f"    return {wrap_result(op.result, call)};")
    out.append("}")
    out.append("")
    return out


def emit_registration(model, bundle):
    ns = bundle.name
    out = [f"// {'-' * 72} registration", "",
           f'extern "C" void {ns}_register_factories(void* p) {{',
           "    if (!p)",
           "        return;",
           "    auto& context = *static_cast<Tamble::Core::EvaluatorContext*>(p);"]
    for op in bundle.operators:
        method = "registerBinaryOperatorMethod" if len(op.params) == 2 else "registerUnaryOperatorMethod"
        out.append(f'    context.{method}("{operator_key(bundle, op)}", {ns}::{operator_adapter(op)});')
    for cls in bundle.classes:
        out.append(f'    context.registerFactory("{cls.qname}", {cls.qname}__factory__create);')
        for method in cls.methods:
            if method.static:
                out.append(f'    context.registerStaticMethod("{cls.qname}::{method.name}", {adapter_name(cls, method)});')
            else:
                out.append(f'    {table_name(cls)}["{method.name}"] = {adapter_name(cls, method)};')
    out += ["}", ""]
    return out


# ---------------------------------------------------------------- SWIG declarations


SWIG_REFLECTIVE = [
    "    void setDynamic(const std::string& key, Tamble::Core::Any&& value);",
    "    Tamble::Core::Any getDynamic(const std::string& key) const;",
    "    Tamble::Core::Any callDynamic(const std::string& key, const std::vector<Tamble::Core::Any>& args);",
    "    void extractObjectFieldsTo(std::vector<std::shared_ptr<Tamble::Core::Object>>& output) const;",
    "    void extractEntriesTo(std::vector<std::pair<std::string, Tamble::Core::Any>>& output) const;",
    "    void triggerOnInit();",
]


def swig_order(bundle):
    """Table order, except that a base of this bundle comes before its first derived class."""
    by_name = {cls.qname: cls for cls in bundle.classes}
    ordered, placed = [], set()

    def place(cls):
        if cls.qname in placed:
            return
        if cls.base in by_name:
            place(by_name[cls.base])
        placed.add(cls.qname)
        ordered.append(cls)

    for cls in bundle.classes:
        place(cls)
    return ordered


def emit_swig(bundle):
    ns = bundle.name
    classes = swig_order(bundle)
    out = [HEADER_NOTE.format(table=table_label(bundle)), "",
           "// The class headers, for the wrapper source of a module that wraps or imports the bundle.",
           f"%define %{ns}_headers", "%{"]
    out += [f"#include <{ns}/{cls.name}.h>" for cls in bundle.classes]
    out += ["%}", "%enddef", "#ifndef SWIGIMPORTED", f"%{ns}_headers", "#endif", ""]
    out += [f"%tamble_shared_ptr({cls.qname})" for cls in classes]
    out += ["", f"namespace {ns} {{", ""]
    for cls in classes:
        out.append(f"class {cls.name} : public {cls.base or CORE_OBJECT} {{")
        out.append("public:")
        out.append(f"    {cls.name}();")
        for field in cls.fields:
            out.append(f"    {field_type(field)} {field.name}() const;")
        out += [method_declaration(method) for method in cls.methods]
        out += SWIG_REFLECTIVE
        out += ["};", ""]
    out += [f"}} // namespace {ns}", "", "#ifndef SWIGIMPORTED"]
    for cls in sorted(bundle.classes, key=lambda c: c.name.encode()):
        out.append(f"%template({ns}_{cls.name}_Vector) std::vector<std::shared_ptr<{cls.qname}>>;")
    out += ["#endif", ""]
    return "\n".join(out)


# ---------------------------------------------------------------- driver


def table_label(bundle):
    return os.path.basename(bundle.path)


def outputs(bundle):
    files = [f"include/{bundle.name}/{cls.name}.h" for cls in bundle.classes]
    return files + [f"include/{bundle.name}/{bundle.name}Forward.h", "bundle.cpp"]


def write_if_changed(path, text):
    try:
        with open(path, encoding="utf-8") as existing:
            if existing.read() == text:
                return
    except FileNotFoundError:
        pass
    os.makedirs(os.path.dirname(path) or ".", exist_ok=True)
    tmp = path + ".tmp"
    with open(tmp, "w", encoding="utf-8") as out:
        out.write(text)
    os.replace(tmp, path)


def generate(bundle, model, out_dir):
    files = {f"include/{bundle.name}/{bundle.name}Forward.h": emit_forward(bundle),
             "bundle.cpp": emit_bundle(model, bundle)}
    for cls in bundle.classes:
        files[f"include/{bundle.name}/{cls.name}.h"] = emit_header(model, bundle, cls)
    for relative, text in files.items():
        write_if_changed(os.path.join(out_dir, relative), text)


def main(argv):
    parser = argparse.ArgumentParser(description="Generates a bundle's model classes from its table.")
    parser.add_argument("table")
    parser.add_argument("--with", dest="others", action="append", default=[], metavar="TABLE",
                        help="table of a bundle whose classes this one names")
    parser.add_argument("--out", help="output folder")
    parser.add_argument("--list", action="store_true", help="print the output files and stop")
    parser.add_argument("--swig", metavar="FILE", help="write the SWIG declarations of the bundle to FILE")
    parser.add_argument("--stamp", help="file to touch after a successful run")
    args = parser.parse_args(argv)
    try:
        bundle = parse_table(args.table)
        others = [parse_table(path) for path in args.others]
        model = Model([bundle] + [o for o in others if o.name != bundle.name])
        model.validate(bundle)
    except (TableError, OSError) as error:
        print(f"tamble_gen: {error}", file=sys.stderr)
        return 1
    if args.list:
        print(";".join(outputs(bundle)))
        return 0
    if args.swig:
        write_if_changed(args.swig, emit_swig(bundle))
        return 0
    if not args.out:
        parser.error("--out is required unless --list is given")
    generate(bundle, model, args.out)
    if args.stamp:
        with open(args.stamp, "w", encoding="utf-8") as stamp:
            stamp.write("\n")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
