// Slices of the wrapped lists (std::vector), in place of SWIG's own.
//
// SWIG's slicing reads a slice through PySlice_GetIndices, which leaves
// indices unset for a bound that is no int and fails on one beyond
// Py_ssize_t, and its clipping takes a start at or past the end as 0, so that
// L[5:] of a five-element list is the whole list. These follow Python's list
// exactly: the positions come from PySlice_Unpack and PySlice_AdjustIndices,
// and __getslice__, __setslice__ and __delslice__ clip i and j to 0 ... len.
//
// %include this file before <std_vector.i>: it replaces the macro through
// which the vector template declares its slice methods.

%include <pycontainer.swg>

%fragment("TambleListSlice", "header") {
%#include <algorithm>
%#include <memory>
%#include <stdexcept>
%#include <string>

namespace tamble_py {

// The positions start, start + step, ... of a slice, length of them.
struct SliceRange {
    Py_ssize_t start;
    Py_ssize_t step;
    Py_ssize_t length;
};

// The positions a Python slice object selects in seq. Its bounds may run
// Python code (__index__), so the size is read after them.
template <class Seq>
SliceRange sliceRange(PyObject *slice, const Seq &seq) {
    SliceRange range;
    Py_ssize_t stop = 0;
    if (PySlice_Unpack(slice, &range.start, &stop, &range.step) < 0)
        throw PythonError();
    range.length = PySlice_AdjustIndices(static_cast<Py_ssize_t>(seq.size()), &range.start, &stop, range.step);
    return range;
}

// The positions i ... j - 1, both clipped to 0 ... size (__getslice__ and
// its kin); none when j is not above i, and an insertion goes at i.
inline SliceRange sliceRange(ptrdiff_t i, ptrdiff_t j, size_t size) {
    ptrdiff_t count = static_cast<ptrdiff_t>(size);
    ptrdiff_t start = std::min(std::max<ptrdiff_t>(i, 0), count);
    ptrdiff_t stop = std::min(std::max(j, start), count);
    return SliceRange{start, 1, stop - start};
}

template <class Seq>
Seq *getSlice(const Seq &seq, const SliceRange &range) {
    std::unique_ptr<Seq> result(new Seq());
    result->reserve(static_cast<size_t>(range.length));
    for (Py_ssize_t k = 0; k < range.length; ++k)
        result->push_back(seq[static_cast<size_t>(range.start + k * range.step)]);
    return result.release();
}

// A step of 1 replaces the positions by values, whatever their number; any
// other step needs exactly one value per position.
template <class Seq>
void setSlice(Seq &seq, const SliceRange &range, const Seq &values) {
    if (&values == &seq) {
        const Seq copy(values);
        setSlice(seq, range, copy);
        return;
    }
    size_t count = static_cast<size_t>(range.length);
    if (range.step != 1 && values.size() != count)
        throw std::invalid_argument("attempt to assign sequence of size " + std::to_string(values.size())
                                    + " to extended slice of size " + std::to_string(count));
    if (range.step == 1) {
        if (values.size() > count)
            seq.reserve(seq.size() - count + values.size());
        size_t common = std::min(count, values.size());
        auto at = seq.begin() + range.start;
        std::copy(values.begin(), values.begin() + common, at);
        if (values.size() > count)
            seq.insert(at + common, values.begin() + common, values.end());
        else
            seq.erase(at + common, at + count);
        return;
    }
    for (size_t k = 0; k < count; ++k)
        seq[static_cast<size_t>(range.start + static_cast<Py_ssize_t>(k) * range.step)] = values[k];
}

// Removes the positions, keeping the order of the other elements.
template <class Seq>
void deleteSlice(Seq &seq, const SliceRange &range) {
    if (range.length <= 0)
        return;
    size_t count = static_cast<size_t>(range.length);
    size_t step = static_cast<size_t>(range.step < 0 ? -range.step : range.step);
    size_t first = static_cast<size_t>(range.step < 0 ? range.start + (range.length - 1) * range.step : range.start);
    size_t last = first + (count - 1) * step;
    size_t kept = first;
    for (size_t at = first; at < seq.size(); ++at)
        if (at > last || (at - first) % step != 0)
            seq[kept++] = std::move(seq[at]);
    seq.erase(seq.begin() + static_cast<ptrdiff_t>(kept), seq.end());
}

} // namespace tamble_py
}

// Replaces SWIG's own macro (pycontainer.swg) for every sequence declared
// after this file: the same methods in the same order, with the slicing
// above.
#undef %swig_sequence_methods_common
%define %swig_sequence_methods_common(Sequence...)
  %swig_sequence_iterator(%arg(Sequence))
  %swig_container_methods(%arg(Sequence))

  %fragment("SwigPySequence_Base");
  %fragment("TambleListSlice");

  %extend {
    %typemap(in) PySliceObject* {
      if (!PySlice_Check($input)) {
        %argument_fail(SWIG_TypeError, "$type", $symname, $argnum);
      }
      $1 = (PySliceObject *) $input;
    }
    %typemap(typecheck,precedence=SWIG_TYPECHECK_POINTER) PySliceObject* {
      $1 = PySlice_Check($input);
    }

    Sequence* __getslice__(difference_type i, difference_type j) throw (std::out_of_range, std::invalid_argument) {
      return tamble_py::getSlice(*self, tamble_py::sliceRange(i, j, self->size()));
    }

    void __setslice__(difference_type i, difference_type j) throw (std::out_of_range, std::invalid_argument) {
      tamble_py::setSlice(*self, tamble_py::sliceRange(i, j, self->size()), Sequence());
    }

    void __setslice__(difference_type i, difference_type j, const Sequence& v) throw (std::out_of_range, std::invalid_argument) {
      tamble_py::setSlice(*self, tamble_py::sliceRange(i, j, self->size()), v);
    }

    void __delslice__(difference_type i, difference_type j) throw (std::out_of_range, std::invalid_argument) {
      tamble_py::deleteSlice(*self, tamble_py::sliceRange(i, j, self->size()));
    }

    void __delitem__(difference_type i) throw (std::out_of_range, std::invalid_argument) {
      swig::erase(self, swig::getpos(self, i));
    }

    Sequence* __getitem__(PySliceObject *slice) throw (std::out_of_range, std::invalid_argument) {
      return tamble_py::getSlice(*self, tamble_py::sliceRange(SWIGPY_SLICE_ARG(slice), *self));
    }

    void __setitem__(PySliceObject *slice, const Sequence& v) throw (std::out_of_range, std::invalid_argument) {
      tamble_py::setSlice(*self, tamble_py::sliceRange(SWIGPY_SLICE_ARG(slice), *self), v);
    }

    void __setitem__(PySliceObject *slice) throw (std::out_of_range, std::invalid_argument) {
      tamble_py::deleteSlice(*self, tamble_py::sliceRange(SWIGPY_SLICE_ARG(slice), *self));
    }

    void __delitem__(PySliceObject *slice) throw (std::out_of_range, std::invalid_argument) {
      tamble_py::deleteSlice(*self, tamble_py::sliceRange(SWIGPY_SLICE_ARG(slice), *self));
    }
  }
%enddef
