"""The SWIG declarations of a bundle's classes."""

from .spelling import CORE_OBJECT, HEADER_NOTE, field_type, method_declaration, table_label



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


