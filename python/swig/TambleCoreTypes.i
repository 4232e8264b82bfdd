// The core runtime types as the Tamble wrapper modules see them: the dynamic
// value "Any", the reflective object base "Object" and the vectors that cross
// the reflective calls ("AnyVector", "ObjectVector"). The core module
// %includes this file; every other module %imports it, so that its functions
// name these classes and share their type records.
//
// Needs TambleRuntime.i (for %tamble_shared_ptr) before it.

%tamble_shared_ptr(Tamble::Core::Object)

// Pointer aliases of the syntax tree: shared by name with whatever module
// hands such pointers out.
%tamble_shared_ptr(Tamble::Node)
%tamble_shared_ptr(Tamble::Document)
%tamble_shared_ptr(Tamble::ModelDeclaration)
%tamble_shared_ptr(Tamble::VarDeclaration)
%tamble_shared_ptr(Tamble::VarAssignment)
%tamble_shared_ptr(Tamble::MethodDeclaration)
%tamble_shared_ptr(Tamble::Parameter)
%tamble_shared_ptr(Tamble::ModelInitializer)
%tamble_shared_ptr(Tamble::ArrayType)
%tamble_shared_ptr(Tamble::PrimitiveType)
%tamble_shared_ptr(Tamble::OperatorOverload)
%tamble_shared_ptr(Tamble::Annotation)
%tamble_shared_ptr(Tamble::Type)
%tamble_shared_ptr(Tamble::Expression)
%tamble_shared_ptr(Tamble::Constant)
%tamble_shared_ptr(Tamble::Call)
%tamble_shared_ptr(Tamble::MemberAccess)
%tamble_shared_ptr(Tamble::Array)
%tamble_shared_ptr(Tamble::Unary)
%tamble_shared_ptr(Tamble::BinaryOp)
%tamble_shared_ptr(Tamble::Indexing)
%tamble_shared_ptr(Tamble::SortedAssignment)

namespace Tamble {
class Node;
class Document;
class ModelDeclaration;
class VarDeclaration;
class VarAssignment;
class MethodDeclaration;
class Parameter;
class ModelInitializer;
class ArrayType;
class PrimitiveType;
class OperatorOverload;
class Annotation;
class Type;
class Expression;
class Constant;
class Call;
class MemberAccess;
class Array;
class Unary;
class BinaryOp;
class Indexing;
class SortedAssignment;
typedef std::shared_ptr<Node> NodePtr;
typedef std::shared_ptr<Document> DocPtr;
typedef std::shared_ptr<ModelDeclaration> ModelDeclPtr;
typedef std::shared_ptr<VarDeclaration> VarDeclPtr;
typedef std::shared_ptr<VarAssignment> VarAssignPtr;
typedef std::shared_ptr<MethodDeclaration> MethodDeclPtr;
typedef std::shared_ptr<Parameter> ParamPtr;
typedef std::shared_ptr<ModelInitializer> ModelInitPtr;
typedef std::shared_ptr<ArrayType> ArrayTypePtr;
typedef std::shared_ptr<PrimitiveType> PrimitiveTypePtr;
typedef std::shared_ptr<OperatorOverload> OpOverloadPtr;
typedef std::shared_ptr<Annotation> AnnotationPtr;
typedef std::shared_ptr<Type> TypePtr;
typedef std::shared_ptr<Expression> ExprPtr;
typedef std::shared_ptr<Constant> ConstantPtr;
typedef std::shared_ptr<Call> CallPtr;
typedef std::shared_ptr<MemberAccess> MemberAccessPtr;
typedef std::shared_ptr<Array> ArrayPtr;
typedef std::shared_ptr<Unary> UnaryPtr;
typedef std::shared_ptr<BinaryOp> BinaryOpPtr;
typedef std::shared_ptr<Indexing> IndexingPtr;
typedef std::shared_ptr<SortedAssignment> SortedAssignmentPtr;
}

%define %tamble_syntax_tree_types()
%types(Tamble::NodePtr *, Tamble::DocPtr *, Tamble::ModelDeclPtr *, Tamble::VarDeclPtr *, Tamble::VarAssignPtr *,
       Tamble::MethodDeclPtr *, Tamble::ParamPtr *, Tamble::ModelInitPtr *, Tamble::ArrayTypePtr *,
       Tamble::PrimitiveTypePtr *, Tamble::OpOverloadPtr *, Tamble::AnnotationPtr *, Tamble::TypePtr *,
       Tamble::ExprPtr *, Tamble::ConstantPtr *, Tamble::CallPtr *, Tamble::MemberAccessPtr *, Tamble::ArrayPtr *,
       Tamble::UnaryPtr *, Tamble::BinaryOpPtr *, Tamble::IndexingPtr *, Tamble::SortedAssignmentPtr *);
%enddef

