// Runtime rules shared by every Tamble wrapper module, on top of what the
// SWIG release in use gives by itself. %include this file right after
// %module and before anything else: its first declaration opens the module's
// method table.
//
// What it settles:
// - the method table starts with "SWIG_PyInstanceMethod_New";
// - a pointer object is found through a chain of "this" attributes that may
//   loop or be computed afresh: such a chain does not convert, it never
//   recurses without end or hands out a pointer that nobody keeps alive;
// - a Python class named "SwigPyObject" is no pointer object, and the
//   pointer object's own append() neither takes one nor closes a loop;
// - a receiver stays alive until its call returns, whatever Python code the
//   conversion of a later argument runs;
// - "<Class>_swigregister" takes any destroy function, not only a built-in,
//   and hands the dying pointer object to delete functions only;
// - "<Class>_swiginit" reports a second "this" that is no pointer object
//   instead of crashing, and refuses a chain that would loop;
// - a receiver given as None is refused with the argument-1 TypeError
//   (destructors take None as "nothing to release");
// - an explicit delete followed by the garbage collector releases once, and
//   leaves the object empty whatever its owned flag;
// - an empty (deleted) object converts nowhere, up-casts included: it is
//   refused with the TypeError of its argument, and a destructor takes it as
//   "nothing to release";
// - an rvalue Tamble::Core::Any is converted without taking ownership;
// - every C++ exception becomes a Python exception;
// - list slices follow Python's rules (ListSlice.i), and None is an element
//   of a list of shared pointers wherever elements are taken, sequences
//   included.

// The first entry of the method table, without documentation. The proxy
// conventions of SWIG 4.0 put it there; later releases only do so with
// -fastproxy.
%rename(SWIG_PyInstanceMethod_New) tamble_py_instance_method;
%inline %{
static PyObject *tamble_py_instance_method(PyObject *func) { return PyInstanceMethod_New(func); }
%}

// Every later function documents its signature and parameters.
%feature("autodoc", "3");


