// Conversions between Python values and Tamble::Core::Any, behind the
// constructor and value() of the Python class "Any". Part of the core module's
// wrapper source: it uses the type records of Any and of the object pointer.

%header %{
#include <tamble/Any.h>
#include <tamble/Object.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace tamble_py {

// Python's own recursion guard, released on every way out.
class RecursionGuard {
public:
    RecursionGuard() {
        if (Py_EnterRecursiveCall(" while converting to or from an Any"))
            throw PythonError();
    }
    ~RecursionGuard() { Py_LeaveRecursiveCall(); }
    RecursionGuard(const RecursionGuard &) = delete;
    RecursionGuard &operator=(const RecursionGuard &) = delete;
};

// None, a wrapped Any (copied), bool, int, float, str, a list or tuple of
// any of these, or a wrapped model object (any class: it is up-cast to its
// object base). Throws PythonError with a Python exception set otherwise.
inline Tamble::Core::Any anyFromPython(PyObject *value) {
    using Tamble::Core::Any;
    RecursionGuard guard;
    if (!value || value == Py_None)
        return Any();
    if (PyBool_Check(value))
        return Any(value == Py_True);
    if (PyLong_Check(value)) {
        int overflow = 0;
        long long number = PyLong_AsLongLongAndOverflow(value, &overflow);
        if (overflow) {
            PyErr_SetString(PyExc_OverflowError, "int too large for an Any of kind Int");
            throw PythonError();
        }
        if (number == -1 && PyErr_Occurred())
            throw PythonError();
        return Any(static_cast<int64_t>(number));
    }
    if (PyFloat_Check(value))
        return Any(PyFloat_AsDouble(value));
    if (PyUnicode_Check(value)) {
        Py_ssize_t size = 0;
        const char *text = PyUnicode_AsUTF8AndSize(value, &size);
        if (!text)
            throw PythonError();
        return Any(std::string(text, static_cast<size_t>(size)));
    }
    if (PyList_Check(value) || PyTuple_Check(value)) {
        std::vector<Any> items;
        Py_ssize_t size = PySequence_Size(value);
        items.reserve(static_cast<size_t>(size));
        for (Py_ssize_t i = 0; i < PySequence_Size(value); ++i) {
            PyObject *item = PySequence_GetItem(value, i);
            if (!item)
                throw PythonError();
            try {
                items.push_back(anyFromPython(item));
            } catch (...) {
                Py_DECREF(item);
                throw;
            }
            Py_DECREF(item);
        }
        return Any(std::move(items));
    }
    void *pointer = nullptr;
    if (SWIG_IsOK(SWIG_ConvertPtr(value, &pointer, SWIGTYPE_p_Tamble__Core__Any, 0)) && pointer)
        return *static_cast<Any *>(pointer);
    int newmem = 0;
    if (SWIG_IsOK(SWIG_ConvertPtrAndOwn(value, &pointer, SWIGTYPE_p_std__shared_ptrT_Tamble__Core__Object_t, 0, &newmem))) {
        auto *holder = static_cast<std::shared_ptr<Tamble::Core::Object> *>(pointer);
        std::shared_ptr<Tamble::Core::Object> object = holder ? *holder : nullptr;
        if (newmem & SWIG_CAST_NEW_MEMORY)
            delete holder;
        return Any(std::move(object));
    }
    PyErr_Format(PyExc_TypeError, "cannot make an Any from a value of type '%s'", Py_TYPE(value)->tp_name);
    throw PythonError();
}

inline PyObject *checked(PyObject *result) {
    if (!result)
        throw PythonError();
    return result;
}

// The Python value of an Any: None for Undefined, a list for an Array, the
// wrapped object (a new holder) for an Object.
inline PyObject *anyToPython(const Tamble::Core::Any &value) {
    using Tamble::Core::AnyType;
    RecursionGuard guard;
    switch (value.getType()) {
    case AnyType::Int: return checked(PyLong_FromLongLong(value.asInt()));
    case AnyType::Real: return checked(PyFloat_FromDouble(value.asReal()));
    case AnyType::Bool: return checked(PyBool_FromLong(value.asBool()));
    case AnyType::String: {
        std::string text = value.asString();
        return checked(PyUnicode_DecodeUTF8(text.data(), static_cast<Py_ssize_t>(text.size()), "surrogateescape"));
    }
    case AnyType::Object: {
        std::shared_ptr<Tamble::Core::Object> object = value.asObject();
        if (!object)
            return SWIG_Py_Void();
        return checked(SWIG_NewPointerObj(new std::shared_ptr<Tamble::Core::Object>(std::move(object)),
                                          SWIGTYPE_p_std__shared_ptrT_Tamble__Core__Object_t, SWIG_POINTER_OWN));
    }
    case AnyType::Array: {
        const std::vector<Tamble::Core::Any> &items = value.asArray();
        PyObject *list = checked(PyList_New(static_cast<Py_ssize_t>(items.size())));
        for (size_t i = 0; i < items.size(); ++i) {
            PyObject *item = nullptr;
            try {
                item = anyToPython(items[i]);
            } catch (...) {
                Py_DECREF(list);
                throw;
            }
            PyList_SET_ITEM(list, static_cast<Py_ssize_t>(i), item);
        }
        return list;
    }
    case AnyType::Undefined: break;
    }
    return SWIG_Py_Void();
}

} // namespace tamble_py
%}

%header %{
namespace tamble_py {

// __eq__ and __ne__ of "Any": NotImplemented for a value that makes no Any.
inline PyObject *compareAny(const Tamble::Core::Any &self, PyObject *other, bool equal) {
    Tamble::Core::Any rhs;
    try {
        rhs = anyFromPython(other);
    } catch (const PythonError &) {
        PyErr_Clear();
        Py_RETURN_NOTIMPLEMENTED;
    }
    return PyBool_FromLong((self == rhs) == equal);
}

} // namespace tamble_py
%}