namespace Tamble {
namespace Core {

class Any;
class Object;
typedef std::shared_ptr<Object> ObjectPtr;

enum class AnyType : int { Int = 0, Real = 1, Bool = 2, String = 3, Object = 4, Array = 5, Undefined = 6 };

// A result Any is built in place and moved into the copy that Python owns:
// no SwigValueWrapper (a heap Any per call) and no second copy.
%feature("novaluewrapper") Any;
%typemap(out, noblock=1) Any {
    $result = SWIG_NewPointerObj(new Tamble::Core::Any(std::move($1)), $descriptor(Tamble::Core::Any *), SWIG_POINTER_OWN);
}

%feature("docstring") Any "A dynamic value: Int, Real, Bool, String, Object, Array or Undefined.

Any(value) makes one from None (Undefined), a bool, an int, a float, a str,
a list or tuple of such values, another Any (a copy) or a wrapped model object;
value() gives it back as a Python value."
class Any {
public:
    AnyType getType() const;
    bool isInt() const;
    bool isReal() const;
    bool isBool() const;
    bool isString() const;
    bool isObject() const;
    bool isArray() const;
    bool isUndefined() const;
    double asReal() const;
    int64_t asInt() const;
    bool asBool() const;
    std::string asString() const;
    std::shared_ptr<Tamble::Core::Object> asObject() const;
    std::vector<Tamble::Core::Any> asArray() const;
    static const char *typeToString(const AnyType &type);
    const char *typeAsString() const;
    %extend {
        Any(PyObject *value = 0) { return new Tamble::Core::Any(tamble_py::anyFromPython(value)); }
        PyObject *value() const { return tamble_py::anyToPython(*$self); }
        // Equal kinds and payloads; a plain Python value is compared as the Any it makes.
        PyObject *__eq__(PyObject *other) const { return tamble_py::compareAny(*$self, other, true); }
        PyObject *__ne__(PyObject *other) const { return tamble_py::compareAny(*$self, other, false); }
    }
    %pythoncode %{
    __hash__ = None

    def __repr__(self):
        if self.isUndefined():
            return "Any()"
        return "Any(%r)" % (self.value(),)
    %}
};

%feature("docstring") Object "The reflective base of every model object.";
class Object {
public:
    Object();
    virtual ~Object();
    std::vector<std::string> getTypeList() const;
    std::string getName() const;
    std::shared_ptr<Tamble::Core::Object> getOwner() const;
    virtual void setDynamic(const std::string &key, Tamble::Core::Any &&value);
    virtual Tamble::Core::Any getDynamic(const std::string &key) const;
    virtual Tamble::Core::Any callDynamic(const std::string &key, const std::vector<Tamble::Core::Any> &args);
    virtual void extractObjectFieldsTo(std::vector<std::shared_ptr<Tamble::Core::Object>> &output) const;
    virtual void extractEntriesTo(std::vector<std::pair<std::string, Tamble::Core::Any>> &output) const;
    virtual void triggerOnInit();
};

} // namespace Core
} // namespace Tamble

// Elements of an AnyVector are read as copies that Python owns: a reference
// into the vector would dangle once the vector changed.
%typemap(out) const Tamble::Core::Any & {
    $result = SWIG_NewPointerObj(new Tamble::Core::Any(*$1), $descriptor(Tamble::Core::Any *), SWIG_POINTER_OWN);
}

%template(StringVector) std::vector<std::string>;
%template(RealVector) std::vector<double>;
%template(AnyVector) std::vector<Tamble::Core::Any>;
%template(ObjectVector) std::vector<std::shared_ptr<Tamble::Core::Object>>;

// The entry vector keeps its native name in the other modules' documentation.
#ifndef SWIGIMPORTED
// An entry's value is read as a copy too: a pointer into the entry would
// dangle once the entry were gone.
%typemap(out) Tamble::Core::Any *second {
    $result = SWIG_NewPointerObj(new Tamble::Core::Any(*$1), $descriptor(Tamble::Core::Any *), SWIG_POINTER_OWN);
}
// None is no value to store: refused like a None argument anywhere else.
%typemap(check, noblock=1) Tamble::Core::Any *second {
    if (!$1) {
        %argument_fail(SWIG_TypeError, "$type", $symname, $argnum);
    }
}
%template(Entry) std::pair<std::string, Tamble::Core::Any>;
%template(EntryVector) std::vector<std::pair<std::string, Tamble::Core::Any>>;

// An entry reads as the pair it is, like a tuple of two: positions 0 and 1,
// or -2 and -1, anything else an IndexError, so that iterating it ends.
%pythoncode %{
import operator as _operator


def _entry_slot(index):
    index = _operator.index(index)
    if not -2 <= index <= 1:
        raise IndexError("Entry index out of range")
    return index % 2


def _entry_getitem(self, index):
    return self.second if _entry_slot(index) else self.first


def _entry_setitem(self, index, value):
    if _entry_slot(index):
        self.second = value
    else:
        self.first = value


Entry.__getitem__ = _entry_getitem
Entry.__setitem__ = _entry_setitem
Entry.__iter__ = lambda self: iter((self.first, self.second))
del _entry_getitem, _entry_setitem
%}
#endif
