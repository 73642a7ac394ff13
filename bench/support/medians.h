#pragma once

#include <QElapsedTimer>

#include <algorithm>
#include <functional>
#include <vector>

namespace velmora::bench {

// The middle one of runs (the upper middle of an even count).
inline double median(std::vector<double> runs)
{
    std::sort(runs.begin(), runs.end());
    return runs[runs.size() / 2];
}

// The median seconds of nine runs of `run`; `prepare`, before each, is not timed.
inline double medianSeconds(const std::function<void()>& run, const std::function<void()>& prepare = {})
{
    std::vector<double> runs;
    for (int i = 0; i < 9; ++i) {
        if (prepare)
            prepare();
        QElapsedTimer timer;
        timer.start();
        run();
        runs.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e9);
    }
    return median(runs);
}

} // namespace velmora::bench
