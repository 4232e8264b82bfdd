// Native Math operations on shared model objects against the same arithmetic
// on plain stack values, with the heap allocations each operation makes.
//
// Every object result is a new shared object: its allocations are the shared
// block, the type list's buffer and the "Tamble::Core::Object" type name
// (longer than the small-string buffer), 3 in all. The plain versions
// allocate nothing.
#include <Math/Matrix4x4.h>
#include <Math/Quat.h>
#include <Math/Vec3.h>

#include "Values.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <new>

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

BENCHMARK_MAIN();