%header %{
#include <algorithm>
#include <cstring>
#include <new>
#include <stdexcept>
#include <vector>

namespace tamble_py {

// Thrown by helper code that has already set a Python exception.
struct PythonError {};

// Destructors are the one family of functions that take None as receiver.
constexpr bool isDestructor(const char *symname) {
    const char *prefix = "delete_";
    for (; *prefix; ++prefix, ++symname)
        if (*symname != *prefix)
            return false;
    return true;
}

// A pointer object of this or of another SWIG module of the process. SWIG
// knows the other modules' ones by their type's name alone, which a Python
// class can carry too: those are heap types, SWIG's are not.
inline bool isPointerObject(PyObject *obj) {
    PyTypeObject *type = Py_TYPE(obj);
    if (type == SwigPyObject_type())
        return true;
    return !(type->tp_flags & Py_TPFLAGS_HEAPTYPE) && type->tp_basicsize >= Py_ssize_t(sizeof(SwigPyObject))
           && std::strcmp(type->tp_name, "SwigPyObject") == 0;
}

// The objects a lookup of "this" has passed. The first few, which is every
// chain but a contrived one, are kept without an allocation.
class Passed {
public:
    // False when obj has been passed before, else notes it.
    bool note(PyObject *obj) {
        for (size_t i = 0; i < std::min(m_count, Few); ++i)
            if (m_few[i] == obj)
                return false;
        if (std::find(m_more.begin(), m_more.end(), obj) != m_more.end())
            return false;
        if (m_count < Few)
            m_few[m_count] = obj;
        else
            m_more.push_back(obj);
        ++m_count;
        return true;
    }

private:
    static constexpr size_t Few = 4;
    PyObject *m_few[Few];
    size_t m_count = 0;
    std::vector<PyObject *> m_more;
};

// The pointer object behind obj: obj itself, or the end of its chain of
// "this" attributes. A chain that comes back to an object it has passed, or
// that runs through a "this" that only the lookup itself keeps alive, does
// not convert: the result is borrowed and must outlive the call.
inline SwigPyObject *findPointerObject(PyObject *obj) {
    if (!obj)
        return nullptr;
    Passed passed;
    while (!isPointerObject(obj)) {
        if (!passed.note(obj))
            return nullptr;
        PyObject *next = PyObject_GetAttr(obj, SWIG_This());
        if (!next) {
            if (PyErr_Occurred())
                PyErr_Clear();
            return nullptr;
        }
        bool kept = Py_REFCNT(next) > 1;
        Py_DECREF(next);
        if (!kept)
            return nullptr;
        obj = next;
    }
    return reinterpret_cast<SwigPyObject *>(obj);
}

inline PyObject *nextLink(PyObject *obj) { return reinterpret_cast<SwigPyObject *>(obj)->next; }

// True when the chain of pointer objects behind sobj ("next" links) ends and
// holds pointer objects only. Other modules' runtimes may have built it.
inline bool chainIsSound(SwigPyObject *sobj) {
    PyObject *slow = reinterpret_cast<PyObject *>(sobj);
    PyObject *fast = slow;
    for (;;) {
        for (int step = 0; step < 2; ++step) {
            fast = nextLink(fast);
            if (!fast)
                return true;
            if (!isPointerObject(fast))
                return false;
        }
        slow = nextLink(slow);
        if (fast == slow)
            return false;
    }
}

// True when link stands in the chain that starts at sobj (sobj included).
inline bool chainHolds(SwigPyObject *sobj, PyObject *link) {
    for (PyObject *at = reinterpret_cast<PyObject *>(sobj); at; at = nextLink(at))
        if (at == link)
            return true;
    return false;
}

// The pointer object's append(next): as SWIG's own, which puts next right
// behind v and cuts off next's own chain, but it takes pointer objects only
// and refuses what would close a loop, which the object's representation
// would follow without end.
inline PyObject *appendPointerObject(PyObject *v, PyObject *next) {
    SwigPyObject *sobj = reinterpret_cast<SwigPyObject *>(v);
    if (!isPointerObject(next)) {
        PyErr_SetString(PyExc_TypeError, "Attempt to append a non SwigPyObject");
        return nullptr;
    }
    if (!chainIsSound(sobj) || chainHolds(sobj, next)) {
        PyErr_SetString(PyExc_TypeError, "Attempt to append a SwigPyObject that would make the chain loop");
        return nullptr;
    }
    PyObject *cut = nextLink(next);
    reinterpret_cast<SwigPyObject *>(next)->next = sobj->next;
    sobj->next = next;
    Py_INCREF(next);
    Py_XDECREF(cut);
    return SWIG_Py_Void();
}

// Asks a conversion to take an empty pointer object (its object deleted) as
// None; only a destructor does, which then releases nothing. Any other
// conversion refuses it, like an object of the wrong type: an up-cast would
// read through its null pointer.
constexpr int EmptyAsNone = 0x200;

// As SWIG's own conversion, over the pointer object that findPointerObject
// finds, with two differences: an empty pointer object converts only with
// EmptyAsNone, and SWIG_POINTER_CLEAR empties the object whatever its owned
// flag, so that nothing uses a pointer that a delete has released.
inline int convertPtrAndOwn(PyObject *obj, void **ptr, swig_type_info *ty, int flags, int *own) {
    if (!obj || obj == Py_None || (flags & SWIG_POINTER_IMPLICIT_CONV))
        return SWIG_Python_ConvertPtrAndOwn(obj, ptr, ty, flags, own);
    if (own)
        *own = 0;
    SwigPyObject *sobj = findPointerObject(obj);
    if (!sobj || !chainIsSound(sobj))
        return SWIG_ERROR;
    swig_cast_info *cast = nullptr;
    for (; sobj; sobj = reinterpret_cast<SwigPyObject *>(sobj->next)) {
        if (!ty || sobj->ty == ty)
            break;
        cast = SWIG_TypeCheck(sobj->ty->name, ty);
        if (cast)
            break;
    }
    if (!sobj)
        return SWIG_ERROR;
    if (!sobj->ptr) {
        if (!(flags & EmptyAsNone))
            return SWIG_ERROR;
        if (ptr)
            *ptr = nullptr;
        return SWIG_OK;
    }
    if (ptr) {
        if (cast) {
            int newmemory = 0;
            *ptr = SWIG_TypeCast(cast, sobj->ptr, &newmemory);
            if (newmemory == SWIG_CAST_NEW_MEMORY && own)
                *own |= SWIG_CAST_NEW_MEMORY;
        } else {
            *ptr = sobj->ptr;
        }
    }
    if (own)
        *own |= sobj->own;
    if (flags & SWIG_POINTER_DISOWN)
        sobj->own = 0;
    if (flags & SWIG_POINTER_CLEAR) {
        sobj->ptr = nullptr;
        sobj->own = 0;
    }
    return SWIG_OK;
}

// Receivers held by a plain pointer (lists, iterators) while their call runs.
class InUse {
public:
    InUse() = default;
    InUse(const InUse &) = delete;
    InUse &operator=(const InUse &) = delete;
    ~InUse() {
        if (m_object) {
            std::vector<void *> &objects = running();
            objects.erase(std::find(objects.rbegin(), objects.rend(), m_object).base() - 1);
        }
    }

    void hold(void *object) {
        running().push_back(object);
        m_object = object;
    }

    // True when obj wraps an object of type ty whose call is running.
    static bool holds(PyObject *obj, swig_type_info *ty) {
        const std::vector<void *> &objects = running();
        void *object = nullptr;
        if (objects.empty() || !SWIG_IsOK(convertPtrAndOwn(obj, &object, ty, 0, nullptr)) || !object)
            return false;
        return std::find(objects.begin(), objects.end(), object) != objects.end();
    }

private:
    static std::vector<void *> &running() {
        static std::vector<void *> objects;
        return objects;
    }

    void *m_object = nullptr;
};

// "<Class>_swiginit": the first pointer object becomes the instance's
// "this"; a later one replaces the next link of that chain.
inline PyObject *initShadowInstance(PyObject *args) {
    PyObject *obj[2];
    if (!SWIG_Python_UnpackTuple(args, "swiginit", 2, 2, obj))
        return nullptr;
    SwigPyObject *sthis = findPointerObject(obj[0]);
    if (!sthis) {
        if (SWIG_Python_SetSwigThis(obj[0], obj[1]) != 0)
            return nullptr;
        return SWIG_Py_Void();
    }
    if (!isPointerObject(obj[1])) {
        PyErr_SetString(PyExc_TypeError, "Attempt to append a non SwigPyObject");
        return nullptr;
    }
    SwigPyObject *added = reinterpret_cast<SwigPyObject *>(obj[1]);
    if (!chainIsSound(added) || chainHolds(added, reinterpret_cast<PyObject *>(sthis))) {
        PyErr_SetString(PyExc_TypeError, "Attempt to append a SwigPyObject that would make the chain loop");
        return nullptr;
    }
    PyObject *earlier = sthis->next;
    Py_INCREF(obj[1]);
    sthis->next = obj[1];
    Py_XDECREF(earlier);
    return SWIG_Py_Void();
}

// True when the destroy function is a wrapper module's own delete function,
// which the runtime calls with the dying pointer object itself. Any other one
// gets a temporary unowned pointer object, through the runtime's generic
// call: it might keep its argument, which must not outlive its memory.
inline bool takesDyingPointerObject(PyObject *destroy) {
    if (!PyCFunction_Check(destroy) || !(PyCFunction_GET_FLAGS(destroy) & METH_O))
        return false;
    PyObject *module = PyCFunction_GET_SELF(destroy);
    return module && PyModule_Check(module)
           && isDestructor(reinterpret_cast<PyCFunctionObject *>(destroy)->m_ml->ml_name);
}

// "<Class>_swigregister": the Python-class data of cls. As SWIG's own, except
// that the dying pointer object is handed to delete functions only (above).
inline SwigPyClientData *newClientData(PyObject *cls) {
    if (!cls)
        return nullptr;
    auto *data = static_cast<SwigPyClientData *>(malloc(sizeof(SwigPyClientData)));
    if (!data)
        return nullptr;
    data->klass = cls;
    Py_INCREF(cls);
    data->newraw = nullptr;
    if (!PyType_Check(cls))
        data->newraw = PyObject_GetAttrString(cls, "__new__");
    if (data->newraw) {
        data->newargs = PyTuple_New(1);
        if (!data->newargs) {
            Py_DECREF(data->newraw);
            Py_DECREF(cls);
            free(data);
            return nullptr;
        }
        Py_INCREF(cls);
        PyTuple_SET_ITEM(data->newargs, 0, cls);
    } else {
        if (PyErr_Occurred())
            PyErr_Clear();
        Py_INCREF(cls);
        data->newargs = cls;
    }
    data->destroy = PyObject_GetAttrString(cls, "__swig_destroy__");
    if (!data->destroy && PyErr_Occurred())
        PyErr_Clear();
    data->delargs = data->destroy && !takesDyingPointerObject(data->destroy);
    data->implicitconv = 0;
    data->pytype = nullptr;
    return data;
}

} // namespace tamble_py

// Every later conversion, container helper and init function goes through
// the versions above.
#define SWIG_Python_ConvertPtrAndOwn tamble_py::convertPtrAndOwn
#define SWIG_Python_GetSwigThis tamble_py::findPointerObject
#define SWIG_Python_InitShadowInstance tamble_py::initShadowInstance
#undef SWIG_NewClientData
#define SWIG_NewClientData tamble_py::newClientData
%}

