"""Errors of a table, and the names a table may not give because the
generated code already uses them (tools/tamble_gen.py's docstring lists them).
"""


class TableError(Exception):
    pass


# C++17 keywords and alternative tokens, and those C++20 adds, so that the
# headers also compile for a newer host.
CPP_KEYWORDS = frozenset("""
    alignas alignof and and_eq asm auto bitand bitor bool break case catch char char16_t char32_t
    class compl const const_cast constexpr continue decltype default delete do double dynamic_cast
    else enum explicit export extern false float for friend goto if inline int long mutable namespace
    new noexcept not not_eq nullptr operator or or_eq private protected public register
    reinterpret_cast return short signed sizeof static static_assert static_cast struct switch
    template this thread_local throw true try typedef typeid typename union unsigned using virtual
    void volatile wchar_t while xor xor_eq
    char8_t co_await co_return co_yield concept consteval constinit requires
""".split())

# What a generated class sees of Tamble::Core::Object (tamble/Object.h): its
# public and protected members. A field or method of one of these names
# would overload or hide it.
OBJECT_MEMBERS = frozenset("""
    Object onInit setDynamic extractObjectFieldsTo extractEntriesTo getDynamic callDynamic
    triggerOnInit getType getTypeList getName getOwner get getValues
""".split())

# The protected data member of Tamble::Core::Object that every generated
# constructor appends to; a field whose member would be named like it hides it.
OBJECT_DATA_MEMBERS = frozenset({"m_type_list"})

# Generated data members are 'm_' and the field's name.
MEMBER_PREFIX = "m_"

# The generated source names these unqualified, in class bodies and adapters.
UNQUALIFIED_TYPES = frozenset({"Any", "ObjectPtr"})

# Every SWIG Python proxy has this property (whether Python owns the object);
# an accessor or method of that name would silently replace it.
PROXY_MEMBERS = frozenset({"thisown"})

# Namespaces the generated code names: a bundle or class of that name would
# capture or break every use.
USED_NAMESPACES = frozenset({"std", "Tamble"})

# What the adapters and the method lookup call their own parameters and locals.
ADAPTER_LOCALS = frozenset({"args", "self", "receiver", "lhs", "rhs", "method"})


def check_keyword(kind, name):
    if name in CPP_KEYWORDS:
        raise TableError(f"{kind} name '{name}' is a C++ keyword")


def check_bundle_name(name):
    check_keyword("bundle", name)
    if name in USED_NAMESPACES or name in UNQUALIFIED_TYPES:
        raise TableError(f"bundle name '{name}' is taken by the generated code")


def check_class_name(name):
    check_keyword("class", name)
    if name in USED_NAMESPACES or name in UNQUALIFIED_TYPES:
        raise TableError(f"class name '{name}' is taken by the generated code")


def check_member_name(kind, name):
    """A field's or a method's name: both are names in the class's scope."""
    check_keyword(kind, name)
    if name in OBJECT_MEMBERS:
        raise TableError(f"{kind} name '{name}' is a member of Tamble::Core::Object")
    if kind == "field" and MEMBER_PREFIX + name in OBJECT_DATA_MEMBERS:
        raise TableError(f"{kind} name '{name}': its member {MEMBER_PREFIX}{name} would hide "
                         f"that of Tamble::Core::Object")
    if name.startswith(MEMBER_PREFIX):
        raise TableError(f"{kind} name '{name}': names starting with '{MEMBER_PREFIX}' are kept "
                         f"for the generated data members")
    if name in UNQUALIFIED_TYPES:
        raise TableError(f"{kind} name '{name}' is taken by the generated code")
    if name in PROXY_MEMBERS:
        raise TableError(f"{kind} name '{name}' is taken by the Python wrappers")


def check_param_name(name, earlier):
    check_keyword("parameter", name)
    if name in ADAPTER_LOCALS or name in UNQUALIFIED_TYPES or name in earlier:
        raise TableError(f"parameter name '{name}' is taken")
