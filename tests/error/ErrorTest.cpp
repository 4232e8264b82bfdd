/*
 * Checks the numbering of the error codes and the Error records and ErrorReporter that carry them.
 * Spot checks pin chosen codes to fixed numbers. Further checks confirm that the syntax, semantic
 * and runtime groups each run without gaps from 10001, 20001 and 30001. Error records must keep
 * their code, line, column and source id. A plain Error answers none of the four as...() casts,
 * while each specific kind answers only its own cast. The reporter must keep every reported error
 * in report order, duplicates included, both by index and when iterated.
 */
#include <tamble/Error.h>
#include <tamble/ErrorReporter.h>
#include <tamble/ParserError.h>

#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <type_traits>

using Tamble::Error;
using Tamble::ErrorReporter;
using Tamble::error_code_t;

// The expectations below compare against unsigned literals such as 7u and against base plus a
// size_t index, so the three typedefs are pinned to uint64_t at compile time rather than left to
// drift in width or sign.
static_assert(std::is_same_v<Tamble::line_t, uint64_t> && std::is_same_v<Tamble::col_t, uint64_t> &&
              std::is_same_v<error_code_t, uint64_t>);

namespace {

// Which of the four casts answer; exactly the kind's own one may.
struct Casts {
    // One flag per cast, in the same order castsOf fills them, telling whether that cast returned
    // non-null.
    bool cycle, missing, circular, notFound;
};

// Calls all four cast methods on the same error and records only whether each returned non-null;
// the error must not be null, since it is dereferenced four times.
Casts castsOf(const std::shared_ptr<Error>& error) {
    return {error->asCycleFoundError() != nullptr, error->asMissingAssignmentError() != nullptr,
            error->asCircularDependencyError() != nullptr, error->asModelDeclarationNotFound() != nullptr};
}

// Compares flag by flag rather than as one struct, so a failure names the single cast that
// answered wrongly; Casts defines no operator== of its own.
void expectCasts(const std::shared_ptr<Error>& error, Casts expected) {
    Casts actual = castsOf(error);
    EXPECT_EQ(actual.cycle, expected.cycle);
    EXPECT_EQ(actual.missing, expected.missing);
    EXPECT_EQ(actual.circular, expected.circular);
    EXPECT_EQ(actual.notFound, expected.notFound);
}

} // namespace

TEST(ErrorCodes, TableSpotChecks) {
    struct Case {
        error_code_t code, expected;
    };
    // Samples the first, a middle and the last member of each group, so a shifted base or a
    // reordered tail shows up even without the contiguity test.
    const Case cases[] = {
        {Tamble::SyntaxError::ExpectedDeclarationName, 10001},
        {Tamble::SyntaxError::UnexpectedEndOfFile, 10014},
        {Tamble::SyntaxError::InvalidExpression, 10016},
        {Tamble::SyntaxError::InvalidConstQualifier, 10020},
        {Tamble::SemanticError::TypeNotFound, 20001},
        {Tamble::SemanticError::CycleFound, 20008},
        {Tamble::SemanticError::MissingConstWhenParentConst, 20013},
        {Tamble::RuntimeError::DivisionByZero, 30001},
        {Tamble::RuntimeError::NotInstantiated, 30002},
        {Tamble::RuntimeError::IndexOutOfBounds, 30005},
        {Tamble::RuntimeError::MissingImplementation, 30006},
        {Tamble::RuntimeError::IntOutOfBounds, 30007},
        {Tamble::RuntimeError::ModelDeclarationNotFound, 30008},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.code, c.expected);
}

// Each list is in order, so member i must equal the group base plus i. For example, CycleFound is
// at index 7 of the semantic list, giving 20001 + 7 = 20008, and MissingAssignment is at index 2
// of the runtime list, giving 30003; both match the values expected elsewhere here.
TEST(ErrorCodes, EachGroupIsContiguous) {
    using namespace Tamble;
    const error_code_t syntax[] = {
        SyntaxError::ExpectedDeclarationName, SyntaxError::ExpectedMembers, SyntaxError::ExpectedIndentedBlock,
        SyntaxError::UnexpectedCharacter, SyntaxError::ExpectedIdentifier, SyntaxError::UnexpectedIndentation,
        SyntaxError::UnexpectedToken, SyntaxError::UnexpectedEndOfLine, SyntaxError::ExpectedReturnType,
        SyntaxError::ExpectedSymbol, SyntaxError::ExpectedValue, SyntaxError::ExpectedIs, SyntaxError::ExpectedType,
        SyntaxError::UnexpectedEndOfFile, SyntaxError::ExpectedColon, SyntaxError::InvalidExpression,
        SyntaxError::UnterminatedString, SyntaxError::ExpectedOperator,
        SyntaxError::TooComplexAnnotationExpression, SyntaxError::InvalidConstQualifier};
    const error_code_t semantic[] = {
        SemanticError::TypeNotFound, SemanticError::VariableNotFound, SemanticError::MethodNotFound,
        SemanticError::MemberNotFound, SemanticError::TypeMismatch, SemanticError::SymbolAlreadyDefined,
        SemanticError::SymbolAlreadyAssigned, SemanticError::CycleFound, SemanticError::WrongNumberOfArguments,
        SemanticError::InvalidNumberOfParameters, SemanticError::OperatorAlreadyDefined,
        SemanticError::AssignVarInConstModel, SemanticError::MissingConstWhenParentConst};
    const error_code_t runtime[] = {
        RuntimeError::DivisionByZero, RuntimeError::NotInstantiated, RuntimeError::MissingAssignment,
        RuntimeError::CircularDependency, RuntimeError::IndexOutOfBounds, RuntimeError::MissingImplementation,
        RuntimeError::IntOutOfBounds, RuntimeError::ModelDeclarationNotFound};
    // std::size gives the element count, so adding a code to a list extends the check without
    // further edits.
    for (size_t i = 0; i < std::size(syntax); ++i)
        EXPECT_EQ(syntax[i], 10001 + i);
    for (size_t i = 0; i < std::size(semantic); ++i)
        EXPECT_EQ(semantic[i], 20001 + i);
    for (size_t i = 0; i < std::size(runtime); ++i)
        EXPECT_EQ(runtime[i], 30001 + i);
}

