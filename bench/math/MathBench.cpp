// Native Math operations on shared model objects against the same arithmetic
// on plain stack values, with the heap allocations each operation makes.
//
// Every object result is a new shared object: its allocations are the shared
// block, the type list's buffer and the "Tamble::Core::Object" type name
// (longer than the small-string buffer), 3 in all. The plain versions
// allocate nothing. The floor of an object result is those three
// allocations of the same sizes and their release, nothing else
// (Floor_<Class>); after the runs, each object operation's time against the
// floor of its result's class.
//
// A layout whose type list is one immutable list per class, shared by its
// objects (getTypeList returning a reference to it), would keep every
// observable behaviour and need only the shared block: OneBlock_<Class>
// measures that floor.
#include <Math/Matrix4x4.h>
#include <Math/Quat.h>
#include <Math/Vec3.h>

#include "Values.h"

#include "FastestRunReporter.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <new>
#include <string>
#include <vector>

namespace {

// Counts every allocation of the process, the library's included.
std::uint64_t allocations = 0;

void* allocate(std::size_t size) {
    ++allocations;
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}

} // namespace

void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {

namespace V = Math::Values;

// Runs op once per iteration and reports its allocations per call.
template <class Op>
void measure(benchmark::State& state, Op op) {
    const std::uint64_t before = allocations;
    for (auto _ : state)
        benchmark::DoNotOptimize(op());
    state.counters["allocs/op"] =
        benchmark::Counter(static_cast<double>(allocations - before), benchmark::Counter::kAvgIterations);
}

const V::Vec3Value va{1.5, -2.0, 0.25};
const V::Vec3Value vb{-0.5, 4.0, 3.0};
const V::QuatValue qa{0.1, 0.2, 0.3, 0.9};
const V::QuatValue qb{-0.4, 0.1, 0.5, 0.7};

struct Objects {
    std::shared_ptr<Math::Vec3> a = Math::Values::make(va);
    std::shared_ptr<Math::Vec3> b = Math::Values::make(vb);
    std::shared_ptr<Math::Quat> p = Math::Quat::normal(Math::Values::make(qa));
    std::shared_ptr<Math::Quat> q = Math::Quat::normal(Math::Values::make(qb));
    std::shared_ptr<Math::Matrix4x4> m = Math::Matrix4x4::fromVec3Quat(a, p);
    std::shared_ptr<Math::Matrix4x4> n = Math::Matrix4x4::fromVec3Quat(b, q);
};

struct Plain {
    V::Vec3Value a = va;
    V::Vec3Value b = vb;
    V::QuatValue p = *V::unit(qa);
    V::QuatValue q = *V::unit(qb);
    V::Matrix4x4Value m = V::placement(va, p);
    V::Matrix4x4Value n = V::placement(vb, q);
};

// The three allocations of a new object of class T: the shared block (the
// object and the counts beside it), the type list's buffer of two names and
// the 20 characters of "Tamble::Core::Object" with their terminator;
// released in the order an object's release takes.
template <class T>
void floor(benchmark::State& s) {
    measure(s, [] {
        void* block = ::operator new(sizeof(T) + 2 * sizeof(void*));
        void* list = ::operator new(2 * sizeof(std::string));
        void* name = ::operator new(21);
        benchmark::DoNotOptimize(block);
        benchmark::DoNotOptimize(list);
        benchmark::DoNotOptimize(name);
        ::operator delete(name);
        ::operator delete(list);
        ::operator delete(block);
        return 0;
    });
}

// The shared block alone.
template <class T>
void oneBlock(benchmark::State& s) {
    measure(s, [] {
        void* block = ::operator new(sizeof(T) + 2 * sizeof(void*));
        benchmark::DoNotOptimize(block);
        ::operator delete(block);
        return 0;
    });
}

void OneBlock_Vec3(benchmark::State& s) { oneBlock<Math::Vec3>(s); }
void OneBlock_Quat(benchmark::State& s) { oneBlock<Math::Quat>(s); }
void OneBlock_Matrix4x4(benchmark::State& s) { oneBlock<Math::Matrix4x4>(s); }

void Floor_Vec3(benchmark::State& s) { floor<Math::Vec3>(s); }
void Floor_Quat(benchmark::State& s) { floor<Math::Quat>(s); }
void Floor_Matrix4x4(benchmark::State& s) { floor<Math::Matrix4x4>(s); }

void Vec3Add_Object(benchmark::State& s) { Objects o; measure(s, [&] { return o.a + o.b; }); }
void Vec3Add_Plain(benchmark::State& s) { Plain v; measure(s, [&] { return V::sum(v.a, v.b); }); }
void Vec3Cross_Object(benchmark::State& s) { Objects o; measure(s, [&] { return o.a->cross(o.b); }); }
void Vec3Cross_Plain(benchmark::State& s) { Plain v; measure(s, [&] { return V::cross(v.a, v.b); }); }
void Vec3Normal_Object(benchmark::State& s) { Objects o; measure(s, [&] { return o.a->normal(); }); }
void Vec3Normal_Plain(benchmark::State& s) { Plain v; measure(s, [&] { return V::normal(v.a); }); }

void QuatMultiply_Object(benchmark::State& s) { Objects o; measure(s, [&] { return o.p * o.q; }); }
void QuatMultiply_Plain(benchmark::State& s) { Plain v; measure(s, [&] { return V::product(v.p, v.q); }); }
void QuatRotate_Object(benchmark::State& s) { Objects o; measure(s, [&] { return o.p->rotate(o.a); }); }
void QuatRotate_Plain(benchmark::State& s) { Plain v; measure(s, [&] { return V::rotate(v.p, v.a); }); }
void QuatFromTo_Object(benchmark::State& s) { Objects o; measure(s, [&] { return Math::Quat::fromTo(o.a, o.b); }); }
void QuatFromTo_Plain(benchmark::State& s) { Plain v; measure(s, [&] { return V::fromTo(v.a, v.b); }); }

void Matrix4x4Multiply_Object(benchmark::State& s) { Objects o; measure(s, [&] { return o.m * o.n; }); }
void Matrix4x4Multiply_Plain(benchmark::State& s) { Plain v; measure(s, [&] { return V::product(v.m, v.n); }); }
void Matrix4x4Inverse_Object(benchmark::State& s) { Objects o; measure(s, [&] { return o.m->inverse(); }); }
void Matrix4x4Inverse_Plain(benchmark::State& s) { Plain v; measure(s, [&] { return V::rigidInverse(v.m); }); }
void Matrix4x4GetRotate_Object(benchmark::State& s) { Objects o; measure(s, [&] { return o.m->getRotate(); }); }
void Matrix4x4GetRotate_Plain(benchmark::State& s) { Plain v; measure(s, [&] { return V::rotationOf(v.m); }); }

} // namespace