%init %{
    for (PyMethodDef *method = swigobject_methods; method->ml_name; ++method)
        if (std::strcmp(method->ml_name, "append") == 0)
            method->ml_meth = tamble_py::appendPointerObject;
%}

%exception {
    try {
        $action
    } catch (const tamble_py::PythonError &) {
        SWIG_fail;
    } catch (const std::out_of_range &e) {
        SWIG_exception_fail(SWIG_IndexError, e.what());
    } catch (const std::invalid_argument &e) {
        SWIG_exception_fail(SWIG_ValueError, e.what());
    } catch (const std::bad_alloc &e) {
        SWIG_exception_fail(SWIG_MemoryError, e.what());
    } catch (const std::exception &e) {
        SWIG_exception_fail(SWIG_RuntimeError, e.what());
    } catch (...) {
        SWIG_exception_fail(SWIG_RuntimeError, "unknown C++ exception");
    }
}

// The standard vector does not check these itself.
%define %tamble_nonempty_list(METHOD)
%exception METHOD {
    if (arg1->empty()) {
        SWIG_exception_fail(SWIG_IndexError, "METHOD of an empty list");
    }
    try {
        $action
    } catch (const std::exception &e) {
        SWIG_exception_fail(SWIG_RuntimeError, e.what());
    }
}
%enddef
%tamble_nonempty_list(front)
%tamble_nonempty_list(back)
%tamble_nonempty_list(pop_back)

