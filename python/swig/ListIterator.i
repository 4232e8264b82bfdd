// Iterators of the wrapped lists (std::vector), in place of SWIG's own.
//
// SWIG's iterators hold a raw position into the vector: stepped beyond the
// list, kept across a change of the list, or handed to another list's erase
// or insert, they read or write memory that is no longer the list's. These
// hold the pointer object that owns the list and an index, and check both at
// every use: a list deleted in the meantime, a position outside the list or an
// iterator of another list raises instead.
//
// %include this file before <std_vector.i>: it replaces the macro through
// which the vector template declares its iterator typemaps and iterator().

// Stepping an iterator (incr, decr, advance, __iadd__, __isub__) moves it in
// place and returns it: the result is the receiver's own Python object, which
// keeps the iterator alive, never a second pointer object to it (unowned, it
// would outlive a temporary receiver; owned, it would free it twice). Every
// other iterator result is a new iterator, wrapped as the function says.
%typemap(out, noblock=1) swig::SwigPyIterator *, swig::SwigPyIterator & {
  if (static_cast<const void *>($1) == static_cast<const void *>(arg1)) {
    $result = swig_obj[0];
    Py_INCREF($result);
  } else {
    $result = SWIG_NewPointerObj(SWIG_as_voidptr($1), $descriptor(swig::SwigPyIterator *), $owner);
  }
}

%include <pycontainer.swg>

