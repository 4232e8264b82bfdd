"""The C++ side of a bundle: one header per class, the forward header and the
bundle source with class bodies, adapters, member-method tables and the
registration entry point."""

from .spelling import (CORE_OBJECT, HEADER_NOTE, SCALARS, adapter_name, bundles_of, cpp_model, factory_name, field_type,
                       method_declaration, operator_adapter, operator_key, ptr, result_type, table_label,
                       table_name)



# The guard of a bundle's member-method tables (MemberTablesOnce), in bundles
# that have member methods.
TABLES_ONCE = "memberTablesOnce"


def has_member_methods(bundle):
    return any(not method.static for cls in bundle.classes for method in cls.methods)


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
    if has_member_methods(bundle):
        out.append("// Written by the first registration only; see MemberTablesOnce.")
        out.append(f"static Tamble::Core::MemberTablesOnce {TABLES_ONCE};")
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

    out.append(f"static ObjectPtr {factory_name(cls)}() {{ return std::make_shared<{name}>(); }}")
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
    guard = f"{TABLES_ONCE}, " if has_member_methods(cls.bundle) else ""
    out.append(f"    if (Tamble::Core::MemberMethod method = Tamble::Core::findMemberMethod({guard}{table_name(cls)}, name))")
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
    out = [f"// {'-' * 72} registration", ""]
    if has_member_methods(bundle):
        # The table entries, in table order; the entry point runs this once per process.
        out.append("static void fillMemberTables() {")
        for cls in bundle.classes:
            for method in cls.methods:
                if not method.static:
                    out.append(f'    {table_name(cls)}["{method.name}"] = {adapter_name(cls, method)};')
        out += ["}", ""]
    out += [f'extern "C" void {ns}_register_factories(void* p) {{',
           "    if (!p)",
           "        return;",
           "    auto& context = *static_cast<Tamble::Core::EvaluatorContext*>(p);"]
    for op in bundle.operators:
        method = "registerBinaryOperatorMethod" if len(op.params) == 2 else "registerUnaryOperatorMethod"
        out.append(f'    context.{method}("{operator_key(bundle, op)}", {ns}::{operator_adapter(op)});')
    for cls in bundle.classes:
        out.append(f'    context.registerFactory("{cls.qname}", {ns}::{factory_name(cls)});')
        for method in cls.methods:
            if method.static:
                out.append(f'    context.registerStaticMethod("{cls.qname}::{method.name}", {adapter_name(cls, method)});')
    if has_member_methods(bundle):
        out.append(f"    {TABLES_ONCE}.fill(fillMemberTables);")
    out += ["}", ""]
    return out


def outputs(bundle):
    files = [f"include/{bundle.name}/{cls.name}.h" for cls in bundle.classes]
    return files + [f"include/{bundle.name}/{bundle.name}Forward.h", "bundle.cpp"]

