"""The loaded bundles: their classes, fields, methods and operators, the
lookups the emitters need and the checks a bundle passes before anything is
generated. Every declaration keeps its line as "<table file>:<number>", the
start of each error about it."""

from .names import TableError
from .spelling import adapter_name, factory_name, operator_adapter, table_name


class Field:
    def __init__(self, name, kind, model, narrowed, line):
        self.name = name
        self.kind = kind          # "Real", "Bool", "String", "Object" or "Array"
        self.model = model        # qualified model of Object and Array fields
        self.narrowed = narrowed  # re-declared: no member of its own
        self.line = line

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

    def derives_from(self, qname, ancestor, where):
        return any(c.qname == ancestor for c in self.chain(self.cls(qname, where)))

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
            if cls.name in self.bundles:
                # Inside the bundle's namespace it would stand for every use of that bundle's name.
                raise TableError(f"{cls.line}: class name '{cls.name}' is the name of a bundle")
            self.chain(cls)
            seen = set()
            for field in cls.fields:
                if field.name in seen:
                    raise TableError(f"{field.line}: {cls.qname} declares '{field.name}' twice")
                seen.add(field.name)
                if field.is_model:
                    self.cls(field.model, field.line)
                inherited = self.inherited(cls, field.name)
                if field.narrowed:
                    if inherited is None:
                        raise TableError(f"{field.line}: {cls.qname} narrows '{field.name}', which no base declares")
                    if inherited.kind != field.kind:
                        raise TableError(f"{field.line}: '{field.name}' must keep its kind when narrowed")
                    if not self.derives_from(field.model, inherited.model, field.line):
                        raise TableError(f"{field.line}: {field.model} does not derive from {inherited.model}")
                elif inherited is not None:
                    raise TableError(f"{field.line}: {cls.qname} declares '{field.name}' again; use 'narrow'")
            member_names = set()
            for method in cls.methods:
                if method.name in member_names:
                    raise TableError(f"{method.line}: '{method.name}' is declared twice")
                member_names.add(method.name)
                self.check_signature(method.params, method.result, method.line)
            self.check_member_names(cls)
        operators = {}
        for op in bundle.operators:
            self.check_signature(op.params, op.result, op.line)
            owner = self.operator_owner(op)
            if owner.bundle is not bundle:
                raise TableError(f"{op.line}: an operator needs a model operand of this bundle")
            # One adapter and one hand-written function per symbol and operand types.
            operands = ", ".join(p.model or p.kind for p in op.params)
            signature = f"operator {op.symbol} ({operands})"
            if signature in operators:
                raise TableError(f"{op.line}: {signature} is declared twice (first at {operators[signature]})")
            operators[signature] = op.line
        check_generated_names(bundle)

    def check_member_names(self, cls):
        """Fields and methods share the class's scope, and that of every class
        derived from it: a name is a field or a method of the chain, not both,
        and never the class's own name, which names its constructor. The
        later declaration is the one refused."""
        taken = {}
        for level in reversed(self.chain(cls)[1:]):
            for field in level.fields:
                taken.setdefault(field.name, ("field", field.line, level))
            for method in level.methods:
                taken.setdefault(method.name, ("method", method.line, level))
        own = [("field", f) for f in cls.fields] + [("method", m) for m in cls.methods]
        own.sort(key=lambda entry: line_number(entry[1].line))
        for kind, member in own:
            if member.name == cls.name:
                raise TableError(f"{member.line}: {kind} name '{member.name}' is the name of its class")
            if member.name in taken:
                other_kind, other_line, level = taken[member.name]
                if other_kind != kind:
                    raise TableError(f"{member.line}: {kind} '{member.name}' has the name of "
                                     f"{other_kind} '{member.name}' of {level.qname} ({other_line})")
            else:
                taken[member.name] = (kind, member.line, cls)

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



def line_number(where):
    return int(where.rsplit(":", 1)[1])


def check_generated_names(bundle):
    """Two table lines must not give the generated code one name: the
    adapters, member-method tables, factories and classes of a bundle are
    named by joining class, method and operand names with underscores."""
    seen = {}

    def claim(name, where):
        if name in seen:
            raise TableError(f"{where}: the generated name {name} is already given by the line at {seen[name]}")
        seen[name] = where

    for cls in bundle.classes:
        claim(cls.name, cls.line)
        claim(factory_name(cls), cls.line)
        claim(table_name(cls), cls.line)
        for method in cls.methods:
            claim(adapter_name(cls, method), method.line)
    for op in bundle.operators:
        claim(operator_adapter(op), op.line)