%fragment("TambleListIterator", "header", fragment="SwigPySequence_Cont") {
#include <iterator>
#include <type_traits>

namespace tamble_py {

constexpr bool endsWith(const char *text, const char *suffix) {
    const char *t = text;
    const char *s = suffix;
    while (*t)
        ++t;
    while (*s)
        ++s;
    for (;;) {
        if (s == suffix)
            return true;
        if (t == text || *--t != *--s)
            return false;
    }
}

// The list type behind one of its iterator types.
template <class It>
using ListOf = std::vector<typename std::iterator_traits<It>::value_type>;

// Iterators that iterator() hands out end a Python loop with StopIteration;
// those of begin(), end(), rbegin() and rend() raise IndexError outside the
// list. A reverse iterator counts its index downwards.
template <class Seq>
class ListIterator : public swig::SwigPyIterator {
public:
    typedef typename Seq::value_type value_type;

    ListIterator(PyObject *owner, ptrdiff_t index, bool reverse, bool closed)
        : swig::SwigPyIterator(owner), m_owner(owner), m_index(index), m_reverse(reverse), m_closed(closed) {}

    PyObject *value() const override {
        const Seq &seq = list();
        if (m_index < 0 || m_index >= size(seq))
            outside();
        return element(seq[static_cast<size_t>(m_index)]);
    }

    swig::SwigPyIterator *incr(size_t n = 1) override {
        step(m_reverse ? -1 : 1, n);
        return this;
    }

    swig::SwigPyIterator *decr(size_t n = 1) override {
        step(m_reverse ? 1 : -1, n);
        return this;
    }

    ptrdiff_t distance(const swig::SwigPyIterator &other) const override {
        const ListIterator &that = sameList(other);
        return m_reverse ? m_index - that.m_index : that.m_index - m_index;
    }

    bool equal(const swig::SwigPyIterator &other) const override { return m_index == sameList(other).m_index; }

    swig::SwigPyIterator *copy() const override { return new ListIterator(*this); }

    // The list this iterator walks; throws when it has been deleted.
    Seq &list() const {
        Seq *seq = listOrNull();
        if (!seq)
            throw std::invalid_argument("the list of this iterator has been deleted");
        return *seq;
    }

    // The index this iterator stands at in seq, for erase and insert. Gives
    // 0, or the SWIG error code with its message; throws nothing, since
    // argument conversions run outside the wrapper's exception handler.
    int indexIn(const Seq &seq, ptrdiff_t &index, const char *&message) const {
        if (listOrNull() != &seq) {
            message = "iterator of another list";
            return SWIG_ValueError;
        }
        if (m_reverse) {
            message = "a reverse iterator gives no position in a list";
            return SWIG_ValueError;
        }
        index = m_index;
        return 0;
    }

private:
    // An element as Python sees it; an empty shared pointer is None, as
    // the list's own element accessors give it.
    template <class T>
    static PyObject *element(const std::shared_ptr<T> &value) {
        return value ? swig::from(value) : SWIG_Py_Void();
    }
    template <class T>
    static PyObject *element(const T &value) {
        return swig::from(value);
    }

    Seq *listOrNull() const {
        return static_cast<Seq *>(reinterpret_cast<SwigPyObject *>(static_cast<PyObject *>(m_owner))->ptr);
    }

    static ptrdiff_t size(const Seq &seq) { return static_cast<ptrdiff_t>(seq.size()); }

    // Forward iterators range over 0 ... size, reverse ones over -1 ... size - 1.
    void step(int direction, size_t n) {
        ptrdiff_t count = size(list());
        ptrdiff_t low = m_reverse ? -1 : 0;
        ptrdiff_t high = m_reverse ? count - 1 : count;
        ptrdiff_t room = direction > 0 ? high - m_index : m_index - low;
        if (room < 0 || n > static_cast<size_t>(room))
            outside();
        m_index += direction > 0 ? static_cast<ptrdiff_t>(n) : -static_cast<ptrdiff_t>(n);
    }

    [[noreturn]] void outside() const {
        if (m_closed)
            throw swig::stop_iteration();
        throw std::out_of_range("iterator out of range");
    }

    const ListIterator &sameList(const swig::SwigPyIterator &other) const {
        const ListIterator *that = dynamic_cast<const ListIterator *>(&other);
        if (!that || that->m_owner != m_owner || that->m_reverse != m_reverse)
            throw std::invalid_argument("iterators of different lists");
        return *that;
    }

    swig::SwigPtr_PyObject m_owner;
    ptrdiff_t m_index;
    bool m_reverse;
    bool m_closed;
};

// The pointer object that holds seq, in the chain behind the Python object
// self, where the conversion of self found it (a list need not be the first
// pointer object of the chain); null when none holds it.
template <class Seq>
PyObject *listOwner(const Seq &seq, PyObject *self) {
    SwigPyObject *sobj = findPointerObject(self);
    if (!sobj || !chainIsSound(sobj))
        return nullptr;
    for (PyObject *at = reinterpret_cast<PyObject *>(sobj); at; at = nextLink(at))
        if (reinterpret_cast<SwigPyObject *>(at)->ptr == static_cast<const void *>(&seq))
            return at;
    return nullptr;
}

// An iterator over seq, which the Python object self wraps; null when self
// no longer leads to seq (its "this" changed since it was converted).
template <class Seq>
swig::SwigPyIterator *makeListIterator(Seq &seq, PyObject *self, typename Seq::const_iterator at, bool closed) {
    PyObject *owner = listOwner(seq, self);
    if (!owner)
        return nullptr;
    const Seq &view = seq;
    return new ListIterator<Seq>(owner, at - view.begin(), false, closed);
}

template <class Seq>
swig::SwigPyIterator *makeListIterator(Seq &seq, PyObject *self, typename Seq::const_reverse_iterator at, bool closed) {
    PyObject *owner = listOwner(seq, self);
    if (!owner)
        return nullptr;
    const Seq &view = seq;
    return new ListIterator<Seq>(owner, (at.base() - view.begin()) - 1, true, closed);
}

// The position at index in seq, where last is the highest index allowed
// (size - 1 for erase, size for insert); as indexIn.
template <class Seq>
int listPosition(Seq &seq, ptrdiff_t index, ptrdiff_t last, typename Seq::iterator &at, const char *&message) {
    if (index < 0 || index > last) {
        message = "iterator out of range";
        return SWIG_IndexError;
    }
    at = seq.begin() + index;
    return 0;
}

// The ListIterator behind a Python argument, or null.
template <class Seq>
ListIterator<Seq> *listIteratorOf(PyObject *input) {
    swig::SwigPyIterator *iter = 0;
    int res = SWIG_ConvertPtr(input, reinterpret_cast<void **>(&iter), swig::SwigPyIterator::descriptor(), 0);
    if (!SWIG_IsOK(res) || !iter)
        return 0;
    return dynamic_cast<ListIterator<Seq> *>(iter);
}

} // namespace tamble_py
}