// Receivers of classes without shared-pointer handling (lists, iterators).
// A destructor also clears the pointer object, so that the garbage collector
// does not release the same object again; it refuses an object whose call is
// still running (Python code run by the conversion of a later argument).
%typemap(in, noblock=1) SWIGTYPE *self (void *argp = 0, int res = 0, tamble_py::InUse inuse) {
    if (tamble_py::isDestructor("$symname") && tamble_py::InUse::holds($input, $descriptor)) {
        SWIG_exception_fail(SWIG_RuntimeError, "in method '" "$symname" "', argument " "$argnum" " is in use by a running call");
    }
    res = SWIG_ConvertPtr($input, &argp, $descriptor, %convertptr_flags
                          | (tamble_py::isDestructor("$symname") ? SWIG_POINTER_DISOWN | SWIG_POINTER_CLEAR | tamble_py::EmptyAsNone : 0));
    if (!SWIG_IsOK(res)) {
        %argument_fail(res, "$type", $symname, $argnum);
    }
    if (!tamble_py::isDestructor("$symname")) {
        if (!argp) {
            %argument_fail(SWIG_TypeError, "$type", $symname, $argnum);
        }
        inuse.hold(argp);
    }
    $1 = %reinterpret_cast(argp, $ltype);
}

// The standard library support, declared after the rules above so that its
// lists and iterators follow them too.
%include "ListIterator.i"
%include "ListSlice.i"

// A list position below -PTRDIFF_MAX has no positive counterpart: SWIG's
// position check negates it, which overflows. No list is that long, so it is
// out of range like any other.
%typemap(check, noblock=1) ptrdiff_t i {
    if ($1 == PTRDIFF_MIN) {
        SWIG_exception_fail(SWIG_IndexError, "index out of range");
    }
}
%include <std_string.i>
%include <std_vector.i>
%include <std_pair.i>
%include <std_shared_ptr.i>

// A string argument by const reference: a str is read into a string on the
// stack (its UTF-8 text, as SWIG's own conversion gives it, without SWIG's
// three allocations); anything else, and a str that has no UTF-8 text, takes
// SWIG's own conversion with its results and errors.
%fragment("TambleStringArgument", "header") {
namespace tamble_py {

inline bool utf8Into(PyObject *obj, std::string &text) {
    if (!PyUnicode_Check(obj))
        return false;
    Py_ssize_t size = 0;
    const char *data = PyUnicode_AsUTF8AndSize(obj, &size);
    if (!data) {
        PyErr_Clear();
        return false;
    }
    text.assign(data, static_cast<size_t>(size));
    return true;
}

} // namespace tamble_py
}
%typemap(in, noblock=1, fragment="TambleStringArgument", fragment="SWIG_AsPtr_std_string")
    const std::string & (std::string text, int res = SWIG_OLDOBJ) {
  if (tamble_py::utf8Into($input, text)) {
    $1 = &text;
  } else {
    std::string *ptr = (std::string *)0;
    res = SWIG_AsPtr_std_string($input, &ptr);
    if (!SWIG_IsOK(res)) {
      %argument_fail(res, "$type", $symname, $argnum);
    }
    if (!ptr) {
      %argument_nullref("$type", $symname, $argnum);
    }
    $1 = ptr;
  }
}
%typemap(freearg, noblock=1) const std::string & {
  if (SWIG_IsNewObj(res$argnum)) %delete($1);
}

