#pragma once

// A figure the program holds itself to is printed with its goal and with
// whether this run met it; a figure kept only for the record is printed
// without one.

#include <cstdio>

enum class Goal { AtMost, AtLeast };

// Prints "<figure> (goal: at most <bound>, met)" or "..., falls short)".
// Returns whether the goal was met.
inline bool printAgainstGoal(const char *figure, double value, Goal goal, double bound)
{
    const bool met = goal == Goal::AtMost ? value <= bound : value >= bound;
    std::printf("%s (goal: %s %g, %s)\n",
                figure,
                goal == Goal::AtMost ? "at most" : "at least",
                bound,
                met ? "met" : "falls short");
    return met;
}