// Replaces SWIG's own macro (pycontainer.swg) for every sequence declared
// after this file. The receiver of the wrapper is arg1 and its Python object
// swig_obj[0]; an iterator argument of erase or insert must stand inside that
// very list.
// The index that the iterator argument $input stands for in the list arg1,
// into INDEX. The position itself is taken once every argument is converted
// (below): converting a later one may run Python code that changes the list.
%define %tamble_list_index(INDEX)
    {
      tamble_py::ListIterator<tamble_py::ListOf<$type > > *tamble_iter = tamble_py::listIteratorOf<tamble_py::ListOf<$type > >($input);
      if (!tamble_iter) {
        %argument_fail(SWIG_TypeError, "$type", $symname, $argnum);
      }
      const char *tamble_message = 0;
      int tamble_code = tamble_iter->indexIn(*arg1, INDEX, tamble_message);
      if (tamble_code) {
        SWIG_exception_fail(tamble_code, tamble_message);
      }
    }
%enddef

// The position at INDEX in the list arg1, at most at index LAST.
%define %tamble_list_position(INDEX, LAST)
    {
      const char *tamble_message = 0;
      int tamble_code = tamble_py::listPosition(*arg1, INDEX, LAST, $1, tamble_message);
      if (tamble_code) {
        SWIG_exception_fail(tamble_code, tamble_message);
      }
    }
%enddef

#undef %swig_sequence_iterator
%define %swig_sequence_iterator(Sequence...)
#if defined(SWIG_EXPORT_ITERATOR_METHODS)
  class iterator;
  class reverse_iterator;
  class const_iterator;
  class const_reverse_iterator;

  // Outside the wrapper's exception handler: reports failure without throwing.
  %typemap(out, noblock=1, fragment="TambleListIterator")
    iterator, reverse_iterator, const_iterator, const_reverse_iterator {
    {
      swig::SwigPyIterator *tamble_result = tamble_py::makeListIterator(*arg1, swig_obj[0], static_cast<const $type &>($1), false);
      if (!tamble_result) {
        SWIG_exception_fail(SWIG_ValueError, "the list is not a wrapped object");
      }
      $result = SWIG_NewPointerObj(tamble_result, swig::SwigPyIterator::descriptor(), SWIG_POINTER_OWN);
    }
  }

  %typemap(in, noblock=1, fragment="TambleListIterator") iterator (ptrdiff_t index = 0) {
    %tamble_list_index(index)
  }
  %typemap(check, noblock=1) iterator {
    %tamble_list_position(index$argnum, static_cast<ptrdiff_t>(arg1->size()))
  }
  // A single position to erase must hold an element; an insert may go at the end.
  %typemap(check, noblock=1) iterator pos {
    %tamble_list_position(index$argnum, static_cast<ptrdiff_t>(arg1->size()) - (tamble_py::endsWith("$symname", "_erase") ? 1 : 0))
  }
  %typemap(check, noblock=1) iterator last {
    %tamble_list_position(index$argnum, static_cast<ptrdiff_t>(arg1->size()))
    if ($1 < arg2) {
      SWIG_exception_fail(SWIG_ValueError, "in method '$symname', the range ends before it begins");
    }
  }

  %typecheck(%checkcode(ITERATOR), noblock=1, fragment="TambleListIterator") iterator {
    $1 = tamble_py::listIteratorOf<tamble_py::ListOf<$type > >($input) != 0;
  }

  %fragment("TambleListIterator");

  %newobject iterator(PyObject **PYTHON_SELF);
  %extend {
    swig::SwigPyIterator *iterator(PyObject **PYTHON_SELF) {
      swig::SwigPyIterator *iter = tamble_py::makeListIterator(*self, *PYTHON_SELF, self->cbegin(), true);
      if (!iter)
        throw std::invalid_argument("the list is not a wrapped object");
      return iter;
    }
    %pythoncode %{def __iter__(self):
    return self.iterator()%}
  }
#endif
%enddef