BENCHMARK(Floor_Vec3);
BENCHMARK(Floor_Quat);
BENCHMARK(Floor_Matrix4x4);
BENCHMARK(OneBlock_Vec3);
BENCHMARK(OneBlock_Quat);
BENCHMARK(OneBlock_Matrix4x4);
BENCHMARK(Vec3Add_Object);
BENCHMARK(Vec3Add_Plain);
BENCHMARK(Vec3Cross_Object);
BENCHMARK(Vec3Cross_Plain);
BENCHMARK(Vec3Normal_Object);
BENCHMARK(Vec3Normal_Plain);
BENCHMARK(QuatMultiply_Object);
BENCHMARK(QuatMultiply_Plain);
BENCHMARK(QuatRotate_Object);
BENCHMARK(QuatRotate_Plain);
BENCHMARK(QuatFromTo_Object);
BENCHMARK(QuatFromTo_Plain);
BENCHMARK(Matrix4x4Multiply_Object);
BENCHMARK(Matrix4x4Multiply_Plain);
BENCHMARK(Matrix4x4Inverse_Object);
BENCHMARK(Matrix4x4Inverse_Plain);
BENCHMARK(Matrix4x4GetRotate_Object);
BENCHMARK(Matrix4x4GetRotate_Plain);

namespace {

// Each object operation against the floor of the class it makes.
void printRatios(const TambleBench::FastestRunReporter& reporter) {
    static const char* const results[][2] = {
        {"Vec3Add", "Vec3"},         {"Vec3Cross", "Vec3"},         {"Vec3Normal", "Vec3"},
        {"QuatMultiply", "Quat"},    {"QuatRotate", "Vec3"},        {"QuatFromTo", "Quat"},
        {"Matrix4x4Multiply", "Matrix4x4"}, {"Matrix4x4Inverse", "Matrix4x4"},
        {"Matrix4x4GetRotate", "Quat"},
    };
    std::printf("\nOne shared block / floor:");
    for (const char* c : {"Vec3", "Quat", "Matrix4x4"}) {
        auto one = reporter.nanosPerUnit(std::string("OneBlock_") + c);
        auto floor = reporter.nanosPerUnit(std::string("Floor_") + c);
        if (one && floor)
            std::printf(" %s %.2f", c, *one / *floor);
    }
    std::printf("\nObject operation / floor of its result (plain operation / floor):\n");
    for (const auto& r : results) {
        auto object = reporter.nanosPerUnit(std::string(r[0]) + "_Object");
        auto plain = reporter.nanosPerUnit(std::string(r[0]) + "_Plain");
        auto floor = reporter.nanosPerUnit(std::string("Floor_") + r[1]);
        if (!object || !plain || !floor)
            continue;
        std::printf("  %-20s %.2f (%.2f)\n", r[0], *object / *floor, *plain / *floor);
    }
}

} // namespace

int main(int argc, char** argv) {
    return TambleBench::runBenchmarks(argc, argv, printRatios);
}
