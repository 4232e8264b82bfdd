#pragma once

// The node headers come along, so that tests can state trees directly.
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

#include <functional>
#include <memory>
#include <ostream>
#include <set>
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
    bool operator==(const Reported& other) const {
        return std::tie(code, line, column, source) == std::tie(other.code, other.line, other.column, other.source);
    }
};

inline std::ostream& operator<<(std::ostream& os, const Reported& r) {
    return os << "{" << r.code << " at " << r.line << ":" << r.column << " in \"" << r.source << "\"}";
}

inline Reported at(Tamble::error_code_t code, const Tamble::Token& token, const std::string& source = "test.tam") {
    return {code, token.line, token.column, source};
}

inline std::vector<Reported> reported(const Tamble::ErrorReporter& reporter) {
    std::vector<Reported> out;
    for (const auto& error : reporter)
        out.push_back({error->getErrorCode(), error->getLine(), error->getColumn(), error->getSourceId()});
    return out;
}

using TambleTest::messageOf;

// Evaluated trees are owner cycles (a child holds its owner, the owner holds
// the child). Tests cut every downward link once done, so that the sanitizer
// build sees nothing leak: object fields take a fresh plain object (which a
// generated field narrows to an empty pointer), arrays an empty array.
inline void breakTree(const ObjectPtr& root) {
    std::set<const Object*> seen;
    std::vector<ObjectPtr> pending{root};
    std::function<void(const Any&)> collect = [&](const Any& value) {
        if (value.isObject())
            pending.push_back(value.asObject());
        else if (value.isArray())
            for (const Any& element : value.asArray())
                collect(element);
    };
    while (!pending.empty()) {
        ObjectPtr object = pending.back();
        pending.pop_back();
        if (!object || !seen.insert(object.get()).second)
            continue;
        std::vector<std::pair<std::string, Any>> entries;
        object->extractEntriesTo(entries);
        for (const auto& [name, value] : entries) {
            collect(value);
            if (value.isObject())
                object->setDynamic(name, Any::fromObject(std::make_shared<Object>()));
            else if (value.isArray())
                object->setDynamic(name, Any(std::vector<Any>{}));
        }
    }
}

// A registry, a reporter and a tree builder; every tree handed to keep() is
// cut when the test ends.
class EvalFixture : public ::testing::Test {
protected:
    void TearDown() override {
        for (const ObjectPtr& root : m_kept)
            breakTree(root);
        m_kept.clear();
    }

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
