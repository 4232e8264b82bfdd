/*
 * Declares the numbered diagnostic and four kinds that carry extra text, each built only through
 * its static create because the constructors are protected. create returns a shared pointer, which
 * the kinds need: each kind's own as-cast returns shared_from_this, and that works only for an
 * object already owned by one. A consumer holding an Error pointer tries the as-casts in turn. The
 * base answers each with an empty pointer and a kind overrides only its own, so at most one of
 * them answers. Errors is the list a reporter keeps.
 */
#pragma once

#include <tamble/Types.h>

#include <memory>
#include <string>
#include <vector>

namespace Tamble {

// Declared ahead so that the base can name them as the return types of its casts.
class CycleFoundError;
class MissingAssignmentError;
class CircularDependency;
class ModelDeclarationNotFound;

// A numbered diagnostic: the code, the position of the offending token and
// the source it came from. Turning it into words is the host's business.
class Error {
public:
    // Makes a plain diagnostic with the given code and no extra text; the kinds below set their
    // own code instead of taking one.
    static std::shared_ptr<Error> create(error_code_t error_code, line_t line, col_t column,
                                         const std::string& source_id);

    // Virtual, so the class is polymorphic and a kind held through an Error pointer is destroyed
    // whole.
    virtual ~Error();
    // Each kind answers its own cast; everything else yields an empty pointer.
    virtual std::shared_ptr<CycleFoundError> asCycleFoundError();
    virtual std::shared_ptr<MissingAssignmentError> asMissingAssignmentError();
    virtual std::shared_ptr<CircularDependency> asCircularDependencyError();
    virtual std::shared_ptr<ModelDeclarationNotFound> asModelDeclarationNotFound();

    error_code_t getErrorCode() const { return m_error_code; }
    line_t getLine() const { return m_line; }
    col_t getColumn() const { return m_column; }
    std::string getSourceId() const { return m_source_id; }

protected:
    Error(error_code_t error_code, line_t line, col_t column, const std::string& source_id);

private:
    error_code_t m_error_code;
    line_t m_line;
    col_t m_column;
    std::string m_source_id;
};

using Errors = std::vector<std::shared_ptr<Error>>;

// A cycle found by the host's analysis of a model (SemanticError::CycleFound).
class CycleFoundError : public Error, public std::enable_shared_from_this<CycleFoundError> {
public:
    // The code is always SemanticError::CycleFound, and both strings are stored as given.
    static std::shared_ptr<CycleFoundError> create(line_t line, col_t column, const std::string& source_id,
                                                   const std::string& model_name, const std::string& cyclic_nodes);

    std::shared_ptr<CycleFoundError> asCycleFoundError() override;

    std::string getModelName() const { return m_model_name; }
    // The cycle stays one string in the form the caller built; it is not split into nodes.
    std::string getCyclicNodesAsString() const { return m_cyclic_nodes; }

protected:
    CycleFoundError(line_t line, col_t column, const std::string& source_id, const std::string& model_name,
                    const std::string& cyclic_nodes);

private:
    std::string m_model_name;
    std::string m_cyclic_nodes;
};

// A field that nothing assigns (RuntimeError::MissingAssignment).
class MissingAssignmentError : public Error, public std::enable_shared_from_this<MissingAssignmentError> {
public:
    // The code is always RuntimeError::MissingAssignment.
    static std::shared_ptr<MissingAssignmentError> create(line_t line, col_t column, const std::string& source_id,
                                                          const std::string& var_decl_path);

    std::shared_ptr<MissingAssignmentError> asMissingAssignmentError() override;

    std::string getVarDeclarationPath() const { return m_var_decl_path; }

protected:
    MissingAssignmentError(line_t line, col_t column, const std::string& source_id,
                           const std::string& var_decl_path);

private:
    std::string m_var_decl_path;
};

// Assignments that depend on each other (RuntimeError::CircularDependency).
class CircularDependency : public Error, public std::enable_shared_from_this<CircularDependency> {
public:
    // The code is always RuntimeError::CircularDependency; unlike CycleFoundError, it carries no
    // model name.
    static std::shared_ptr<CircularDependency> create(line_t line, col_t column, const std::string& source_id,
                                                      const std::string& cyclic_nodes);

    std::shared_ptr<CircularDependency> asCircularDependencyError() override;

    // Returns the same text that was passed to create as the cyclic nodes.
    std::string getCycleAsString() const { return m_cyclic_nodes; }

protected:
    CircularDependency(line_t line, col_t column, const std::string& source_id, const std::string& cyclic_nodes);

private:
    std::string m_cyclic_nodes;
};

// A model that the host could not find (RuntimeError::ModelDeclarationNotFound).
class ModelDeclarationNotFound : public Error, public std::enable_shared_from_this<ModelDeclarationNotFound> {
public:
    static std::shared_ptr<ModelDeclarationNotFound> create(line_t line, col_t column, const std::string& source_id,
                                                            const std::string& model_name);

    std::shared_ptr<ModelDeclarationNotFound> asModelDeclarationNotFound() override;

    std::string getModelName() const { return m_model_name; }

protected:
    ModelDeclarationNotFound(line_t line, col_t column, const std::string& source_id, const std::string& model_name);

private:
    std::string m_model_name;
};

} // namespace Tamble
