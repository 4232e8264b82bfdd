#pragma once

#include <tamble/Error.h>

#include <cstddef>
#include <memory>

namespace Tamble {

// The diagnostics of an evaluation in the order they were reported; shared
// between the host and the evaluators. It only grows.
class ErrorReporter {
public:
    void reportError(std::shared_ptr<Error> error);
    size_t getErrorCount() const { return m_errors.size(); }
    const Errors& getErrors() const { return m_errors; }
    Errors::const_iterator begin() const { return m_errors.begin(); }
    Errors::const_iterator end() const { return m_errors.end(); }

private:
    Errors m_errors;
};

} // namespace Tamble
