/*
 * Implements the diagnostic types. The base stores its four fields, each kind's constructor passes
 * its fixed code up to the base and keeps its own text, and each create wraps a new object in a
 * shared pointer. make_shared cannot be used because it cannot reach the protected constructors.
 * Owning the object from its first moment is what lets a kind's as-cast call shared_from_this. The
 * base's casts all return an empty pointer, and each kind overrides only the one for itself.
 */
#include <tamble/Error.h>

#include <tamble/ParserError.h>

namespace Tamble {

Error::Error(error_code_t error_code, line_t line, col_t column, const std::string& source_id)
    : m_error_code(error_code), m_line(line), m_column(column), m_source_id(source_id) {}

Error::~Error() = default;

std::shared_ptr<Error> Error::create(error_code_t error_code, line_t line, col_t column,
                                     const std::string& source_id) {
    return std::shared_ptr<Error>(new Error(error_code, line, column, source_id));
}

// The default answer of every cast; a plain Error made by Error::create answers all four with an
// empty pointer.
std::shared_ptr<CycleFoundError> Error::asCycleFoundError() { return nullptr; }
std::shared_ptr<MissingAssignmentError> Error::asMissingAssignmentError() { return nullptr; }
std::shared_ptr<CircularDependency> Error::asCircularDependencyError() { return nullptr; }
std::shared_ptr<ModelDeclarationNotFound> Error::asModelDeclarationNotFound() { return nullptr; }

// The code comes from SemanticError::CycleFound, not from the caller, so a CycleFoundError never
// carries another code.
CycleFoundError::CycleFoundError(line_t line, col_t column, const std::string& source_id,
                                 const std::string& model_name, const std::string& cyclic_nodes)
    : Error(SemanticError::CycleFound, line, column, source_id), m_model_name(model_name),
      m_cyclic_nodes(cyclic_nodes) {}

std::shared_ptr<CycleFoundError> CycleFoundError::create(line_t line, col_t column, const std::string& source_id,
                                                         const std::string& model_name,
                                                         const std::string& cyclic_nodes) {
    // The new object goes straight into a shared_ptr, whose constructor also links the
    // enable_shared_from_this base that the cast below relies on.
    return std::shared_ptr<CycleFoundError>(new CycleFoundError(line, column, source_id, model_name, cyclic_nodes));
}

// Shares ownership with the pointer that create returned, so the error stays alive while either is
// held; the cast needs an object made by create.
std::shared_ptr<CycleFoundError> CycleFoundError::asCycleFoundError() { return shared_from_this(); }

MissingAssignmentError::MissingAssignmentError(line_t line, col_t column, const std::string& source_id,
                                               const std::string& var_decl_path)
    : Error(RuntimeError::MissingAssignment, line, column, source_id), m_var_decl_path(var_decl_path) {}

std::shared_ptr<MissingAssignmentError> MissingAssignmentError::create(line_t line, col_t column,
                                                                       const std::string& source_id,
                                                                       const std::string& var_decl_path) {
    return std::shared_ptr<MissingAssignmentError>(new MissingAssignmentError(line, column, source_id, var_decl_path));
}

// Like the other kinds' casts, returns the same object typed as its own kind, with no copy.
std::shared_ptr<MissingAssignmentError> MissingAssignmentError::asMissingAssignmentError() {
    return shared_from_this();
}

// Here RuntimeError::CircularDependency names the constant, not this class.
CircularDependency::CircularDependency(line_t line, col_t column, const std::string& source_id,
                                       const std::string& cyclic_nodes)
    : Error(RuntimeError::CircularDependency, line, column, source_id), m_cyclic_nodes(cyclic_nodes) {}

std::shared_ptr<CircularDependency> CircularDependency::create(line_t line, col_t column,
                                                               const std::string& source_id,
                                                               const std::string& cyclic_nodes) {
    return std::shared_ptr<CircularDependency>(new CircularDependency(line, column, source_id, cyclic_nodes));
}

std::shared_ptr<CircularDependency> CircularDependency::asCircularDependencyError() { return shared_from_this(); }

ModelDeclarationNotFound::ModelDeclarationNotFound(line_t line, col_t column, const std::string& source_id,
                                                   const std::string& model_name)
    : Error(RuntimeError::ModelDeclarationNotFound, line, column, source_id), m_model_name(model_name) {}

std::shared_ptr<ModelDeclarationNotFound> ModelDeclarationNotFound::create(line_t line, col_t column,
                                                                           const std::string& source_id,
                                                                           const std::string& model_name) {
    return std::shared_ptr<ModelDeclarationNotFound>(new ModelDeclarationNotFound(line, column, source_id, model_name));
}

std::shared_ptr<ModelDeclarationNotFound> ModelDeclarationNotFound::asModelDeclarationNotFound() {
    return shared_from_this();
}

} // namespace Tamble
