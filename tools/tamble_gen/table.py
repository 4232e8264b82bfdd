"""Reading a table: one statement per line, every error naming the table file
and line."""

import re

from .model import Bundle, Field, Method, ModelClass, Operator, Param
from .names import TableError, check_bundle_name, check_class_name, check_member_name, check_param_name
from .spelling import SCALARS

IDENT = r"[A-Za-z_][A-Za-z0-9_]*"
QNAME = r"[A-Za-z_][A-Za-z0-9_]*(?:::[A-Za-z_][A-Za-z0-9_]*)?"


def parse_table(path):
    bundle = Bundle(path)
    current = None
    lines = read_lines(path)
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
                check_bundle_name(rest)
                bundle.name = rest
            elif bundle.name is None:
                raise TableError("the table must start with 'bundle <Name>'")
            elif word == "class":
                m = re.fullmatch(rf"({IDENT})\s*(?::\s*({QNAME}))?", rest)
                if not m:
                    raise TableError("expected 'class <Name> [: <Base>]'")
                check_class_name(m.group(1))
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
                if any(p.kind == "RealArray" for p in params):
                    raise TableError("an operator's operands are Real or models")
                bundle.operators.append(Operator(m.group(1), params, parse_result(bundle, m.group(3)), where))
            elif current is None:
                raise TableError(f"'{word}' outside a class")
            elif word in ("field", "narrow"):
                m = re.fullmatch(rf"({IDENT}(?:\s*,\s*{IDENT})*)\s*:\s*({QNAME})(\[\])?", rest)
                if not m:
                    raise TableError(f"expected '{word} <name>[, <name>...]: <Type>'")
                type_name, is_array = m.group(2), bool(m.group(3))
                for name in re.split(r"\s*,\s*", m.group(1)):
                    current.fields.append(make_field(bundle, name, type_name, is_array, word == "narrow", where))
            elif word == "onInit":
                if rest:
                    raise TableError("'onInit' takes nothing")
                current.on_init = True
            elif word in ("method", "static"):
                m = re.fullmatch(rf"({IDENT})\s*\((.*)\)\s*->\s*(\S+)", rest)
                if not m:
                    raise TableError(f"expected '{word} <name>(<params>) -> <Result>'")
                check_member_name("method", m.group(1))
                current.methods.append(Method(m.group(1), parse_params(bundle, m.group(2)),
                                              parse_result(bundle, m.group(3)), word == "static", where))
            else:
                raise TableError(f"unknown statement '{word}'")
        except TableError as error:
            raise TableError(f"{where}: {error}") from None
    if bundle.name is None:
        raise TableError(f"{path}:1: no 'bundle <Name>' line")
    return bundle


def read_lines(path):
    with open(path, "rb") as table:
        data = table.read()
    try:
        return data.decode("utf-8").splitlines()
    except UnicodeDecodeError as error:
        number = data[:error.start].count(b"\n") + 1
        raise TableError(f"{path}:{number}: not UTF-8 text") from None


def qualify(bundle, name):
    return name if "::" in name else f"{bundle.name}::{name}"


def make_field(bundle, name, type_name, is_array, narrowed, where):
    check_member_name("field", name)
    if type_name in SCALARS:
        if is_array or narrowed:
            raise TableError(f"field '{name}': only model fields can be arrays or narrowed")
        return Field(name, type_name, None, False, where)
    return Field(name, "Array" if is_array else "Object", qualify(bundle, type_name), narrowed, where)


def parse_params(bundle, text):
    params = []
    for part in filter(None, (p.strip() for p in text.split(","))):
        m = re.fullmatch(rf"({QNAME})(\[(\d*)\]|\?)?\s+({IDENT})", part)
        if not m:
            raise TableError(f"bad parameter '{part}'")
        type_name, suffix, size, name = m.groups()
        is_array = suffix is not None and suffix.startswith("[")
        check_param_name(name, [p.name for p in params])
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

