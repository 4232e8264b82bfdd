/*
 * Shared helpers for evaluator tests. Reported turns each error the reporter holds into a record
 * that can be compared and printed, and at() builds an expected record from a token, with the
 * source defaulting to "test.tam". EvalFixture gives every test its own TreeBuilder, a new
 * EvaluatorContext and a new ErrorReporter. Any root passed to keep() is cut with breakTrees in
 * TearDown, so object trees that refer back to themselves do not outlive the test.
 */
#pragma once

// The node headers come along, so that tests can state trees directly.
#include "support/BreakTrees.h"
#include "support/Messages.h"
#include "support/TreeBuilder.h"

#include <tamble/Any.h>
#include <tamble/Array.h>
#include <tamble/BinaryOp.h>
#include <tamble/Call.h>
#include <tamble/Constant.h>
#include <tamble/Document.h>
#include <tamble/Error.h>
#include <tamble/ErrorReporter.h>
#include <tamble/EvaluatorContext.h>
#include <tamble/Indexing.h>
#include <tamble/MemberAccess.h>
#include <tamble/MethodDeclaration.h>
#include <tamble/ModelDeclaration.h>
#include <tamble/Object.h>
#include <tamble/OperatorOverload.h>
#include <tamble/Parameter.h>
#include <tamble/PrimitiveType.h>
#include <tamble/SortedAssignment.h>
#include <tamble/Token.h>
#include <tamble/Unary.h>
#include <tamble/VarAssignment.h>
#include <tamble/VarDeclaration.h>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

namespace EvalTest {

using Tamble::Core::Any;
using Tamble::Core::Object;
using Tamble::Core::ObjectPtr;

// One reported error as a comparable record.
struct Reported {
    Tamble::error_code_t code;
    Tamble::line_t line;
    Tamble::col_t column;
    std::string source;
    // std::tie compares all four fields in one step, so records match only when code, line, column
    // and source all agree.
    bool operator==(const Reported& other) const {
        return std::tie(code, line, column, source) == std::tie(other.code, other.line, other.column, other.source);
    }
};

// Lets gtest print mismatches as code at line:column in source.
inline std::ostream& operator<<(std::ostream& os, const Reported& r) {
    return os << "{" << r.code << " at " << r.line << ":" << r.column << " in \"" << r.source << "\"}";
}

inline Reported at(Tamble::error_code_t code, const Tamble::Token& token, const std::string& source = "test.tam") {
    return {code, token.line, token.column, source};
}

// Gives the records in the reporter's iteration order, which is the order the errors were
// reported.
inline std::vector<Reported> reported(const Tamble::ErrorReporter& reporter) {
    std::vector<Reported> out;
    for (const auto& error : reporter)
        out.push_back({error->getErrorCode(), error->getLine(), error->getColumn(), error->getSourceId()});
    return out;
}

using TambleTest::messageOf;

inline void breakTree(const ObjectPtr& root) { TambleTest::breakTrees({root}); }

// A registry, a reporter and a tree builder; every tree handed to keep() is
// cut when the test ends.
class EvalFixture : public ::testing::Test {
protected:
    // A fixture that overrides TearDown must call this one, or the kept trees are never cut.
    void TearDown() override {
        for (const ObjectPtr& root : m_kept)
            breakTree(root);
        m_kept.clear();
    }

    // Returns its argument unchanged, so a call can be wrapped inline, for example
    // keep(evaluator.evalModel(m)).
    ObjectPtr keep(ObjectPtr root) {
        m_kept.push_back(root);
        return root;
    }

    TambleTest::TreeBuilder t;
    std::shared_ptr<Tamble::Core::EvaluatorContext> context = std::make_shared<Tamble::Core::EvaluatorContext>();
    std::shared_ptr<Tamble::ErrorReporter> reporter = std::make_shared<Tamble::ErrorReporter>();

private:
    std::vector<ObjectPtr> m_kept;
};

} // namespace EvalTest