TEST(Error, PlainRecordKeepsWhatItWasGiven) {
    // Any code is kept, also one outside the table; an empty source stays empty.
    auto error = Error::create(424242, 7, 13, "");
    // 424242 belongs to no group, yet it comes back unchanged, so create neither checks the code
    // against the table nor maps it to anything.
    EXPECT_EQ(error->getErrorCode(), 424242u);
    EXPECT_EQ(error->getLine(), 7u);
    EXPECT_EQ(error->getColumn(), 13u);
    EXPECT_EQ(error->getSourceId(), "");
    // A code from the table together with a non-empty source id, to show the source is kept as
    // given.
    auto located = Error::create(Tamble::RuntimeError::DivisionByZero, 1, 2, "model.tam");
    EXPECT_EQ(located->getSourceId(), "model.tam");
}

// The codes of two specific kinds still give a plain Error no cast, so the casts follow the kind
// that was created, not the code it carries.
TEST(Error, PlainRecordAnswersNoCastEvenWithAKindsCode) {
    expectCasts(Error::create(Tamble::SemanticError::CycleFound, 1, 1, "s"), {false, false, false, false});
    expectCasts(Error::create(Tamble::RuntimeError::ModelDeclarationNotFound, 1, 1, "s"),
                {false, false, false, false});
}

// Each kind's create takes line, column and source followed by its own data, and fixes its code
// itself: 20008, 30003, 30004 and 30008 respectively.
TEST(Error, KindsCarryTheirCodeDataAndOwnCast) {
    auto cycle = Tamble::CycleFoundError::create(3, 4, "a.tam", "Car", "Car -> Wheel -> Car");
    EXPECT_EQ(cycle->getErrorCode(), 20008u);
    EXPECT_EQ(cycle->getLine(), 3u);
    EXPECT_EQ(cycle->getColumn(), 4u);
    EXPECT_EQ(cycle->getSourceId(), "a.tam");
    EXPECT_EQ(cycle->getModelName(), "Car");
    EXPECT_EQ(cycle->getCyclicNodesAsString(), "Car -> Wheel -> Car");
    // The kind's own cast must give back the very same object, not a copy.
    EXPECT_EQ(cycle->asCycleFoundError(), cycle);
    expectCasts(cycle, {true, false, false, false});

    auto missing = Tamble::MissingAssignmentError::create(5, 6, "b.tam", "Car.wheel.radius");
    EXPECT_EQ(missing->getErrorCode(), 30003u);
    EXPECT_EQ(missing->getVarDeclarationPath(), "Car.wheel.radius");
    EXPECT_EQ(missing->asMissingAssignmentError(), missing);
    expectCasts(missing, {false, true, false, false});

    auto circular = Tamble::CircularDependency::create(7, 8, "c.tam", "a, b, a");
    EXPECT_EQ(circular->getErrorCode(), 30004u);
    EXPECT_EQ(circular->getCycleAsString(), "a, b, a");
    EXPECT_EQ(circular->asCircularDependencyError(), circular);
    expectCasts(circular, {false, false, true, false});

    auto notFound = Tamble::ModelDeclarationNotFound::create(9, 10, "d.tam", "Physics3D::Body");
    EXPECT_EQ(notFound->getErrorCode(), 30008u);
    EXPECT_EQ(notFound->getModelName(), "Physics3D::Body");
    EXPECT_EQ(notFound->getLine(), 9u);
    EXPECT_EQ(notFound->getColumn(), 10u);
    EXPECT_EQ(notFound->asModelDeclarationNotFound(), notFound);
    expectCasts(notFound, {false, false, false, true});
}

// A fresh reporter holds nothing: the count is zero and begin equals end.
TEST(ErrorReporter, KeepsReportOrderAndDuplicates) {
    ErrorReporter reporter;
    EXPECT_EQ(reporter.getErrorCount(), 0u);
    EXPECT_TRUE(reporter.begin() == reporter.end());

    auto first = Error::create(30001, 1, 1, "x");
    auto second = Tamble::CycleFoundError::create(2, 2, "x", "M", "M");
    reporter.reportError(first);
    reporter.reportError(second);
    // The same pointer is reported a second time; the reporter must store it again rather than
    // merge it with the first report.
    reporter.reportError(first);

    ASSERT_EQ(reporter.getErrorCount(), 3u);
    EXPECT_EQ(reporter.getErrors()[0], first);
    EXPECT_EQ(reporter.getErrors()[1], second);
    EXPECT_EQ(reporter.getErrors()[2], first);
    // Walks the range-for interface separately from getErrors, so both views are shown to agree on
    // order.
    std::vector<error_code_t> walked;
    for (const auto& error : reporter)
        walked.push_back(error->getErrorCode());
    // The order is 30001, then 20008 from the CycleFoundError, then 30001 again for the repeated
    // report.
    EXPECT_EQ(walked, (std::vector<error_code_t>{30001, 20008, 30001}));
}
