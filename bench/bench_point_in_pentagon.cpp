// Times the point test on one million points in and around the default
// pentagon against Boost.Geometry's covered_by and against the bare five
// terms in plain 64-bit arithmetic, and prints the ratios.

#include "fastest_reporter.h"
#include "goal.h"
#include "pentagon.h"

#include <benchmark/benchmark.h>
#include <boost/geometry.hpp>

#include <cstdio>
#include <random>
#include <vector>

namespace bg = boost::geometry;

namespace {

using BoostPoint = bg::model::d2::point_xy<std::int64_t>;
using BoostPolygon = bg::model::polygon<BoostPoint>;

const std::vector<TPixelPoint> &points()
{
    static const std::vector<TPixelPoint> all = [] {
        // The pentagon spans (200..400, 100..300) and covers a third of the
        // square around it with a margin of 50.
        std::mt19937 random(42);
        std::uniform_int_distribution<std::int32_t> x(150, 450), y(50, 350);
        std::vector<TPixelPoint> v(1'000'000);
        for (TPixelPoint &p : v)
            p = {x(random), y(random)};
        return v;
    }();
    return all;
}

const BoostPolygon &boostPentagon()
{
    static const BoostPolygon polygon = [] {
        BoostPolygon p;
        for (const TPixelPoint &c : DefaultVertices)
            bg::append(p.outer(), BoostPoint(c.X, c.Y));
        bg::correct(p); // closes the ring and orders it as Boost expects
        return p;
    }();
    return polygon;
}

bool plainTerms(const TVertices &v, TPixelPoint p)
{
    auto term = [&](const TPixelPoint &a, const TPixelPoint &b) {
        return (std::int64_t{b.X} - a.X) * (std::int64_t{p.Y} - a.Y)
               - (std::int64_t{b.Y} - a.Y) * (std::int64_t{p.X} - a.X);
    };
    return (term(v[0], v[1]) >= 0) & (term(v[4], v[0]) >= 0) & (term(v[3], v[4]) >= 0)
           & (term(v[2], v[3]) >= 0) & (term(v[1], v[2]) >= 0);
}

template <typename Test> void run(benchmark::State &state, Test test)
{
    const std::vector<TPixelPoint> &all = points();
    for (auto _ : state) {
        std::size_t inside = 0;
        for (const TPixelPoint &p : all)
            inside += test(p);
        benchmark::DoNotOptimize(inside);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * all.size()));
}

void BM_PointInPentagon(benchmark::State &state)
{
    TVertices v = DefaultVertices;
    benchmark::DoNotOptimize(v);
    run(state, [&](TPixelPoint p) { return PointInPentagon(v, p); });
}

void BM_BoostCoveredBy(benchmark::State &state)
{
    const BoostPolygon &polygon = boostPentagon();
    run(state, [&](TPixelPoint p) { return bg::covered_by(BoostPoint(p.X, p.Y), polygon); });
}

void BM_PlainTerms(benchmark::State &state)
{
    TVertices v = DefaultVertices;
    benchmark::DoNotOptimize(v);
    run(state, [&](TPixelPoint p) { return plainTerms(v, p); });
}

// Several runs each: the ratios compare the fastest (see fastest_reporter.h).
BENCHMARK(BM_PointInPentagon)->Unit(benchmark::kMillisecond)->Repetitions(7);
BENCHMARK(BM_BoostCoveredBy)->Unit(benchmark::kMillisecond)->Repetitions(7);
BENCHMARK(BM_PlainTerms)->Unit(benchmark::kMillisecond)->Repetitions(7);

} // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;

    std::size_t mismatches = 0, inside = 0;
    for (const TPixelPoint &p : points()) {
        const bool ours = PointInPentagon(DefaultVertices, p);
        mismatches += ours != bg::covered_by(BoostPoint(p.X, p.Y), boostPentagon());
        mismatches += ours != plainTerms(DefaultVertices, p);
        inside += ours;
    }
    std::printf(
        "points: %zu, inside: %zu, answers differing from covered_by or the plain terms: %zu\n",
        points().size(),
        inside,
        mismatches);

    FastestReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    std::printf("\n");

    const auto &s = reporter.real;
    if (s.count("BM_PointInPentagon") && s.count("BM_BoostCoveredBy") && s.count("BM_PlainTerms")) {
        const double ours = s.at("BM_PointInPentagon");
        std::printf(
            "fastest of each: PointInPentagon %.2f ms, covered_by %.2f ms, plain terms %.2f ms\n",
            ours,
            s.at("BM_BoostCoveredBy"),
            s.at("BM_PlainTerms"));
        char figure[80];
        const double againstBoost = s.at("BM_BoostCoveredBy") / ours;
        std::snprintf(figure, sizeof figure, "covered_by / PointInPentagon: %.2f", againstBoost);
        printAgainstGoal(figure, againstBoost, Goal::AtLeast, 2);
        const double againstPlain = ours / s.at("BM_PlainTerms");
        std::snprintf(figure, sizeof figure, "PointInPentagon / plain terms: %.2f", againstPlain);
        printAgainstGoal(figure, againstPlain, Goal::AtMost, 1.3);
    }
    return mismatches == 0 ? 0 : 1;
}
