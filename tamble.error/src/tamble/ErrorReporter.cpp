/*
 * Appends each reported error to the list, keeping report order.
 */
#include <tamble/ErrorReporter.h>

namespace Tamble {

void ErrorReporter::reportError(std::shared_ptr<Error> error) { m_errors.push_back(std::move(error)); }

} // namespace Tamble