// An item of a sequence given as a list converts as an element does: None is
// an empty shared pointer there too, as for append().
%fragment("TambleSharedPtrItems", "header", fragment="StdTraits") {
%#include <memory>

namespace swig {
template <class T>
struct traits_as<std::shared_ptr<T>, pointer_category> {
    static std::shared_ptr<T> as(PyObject *obj) {
        if (obj == Py_None)
            return std::shared_ptr<T>();
        std::shared_ptr<T> *v = 0;
        int res = obj ? traits_asptr<std::shared_ptr<T> >::asptr(obj, &v) : SWIG_ERROR;
        if (SWIG_IsOK(res) && v) {
            std::shared_ptr<T> result(*v);
            if (SWIG_IsNewObj(res))
                delete v;
            return result;
        }
        if (!PyErr_Occurred())
            SWIG_Error(SWIG_TypeError, swig::type_name<std::shared_ptr<T> >());
        throw std::invalid_argument("bad type");
    }
};
} // namespace swig
}
%fragment("TambleSharedPtrItems");

// %tamble_shared_ptr(TYPE): %shared_ptr(TYPE) plus the receiver rules above.
// A receiver is held in a local copy for the call (a temporary up-cast
// holder is freed at once); a destructor releases only the holder that the
// pointer object owns, never one made for an up-cast.
%define %tamble_shared_ptr(TYPE...)
%shared_ptr(TYPE)
%typemap(in)
    TYPE *self (void *argp = 0, int res = 0, std::shared_ptr< TYPE > tempshared, std::shared_ptr< TYPE > *smartarg = 0),
    const TYPE *self (void *argp = 0, int res = 0, std::shared_ptr< TYPE > tempshared, std::shared_ptr< TYPE > *smartarg = 0) {
    int newmem = 0;
    res = SWIG_ConvertPtrAndOwn($input, &argp, $descriptor(std::shared_ptr< TYPE > *),
                                %convertptr_flags | (tamble_py::isDestructor("$symname") ? tamble_py::EmptyAsNone : 0), &newmem);
    if (!SWIG_IsOK(res)) {
        %argument_fail(res, "$type", $symname, $argnum);
    }
    if (newmem & SWIG_CAST_NEW_MEMORY) {
        tempshared = *%reinterpret_cast(argp, std::shared_ptr< TYPE > *);
        delete %reinterpret_cast(argp, std::shared_ptr< TYPE > *);
        $1 = %const_cast(tempshared.get(), $1_ltype);
    } else if (tamble_py::isDestructor("$symname")) {
        smartarg = %reinterpret_cast(argp, std::shared_ptr< TYPE > *);
        $1 = %const_cast((smartarg ? smartarg->get() : 0), $1_ltype);
        if (smartarg)
            SWIG_ConvertPtr($input, 0, $descriptor(std::shared_ptr< TYPE > *), SWIG_POINTER_DISOWN | SWIG_POINTER_CLEAR);
    } else {
        // Held here too: converting a later argument may run Python code
        // that deletes the receiver's holder.
        if (argp)
            tempshared = *%reinterpret_cast(argp, std::shared_ptr< TYPE > *);
        $1 = %const_cast(tempshared.get(), $1_ltype);
    }
    if (!$1 && !tamble_py::isDestructor("$symname")) {
        %argument_fail(SWIG_TypeError, "$type", $symname, $argnum);
    }
}
%enddef

// The value argument of setDynamic: used in place, whoever owns it. The
// callee decides whether it moves from it.
%typemap(in, noblock=1) Tamble::Core::Any && (void *argp = 0, int res = 0) {
    res = SWIG_ConvertPtr($input, &argp, $descriptor(Tamble::Core::Any *), %convertptr_flags);
    if (!SWIG_IsOK(res)) {
        %argument_fail(res, "$type", $symname, $argnum);
    }
    if (!argp) {
        %argument_nullref("$type", $symname, $argnum);
    }
    $1 = %reinterpret_cast(argp, $ltype);
}
